#pragma once
// The container reports the shared error kinds of the engine.

#include "engine/core/errors.h"

namespace quillmoor::framework {

using engine::ArgumentNullError;
using engine::ArgumentOutOfRangeError;
using engine::InvalidOperationError;
using engine::NotSupportedError;
using engine::ObjectDisposedError;

}  // namespace quillmoor::framework
