/*
 * Loads the supply boxes' general config from JSON and lets each box record report its own pickup.
 * Load reads the file and FromJson walks its lists with Reader, which carries the path of the
 * element at hand, so a bad value throws an error naming the file and the spot. The filled config
 * supplies the skin when a box record is built; the record's OnCollect later passes itself and the
 * collecting vehicle to the event hub.
 */
#include "battle/flow/boxes/bonus_box_records.h"

#include "battle/level/bonus_box_events.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/core/content.h"
#include "engine/scene/serialization.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace quillmoor::level {

// The return type is a reference, so the text is kept in a function static shared by all
// instances.
const std::string& HealsBoxData::Id() const {
  static const std::string id = BoosterId;
  return id;
}
// Two calls usually give two numbers, so a caller that shows and applies one heal has to keep the
// value it got. With [0.2, 0.3] a receiver of 1000 maximum hit points gets 200 to 300.
float HealsBoxData::Multiplier() const {
  return engine::Random::Range(healsMultiplierRange.MinValue(), healsMultiplierRange.MaxValue());
}
const std::string& DamageBoxData::Id() const {
  static const std::string id = BoosterId;
  return id;
}
float DamageBoxData::Multiplier() const {
  return engine::Random::Range(hpMultiplierRange.MinValue(), hpMultiplierRange.MaxValue());
}

// The returned reference points into skinSettings, so it holds while the config lives and the list
// is unchanged. Duplicate entries are not rejected at load. A kind without a skin shows up only
// here, when its TypedBonusBoxData is constructed.
const std::string& BonusBoxGeneralConfig::GetBonusBoxSkinName(BonusBoxType boxType) const {
  for (const auto& info : skinSettings)
    if (info.boxType == boxType) return info.skinName;
  throw BonusBoxException(
      engine::Format("Can't find for bonus box type {0} skin settings", engine::EnumToString(boxType)));
}

// Each kind calls its own event, so the hub receives the concrete record with its contents. The
// hub pointer is used unchecked: a record needs one that outlives it.
void HealsBonusBoxData::OnCollect(vehicles::VehicleController& collector) {
  bonusBoxEvents_->SendHealsBonusBoxCollected(*this, collector);
}
void WeaponBonusBoxData::OnCollect(vehicles::VehicleController& collector) {
  bonusBoxEvents_->SendWeaponBonusBoxCollected(*this, collector);
}
void ResourceBonusBoxData::OnCollect(vehicles::VehicleController& collector) {
  bonusBoxEvents_->SendResourceBonusBoxCollected(*this, collector);
}
void RandomBonusBoxData::OnCollect(vehicles::VehicleController& collector) {
  bonusBoxEvents_->SendRandomBonusBoxCollected(*this, collector);
}
void DamageAllTanksBonusBoxData::OnCollect(vehicles::VehicleController& collector) {
  bonusBoxEvents_->SendDamageAllTanksBonusBoxCollected(*this, collector);
}
void DamageNearestTankBonusBoxData::OnCollect(vehicles::VehicleController& collector) {
  bonusBoxEvents_->SendDamageNearestTankBonusBoxCollected(*this, collector);
}

namespace {

// Reads one element, failing with the file and the element's path.
class Reader {
 public:
  // Keeps references to the element and the source name, so both must outlive the reader; only the
  // path is its own copy.
  Reader(const nlohmann::json& json, std::string path, const std::string& source)
      : json_(json), path_(std::move(path)), source_(source) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    throw engine::ContentError(source_, Path(field) + " " + problem);
  }
  std::string Path(const std::string& field) const { return path_.empty() ? field : path_ + "." + field; }

  // Null means the field is absent. A field written as JSON null is found, and then fails the
  // caller's type check.
  const nlohmann::json* Find(const std::string& field) const {
    if (!json_.is_object()) Fail("", "must be an object");
    const auto found = json_.find(field);
    return found == json_.end() ? nullptr : &*found;
  }
  const nlohmann::json& Require(const std::string& field) const {
    const auto* value = Find(field);
    if (value == nullptr) Fail(field, "is missing");
    return *value;
  }
  template <class E>
  E Enum(const std::string& field) const {
    const auto& value = Require(field);
    if (!value.is_string()) Fail(field, "must be a name");
    const auto parsed = engine::EnumTryParse<E>(value.get<std::string>());
    if (!parsed) Fail(field, "'" + value.get<std::string>() + "' is not known");
    return *parsed;
  }
  // [0.2, 0.3] and [1, 1] pass, [0.3, 0.2] and [0.5, 1.5] fail, so a drawn multiplier stays a
  // share between nothing and the whole.
  foundation::MinMaxFloat Range(const std::string& field) const {
    const auto& value = Require(field);
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
      Fail(field, "must be [min, max]");
    const float low = value[0].get<float>();
    const float high = value[1].get<float>();
    if (!std::isfinite(low) || !std::isfinite(high) || low < 0.0f || high < low || high > 1.0f)
      Fail(field, "must be 0 <= min <= max <= 1");
    return {low, high};
  }
  int Int(const std::string& field, int min) const {
    const auto& value = Require(field);
    // Compared as 64 bits before narrowing, so the cap keeps the value inside an int. With a
    // minimum of 1, 50 passes and 0 fails; 50.0 fails too, being stored as a floating number.
    if (!value.is_number_integer() || value.get<std::int64_t>() < min || value.get<std::int64_t>() > 1000000000)
      Fail(field, "must be a whole number of at least " + std::to_string(min));
    return value.get<int>();
  }
  template <class F>
  void List(const std::string& field, F read) const {
    const auto* value = Find(field);
    if (value == nullptr) return;
    if (!value->is_array()) Fail(field, "must be a list");
    // Each element extends the path, so a bad second heal box is reported as
    // "healBoxes[1].healsMultiplierRange".
    for (std::size_t i = 0; i < value->size(); ++i)
      read(Reader((*value)[i], Path(field) + "[" + std::to_string(i) + "]", source_));
  }
  const nlohmann::json& Json() const noexcept { return json_; }

 private:
  const nlohmann::json& json_;
  std::string path_;
  const std::string& source_;
};

ResourcesBoxData ReadResources(const Reader& reader) {
  ResourcesBoxData data;
  data.CurrencyType = reader.Enum<settings::CurrencyType>("currencyType");
  if (data.CurrencyType != settings::CurrencyType::Soft && data.CurrencyType != settings::CurrencyType::Hard)
    reader.Fail("currencyType", "must be Soft or Hard");
  data.Amount = reader.Int("value", 1);
  return data;
}

}  // namespace

std::shared_ptr<BonusBoxGeneralConfig> BonusBoxGeneralConfig::Load(const std::string& contentName) {
  const auto file = engine::ContentFilePath(engine::GetContentRoot(), contentName, "bonus box general config");
  return FromJson(engine::ReadContentJson(file), file.string());
}

std::shared_ptr<BonusBoxGeneralConfig> BonusBoxGeneralConfig::FromJson(const nlohmann::json& json,
                                                                       const std::string& source) {
  // A throw further down drops the half-filled config, so the caller gets a complete one or none.
  auto config = std::make_shared<BonusBoxGeneralConfig>();
  const Reader root(json, "", source);
  // Checked here because Find would report a root that is no object without any field name.
  if (!json.is_object()) root.Fail("general config", "must be an object");
  root.List("skinSettings", [&](const Reader& entry) {
    BonusBoxSkinInfo info{entry.Enum<BonusBoxType>("boxType"), {}};
    const auto& name = entry.Require("skinName");
    if (!name.is_string() || name.get<std::string>().empty()) entry.Fail("skinName", "must be a skin name");
    info.skinName = name.get<std::string>();
    config->skinSettings.push_back(std::move(info));
  });
  root.List("healBoxes", [&](const Reader& entry) {
    config->healBoxes.emplace_back(entry.Range("healsMultiplierRange"));
  });
  root.List("resourceBoxes", [&](const Reader& entry) { config->resourceBoxes.push_back(ReadResources(entry)); });
  root.List("damageAllTanksBoxes", [&](const Reader& entry) {
    config->damageAllTanksBoxes.emplace_back(entry.Range("hpMultiplierRange"));
  });
  root.List("damageNearestTankBoxes", [&](const Reader& entry) {
    config->damageNearestTankBoxes.emplace_back(entry.Range("hpMultiplierRange"));
  });
  root.List("randomBoxes", [&](const Reader& entry) {
    RandomBoxData random;
    random.boxType = entry.Enum<RandomBonusBoxType>("boxType");
    // Only the value of its own kind is read and needed; a random box of no kind could give nothing.
    switch (random.boxType) {
      case RandomBonusBoxType::Heals:
        // The nested reader continues the path of the entry; the values of the other kinds keep
        // their defaults.
        random.healValue = HealsBoxData(Reader(entry.Require("healValue"), entry.Path("healValue"), source)
                                            .Range("healsMultiplierRange"));
        break;
      case RandomBonusBoxType::Resources:
        random.resourceValue = ReadResources(Reader(entry.Require("resourceValue"), entry.Path("resourceValue"), source));
        break;
      case RandomBonusBoxType::DamageAllTanks:
        random.damageAllTanksValue = DamageBoxData(
            Reader(entry.Require("damageAllTanksValue"), entry.Path("damageAllTanksValue"), source)
                .Range("hpMultiplierRange"));
        break;
      case RandomBonusBoxType::DamageNearestTank:
        random.damageNearestTankValue = DamageBoxData(
            Reader(entry.Require("damageNearestTankValue"), entry.Path("damageNearestTankValue"), source)
                .Range("hpMultiplierRange"));
        break;
      default: entry.Fail("boxType", "must be Heals, Resources, DamageAllTanks or DamageNearestTank");
    }
    config->randomBoxes.push_back(std::move(random));
  });
  root.List("weaponBoxes", [&](const Reader& entry) {
    // Entries are bare strings, so Require, which demands an object, does not fit. The id is not
    // looked up among the weapons here.
    if (!entry.Json().is_string() || entry.Json().get<std::string>().empty()) entry.Fail("", "must be a weapon id");
    config->weaponBoxes.push_back(entry.Json().get<std::string>());
  });
  return config;
}

}  // namespace quillmoor::level
