#include "framework/startup/introspective_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace quillmoor::framework {
namespace {

struct Item {
  int key;
  int added;  // position in the input, to see what the sort did to equal keys
};

int CompareKeys(const Item& a, const Item& b) { return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0); }

std::vector<Item> Items(const std::vector<int>& keys) {
  std::vector<Item> items;
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) items.push_back({keys[i], i});
  return items;
}

std::vector<int> Added(const std::vector<Item>& items) {
  std::vector<int> added;
  for (const auto& item : items) added.push_back(item.added);
  return added;
}

TEST(ListCapacity, GrowsFromFourByDoublingAndKeepsItsSize) {
  ListCapacity capacity;
  EXPECT_EQ(capacity.Get(), 0u);
  std::vector<std::size_t> seen;
  for (std::size_t count = 0; count < 17; ++count) {
    capacity.OnAppend(count);
    seen.push_back(capacity.Get());
  }
  EXPECT_EQ(seen.front(), 4u);
  EXPECT_EQ(seen[4], 8u);
  EXPECT_EQ(seen[8], 16u);
  EXPECT_EQ(seen[16], 32u);
  // A cleared list appends into the storage it has.
  capacity.OnAppend(0);
  EXPECT_EQ(capacity.Get(), 32u);
}

TEST(IntrospectiveSort, SortsEverySizeAndKeyRange) {
  std::mt19937 random(12345);
  for (int size = 0; size <= 300; size += (size < 40 ? 1 : 37)) {
    for (int range : {2, 5, 1000}) {
      std::vector<int> keys(size);
      for (int& key : keys) key = static_cast<int>(random() % range) - range / 2;
      auto items = Items(keys);
      IntrospectiveSort(std::span<Item>(items), items.size(), CompareKeys);
      std::sort(keys.begin(), keys.end());
      for (int i = 0; i < size; ++i) ASSERT_EQ(items[i].key, keys[i]) << "size " << size << " range " << range;
    }
  }
}

TEST(IntrospectiveSort, HeapSortPathSorts) {
  namespace d = introspective_sort_detail;
  std::mt19937 random(7);
  std::vector<Item> items;
  for (int i = 0; i < 100; ++i) items.push_back({static_cast<int>(random() % 10), i});
  auto compare = CompareKeys;
  // Depth limit 0 sends the whole range to the heap sort.
  d::IntroSort(std::span<Item>(items), compare, 0, 99, 0);
  EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; }));
}

TEST(IntrospectiveSort, EqualKeysInSmallListsFollowTheEndSwaps) {
  // Orders 5, -3, 5: -3 first, then the first 5, then the second.
  auto items = Items({5, -3, 5});
  IntrospectiveSort(std::span<Item>(items), 4, CompareKeys);
  EXPECT_EQ(Added(items), (std::vector<int>{1, 0, 2}));

  // Three entries are compare-and-swapped at (0,1), (0,2), (1,2): 1, 1, 0 puts the second 1
  // before the first.
  items = Items({1, 1, 0});
  IntrospectiveSort(std::span<Item>(items), 4, CompareKeys);
  EXPECT_EQ(Added(items), (std::vector<int>{2, 1, 0}));
}

TEST(IntrospectiveSort, MoreThanSixteenEntriesMayReorderEqualKeys) {
  // Seventeen entries take one partition step, which moves equal keys out of their order.
  std::vector<int> keys(17, 0);
  keys[0] = 1;
  auto items = Items(keys);
  IntrospectiveSort(std::span<Item>(items), 32, CompareKeys);
  EXPECT_EQ(items.back().key, 1);
  std::vector<int> zeros = Added(items);
  zeros.pop_back();
  EXPECT_FALSE(std::is_sorted(zeros.begin(), zeros.end()));
}

}  // namespace
}  // namespace quillmoor::framework
