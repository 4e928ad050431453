# Helpers shared by the folder CMake files.

# The sanitizer build makes every library shared: its test and benchmark programs then hold only
# their own code instead of a whole copy of the instrumented game each.
if(GAME_SHARED_LIBS)
  set(GAME_LIBRARY_TYPE SHARED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
  set(GAME_LIBRARY_TYPE STATIC)
endif()

# game_whole(OUT LIBS...): the libraries to link whole so their registrations stay; a shared
# library always is.
function(game_whole out)
  set(items "")
  foreach(lib ${ARGN})
    if(GAME_SHARED_LIBS)
      list(APPEND items ${lib})
    else()
      list(APPEND items "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    endif()
  endforeach()
  set(${out} ${items} PARENT_SCOPE)
endfunction()

# engine_module(NAME DEPS...): a library from engine/NAME/*.cpp.
function(engine_module name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "// no sources yet\n")
  endif()
  add_library(engine_${name} ${GAME_LIBRARY_TYPE} ${sources})
  target_include_directories(engine_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(engine_${name} PUBLIC ${ARGN})
endfunction()

# game_library(NAME FOLDERS...): one library from the game folders; an empty set gives an interface target.
function(game_library name)
  set(sources "")
  foreach(folder ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name}_code ${GAME_LIBRARY_TYPE} ${sources})
    target_include_directories(${name}_code PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name}_code PUBLIC engine)
    add_library(${name} INTERFACE)
    game_whole(code ${name}_code)
    target_link_libraries(${name} INTERFACE ${code})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE engine)
  endif()
endfunction()
