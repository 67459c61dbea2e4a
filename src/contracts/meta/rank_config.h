#pragma once
// One rank of the medal track as the progression service hands it out: its id, badge and name.
// Its own header so the battle screen can show a rank without the meta-game.

#include <string>

namespace quillmoor::meta {

class RankConfig {
 public:
  int id = 0;
  // The content path of the rank's badge record.
  std::string rankAssetLink;
  std::string localizationNameKey;
  int Key() const noexcept { return id; }
  int ID() const noexcept { return id; }
  const std::string& RankAssetsReference() const noexcept { return rankAssetLink; }
};

}  // namespace quillmoor::meta
