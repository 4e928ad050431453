#pragma once
// The few exceptions the engine raises. They cross only the engine's callback boundary,
// where the dispatcher logs them and goes on with the next component.

#include <stdexcept>
#include <string>

// Engine access through a handle whose object is gone or was never set.
class MissingReference : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A checked index outside its list.
class IndexOutOfRange : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};
