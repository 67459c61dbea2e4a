/*
 * Covers the exception types and the logger. The exceptions fall back to their type name when
 * thrown without a message, and the logger is expected to accept entries without storing them.
 */
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

#include "foundation/components/exceptions.h"
#include "foundation/components/simple_logger.h"

namespace quillmoor::foundation {
namespace {

TEST(ExceptionsTest, CarryTheirMessageOrTheirTypeName) {
  struct Case {
    std::function<void()> raise;
    std::string expected;
  };
  // Each type appears twice, without and with a message, so the default text and the passed text
  // are both checked.
  const Case cases[] = {
      {[] { throw DebugException(); }, "DebugException"},
      {[] { throw DebugException("debug only"); }, "debug only"},
      {[] { throw TestException(); }, "TestException"},
      {[] { throw TestException("crash report test"); }, "crash report test"},
      {[] { throw NotEditorException(); }, "NotEditorException"},
      {[] { throw NotEditorException("editor call"); }, "editor call"},
  };
  for (const auto& c : cases) {
    try {
      c.raise();
      // ADD_FAILURE does not leave the function, so the remaining cases still run when one fails
      // to throw.
      ADD_FAILURE() << "nothing thrown for " << c.expected;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), c.expected);
    }
  }
}

TEST(ExceptionsTest, TestExceptionIsABaseForToolExceptions) {
  // Caught through the base type below, by reference, so the message given by the derived class
  // must survive.
  class CrashReportTestException : public TestException {
   public:
    CrashReportTestException() : TestException("from the developer tools") {}
  };
  try {
    throw CrashReportTestException();
  } catch (const TestException& error) {
    EXPECT_STREQ(error.what(), "from the developer tools");
  }
}

TEST(ExceptionsTest, EditorOnlyOperationsThrowOutsideTheEditor) {
  // The text is compared word for word, so any edit to the constant has to be made here too.
  EXPECT_EQ(NotEditorExceptionThrower::NotEditorExceptionMessage, "Operation are not available out of the editor");
  try {
    NotEditorExceptionThrower::Try();
    FAIL() << "Try returned";
  } catch (const NotEditorException& error) {
    EXPECT_STREQ(error.what(), "Operation are not available out of the editor");
  }
}

TEST(SimpleLoggerTest, IsSwitchedOffAndKeepsNothing) {
  SimpleLogger& global = SimpleLogger::GlobalLogger();
  EXPECT_EQ(global.Name(), "Global");
  // Equal addresses: each call returns the same global instance.
  EXPECT_EQ(&global, &SimpleLogger::GlobalLogger());
  EXPECT_FALSE(SimpleLogger::IsEnabled());

  SimpleLogger logger("Store");
  logger.AddLog("first");
  logger.AddLog("second");
  logger.FlushLogs(false);
  EXPECT_EQ(logger.Name(), "Store");
  // Two entries were added and then flushed, yet none is retained.
  EXPECT_TRUE(logger.Logs().empty());
}

}  // namespace
}  // namespace quillmoor::foundation
