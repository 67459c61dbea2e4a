#pragma once
// The error kinds shared by the engine and the game: a call not valid in the object's state,
// missing or out-of-range arguments, unsupported requests, use of a disposed object. Messages
// are the exact texts callers and tests compare.

#include <stdexcept>
#include <string>

namespace quillmoor::engine {

// A call that is not valid for the object's current state.
class InvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A required argument that is missing; carries the parameter's name.
class ArgumentNullError : public std::invalid_argument {
 public:
  explicit ArgumentNullError(const std::string& paramName)
      : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), param_name_(paramName) {}
  const std::string& GetParamName() const noexcept { return param_name_; }

 private:
  std::string param_name_;
};

// An argument outside its allowed values; carries the parameter's name.
class ArgumentOutOfRangeError : public std::out_of_range {
 public:
  explicit ArgumentOutOfRangeError(const std::string& paramName)
      : std::out_of_range("Specified argument was out of the range of valid values. (Parameter '" + paramName + "')"),
        param_name_(paramName) {}
  const std::string& GetParamName() const noexcept { return param_name_; }

 private:
  std::string param_name_;
};

// A request for something this build does not support; what() is the message given.
class NotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Use of a disposed object; carries the object's name ("IServiceContainer").
class ObjectDisposedError : public std::logic_error {
 public:
  explicit ObjectDisposedError(const std::string& objectName)
      : std::logic_error("Cannot access a disposed object. Object name: '" + objectName + "'."),
        object_name_(objectName) {}
  const std::string& GetObjectName() const noexcept { return object_name_; }

 private:
  std::string object_name_;
};

}  // namespace quillmoor::engine
