/*
 * Gives flow errors their own type, which callers can also catch as std::runtime_error or
 * std::exception.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace quillmoor::foundation {

class FlowSequencerException : public std::runtime_error {
 public:
  FlowSequencerException() : std::runtime_error("FlowSequencerException") {}
  explicit FlowSequencerException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quillmoor::foundation
