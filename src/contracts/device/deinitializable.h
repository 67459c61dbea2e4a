#pragma once
// A service or object that can be torn down explicitly before it is dropped.

namespace quillmoor::device {

class IDeinitializable {
 public:
  virtual ~IDeinitializable() = default;
  virtual void Deinitialize() = 0;
};

}  // namespace quillmoor::device
