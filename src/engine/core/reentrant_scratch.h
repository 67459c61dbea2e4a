#pragma once
// A list kept from call to call for a pass that runs every frame and may start again from inside
// itself (a callback of the pass runs it): the outermost pass borrows the kept list, which stops
// allocating once it has grown; a nested pass gets a list of its own. Main thread only.

#include <vector>

namespace quillmoor::engine {

template <class T>
class ReentrantScratch {
 public:
  // Holds the list for one pass and empties it at the end, first element to last.
  class Lease {
   public:
    explicit Lease(ReentrantScratch& owner) : owner_(owner), nested_(owner.in_use_) { owner_.in_use_ = true; }
    ~Lease() {
      List().clear();
      if (!nested_) owner_.in_use_ = false;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    std::vector<T>& List() noexcept { return nested_ ? own_ : owner_.kept_; }

   private:
    ReentrantScratch& owner_;
    const bool nested_;
    std::vector<T> own_;
  };

 private:
  std::vector<T> kept_;
  bool in_use_ = false;
};

}  // namespace quillmoor::engine
