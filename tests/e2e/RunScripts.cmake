# Runs the game program on console scripts, one after another, with one fresh player data folder:
# each script plays on what the ones before it stored. A script fails when one of its checks does
# (the program's exit status); the output shows what each check found.
#   cmake -DGAME=<program> -DDATA=<folder> -DSCRIPTS=<a.txt,b.txt> -P RunScripts.cmake
file(REMOVE_RECURSE "${DATA}")
string(REPLACE "," ";" scripts "${SCRIPTS}")
foreach(script IN LISTS scripts)
  message(STATUS "== ${script}")
  execute_process(COMMAND "${GAME}" --quiet --seed 7 --data "${DATA}" --script "${script}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${script}: the game program exited with ${status}")
  endif()
endforeach()
