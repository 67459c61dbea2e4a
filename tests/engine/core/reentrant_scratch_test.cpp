/*
 * Shows how nested leases share one scratch object: the first takes the kept list, and a lease
 * opened while that one lives gets a separate list. When the outer lease ends, the list is emptied
 * but its storage stays for the next.
 */
#include "engine/core/reentrant_scratch.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillmoor::engine {
namespace {

TEST(ReentrantScratchTest, TheOutermostPassReusesTheKeptListAndANestedOneGetsItsOwn) {
  ReentrantScratch<int> scratch;
  const int* kept = nullptr;
  {
    ReentrantScratch<int>::Lease outer(scratch);
    outer.List().assign({1, 2, 3});
    kept = outer.List().data();
    {
      ReentrantScratch<int>::Lease nested(scratch);
      EXPECT_NE(&nested.List(), &outer.List());
      EXPECT_TRUE(nested.List().empty());
      nested.List().push_back(9);
      {
        // Still nested: the outer pass holds the kept list until it ends.
        ReentrantScratch<int>::Lease deeper(scratch);
        EXPECT_NE(&deeper.List(), &outer.List());
      }
    }
    EXPECT_EQ(outer.List(), (std::vector<int>{1, 2, 3}));
  }
  ReentrantScratch<int>::Lease next(scratch);
  EXPECT_TRUE(next.List().empty());
  // Three elements were stored before, so one more fits the old capacity and cannot move the data.
  next.List().push_back(4);
  EXPECT_EQ(next.List().data(), kept);  // the storage grown before, not a new one
}

TEST(ReentrantScratchTest, AnEndedPassLetsGoOfWhatItHeld) {
  ReentrantScratch<std::shared_ptr<int>> scratch;
  auto value = std::make_shared<int>(7);
  {
    ReentrantScratch<std::shared_ptr<int>>::Lease lease(scratch);
    lease.List().push_back(value);
    // One owner is the local, the other the copy in the list; emptying the list when the lease
    // ends drops the second.
    EXPECT_EQ(value.use_count(), 2);
  }
  EXPECT_EQ(value.use_count(), 1);
}

}  // namespace
}  // namespace quillmoor::engine
