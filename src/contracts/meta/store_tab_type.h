#pragma once
// The store tab a flow opens the store on; Default means no particular tab.

#include <cstdint>

#include "engine/core/type_enum.h"

namespace quillmoor::meta {

enum class StoreTabType : std::int32_t {
  None = 0,
  Offer = 1,
  DailyDeal = 2,
  Soft = 3,
  Hard = 4,
  Chests = 5,
  RewardShop = 6,
  Tickets = 7,
  Information = 8,
  Skins = 9,
  Default = 2147483647
};
QM_ENUM_NAMES(StoreTabType, None, Offer, DailyDeal, Soft, Hard, Chests, RewardShop, Tickets, Information, Skins,
              Default);

}  // namespace quillmoor::meta
