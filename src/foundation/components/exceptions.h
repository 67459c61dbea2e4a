#pragma once
// Small exception types of the toolkit. Each carries its message in what(); built without one,
// the message is the type's name.

#include <stdexcept>
#include <string>
#include <string_view>

namespace quillmoor::foundation {

// Raised on purpose by debugging aids.
class DebugException : public std::runtime_error {
 public:
  DebugException() : std::runtime_error("DebugException") {}
  explicit DebugException(const std::string& message) : std::runtime_error(message) {}
};

// Base of the exceptions the developer tools raise to test crash reporting.
class TestException : public std::runtime_error {
 public:
  TestException() : std::runtime_error("TestException") {}
  explicit TestException(const std::string& message) : std::runtime_error(message) {}
};

// An editor-only operation was called in the running game.
class NotEditorException : public std::runtime_error {
 public:
  NotEditorException() : std::runtime_error("NotEditorException") {}
  explicit NotEditorException(const std::string& message) : std::runtime_error(message) {}
};

class NotEditorExceptionThrower {
 public:
  static constexpr std::string_view NotEditorExceptionMessage = "Operation are not available out of the editor";

  // The game has no editor, so this always throws NotEditorException with the message above.
  [[noreturn]] static void Try() { throw NotEditorException(std::string(NotEditorExceptionMessage)); }
};

}  // namespace quillmoor::foundation
