#pragma once
// The error type of the screen and popup manager and of the item contract.

#include <stdexcept>
#include <string>

namespace quillmoor::ui {

class UiException : public std::runtime_error {
 public:
  UiException() : std::runtime_error(std::string()) {}
  explicit UiException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quillmoor::ui
