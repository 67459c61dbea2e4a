#pragma once
// The contract of an object that holds resources to release explicitly.

namespace quillmoor::framework {

class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace quillmoor::framework
