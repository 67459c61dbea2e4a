#pragma once
// The error type of the common screen widgets.

#include <stdexcept>
#include <string>

namespace quillmoor::ui {

class GuiException : public std::runtime_error {
 public:
  GuiException() : std::runtime_error(std::string()) {}
  explicit GuiException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quillmoor::ui
