#pragma once
// Boosters on the meta-game side: the static description of each booster (the boosters storage,
// content/meta/boosters_storage.json) and how many of each the player owns (saved per booster).
// Main thread only.

#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "contracts/meta/service_interfaces.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"
#include "meta/meta_links.h"

namespace quillmoor::meta {

struct BoosterIds {
  static constexpr const char* HealBooster = "heal_booster";
  static constexpr const char* ProtectBooster = "protect_booster";
  static constexpr const char* DamageBooster = "damage_booster";
  static std::vector<std::string> AllBoosterIds() { return {HealBooster, ProtectBooster, DamageBooster}; }
};

class BoostersServiceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class BoostersProgressServiceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BoosterConfig {
 public:
  std::string id;
  std::string nameLocalizationKey;
  std::string descriptionLocalizationKey;
  // The content path of the booster's icon.
  std::string iconAssetLink;
  const std::string& Key() const noexcept { return id; }
};

// {"configs": [{"id" (one of BoosterIds), "nameLocalizationKey", "descriptionLocalizationKey", "icon"}]}.
std::vector<BoosterConfig> ReadBoostersStorage(const nlohmann::json& json, const std::string& source);

class BoostersService final : public engine::Object, public IBoostersService, public framework::IInitializableService {
 public:
  // Starts with the garage services.
  QM_INIT_QUEUE_SERVICE(500, IBoostersService);
  static constexpr const char* kContentName = "boosters_storage";

  // Reads the storage; a faulty file fails the start, naming it.
  BoostersService();
  explicit BoostersService(std::vector<BoosterConfig> storage);

  void InitializeService(framework::IServiceContainer& container, CompleteCallback onComplete,
                         ErrorCallback onError) override;
  const BoosterConfig& GetConfig(const std::string& boosterId) const override;
  // The storage's ids in storage order.
  std::vector<std::string> AllIds() const;
  bool IsValid(const std::string& boosterId) const;

 private:
  std::vector<BoosterConfig> storage_;
  std::string content_error_;
};

class BoostersProgressService final : public engine::Object,
                                      public IBoostersProgressService,
                                      public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(500, IBoostersProgressService);

  BoostersProgressService() : engine::Object("BoostersProgressService") {}
  MetaLinks& Links() noexcept { return links_; }
  void InitializeService(framework::IServiceContainer& container, CompleteCallback onComplete,
                         ErrorCallback onError) override;
  int GetCount(const std::string& boosterId) const override;
  void Add(const std::string& boosterId, int count) override;
  void Take(const std::string& boosterId, int count) override;

 private:
  settings::IBoostersPrefs& Prefs() const;
  mutable MetaLinks links_;
};

}  // namespace quillmoor::meta

QM_REGISTER_TYPE(quillmoor::meta::BoostersService, "Quillmoor.Meta", "BoostersService");
QM_REGISTER_TYPE(quillmoor::meta::BoostersProgressService, "Quillmoor.Meta", "BoostersProgressService");
