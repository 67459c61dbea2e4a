#pragma once
// The error types of the battle screen: its widgets' (InGameScreenException) and the weapon
// bar's (GuiInventoryException). Both carry a message only.

#include <stdexcept>
#include <string>

namespace quillmoor::ui {

class InGameScreenException : public std::runtime_error {
 public:
  explicit InGameScreenException(const std::string& message) : std::runtime_error(message) {}
};

class GuiInventoryException : public std::runtime_error {
 public:
  explicit GuiInventoryException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quillmoor::ui
