/*
 * Carries out what each kind of reward does when granted and supplies the texts, icons and
 * availability shown for it. The items keep only the ids and keys from the content; state is
 * fetched on each call through the shared links to the services and the saved player data, so
 * results follow the current progress. Granting changes that saved or service state and not the
 * item itself. Availability is a separate question that the granting methods do not ask, so a
 * caller that cares must check it first.
 */
#include "meta/content/content_items.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

#include "battle/vehicles/data/vehicle_config.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "meta/boosters/boosters_services.h"
#include "teams/garage/tanks_service.h"
#include "meta/chests/chest_service.h"
#include "meta/rewards/reward.h"
#include "settings/progression/piggy_bank_settings.h"
#include "settings/saved/currency/currency_prefs.h"
#include "settings/saved/garage/garage_prefs.h"
#include "settings/saved/garage/tank_prefs.h"
#include "settings/saved/modes/matchmaking_prefs.h"
#include "settings/saved/store/piggy_bank_prefs.h"

namespace quillmoor::meta {
namespace {

using Prefs = settings::IPlayerPrefsService;

// Maps a currency type to the saved balance it is paid into. A new currency needs a case here, or
// granting it throws.
settings::ICurrencyPrefs& CurrencyPrefsOf(MetaLinks& links, meta::CurrencyType type) {
  switch (type) {
    case meta::CurrencyType::Soft:
      return links.Prefs(&Prefs::SoftCurrency, "soft currency");
    case meta::CurrencyType::Hard:
      return links.Prefs(&Prefs::HardCurrency, "hard currency");
    case meta::CurrencyType::Tickets:
      return links.Prefs(&Prefs::AdTicketsPrefs, "ad tickets");
    default:
      throw ContentException("No currency prefs for currency type " + engine::EnumToString(type));
  }
}

}  // namespace

// --- Currencies ---

void CurrencyItem::ApplyPrize(int count, const std::string& eventSource) {
  // The subclass's CurrencyType() picks the balance, so all the currency kinds share this one
  // method.
  CurrencyPrefsOf(Links(), CurrencyType()).AddCurrency(count, eventSource, true, false);
}

std::string CurrencyItem::GetFormattedRewardString(int count) const {
  // The mark is passed first and the count second; translations rely on that order. A booster or
  // book text gets different arguments, so formats are not interchangeable between kinds.
  return Links().Localize(fields_.rewardFormatLocalizationKey, {CurrencyMark(), std::to_string(count)});
}

meta::CurrencyType SoftCurrencyItem::CurrencyType() const { return meta::CurrencyType::Soft; }
meta::CurrencyType HardCurrencyItem::CurrencyType() const { return meta::CurrencyType::Hard; }
meta::CurrencyType AdTicketsItem::CurrencyType() const { return meta::CurrencyType::Tickets; }

// --- Tanks ---

std::shared_ptr<vehicles::TankConfig> TankContentItem::Config() const {
  return Links().Require(&MetaLinks::tanks, "tanks").GetTankConfig(fields_.tankId);
}

// With no config the raw tank id is passed as the key, so the call still has something to look up.
std::string TankContentItem::Name() const {
  const auto config = Config();
  return Links().Localize(config ? config->NameLocalizationKey() : fields_.tankId);
}

// Returns an empty link when the tank has no config. The file name is the enum's text in lower
// case, so renaming an enum value also means renaming its picture.
std::string TankContentItem::TankTypeIconLink() const {
  const auto config = Config();
  if (!config) return {};
  std::string type = engine::EnumToString(config->TankType());
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char can hold.
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  return "textures/ui/icons/tank_types/" + type + ".png";
}

int TankContentItem::Rarity() const {
  const auto config = Config();
  return config ? static_cast<int>(config->Rarity()) : 0;
}

// The granting methods of the tank card, tank unlock and skin unlock call this before touching any
// state, so an item with an empty id changes nothing.
void TankContentItem::RequireTankId() const {
  if (fields_.tankId.empty()) throw ContentException("Tank Id not set for " + TypeName());
}

std::string TankCardItem::TankSkinId() const {
  return Links().Require(&MetaLinks::tanks, "tanks").GetCurrentSkinId(fields_.tankId);
}
bool TankCardItem::IsUnlocked() const {
  return Links().Require(&MetaLinks::tanks, "tanks").IsTankUnlocked(fields_.tankId);
}
bool TankCardItem::CanBeUnlockedWithCards() const {
  return Links().Require(&MetaLinks::tanksUpgrade, "tank upgrades").CanBeUnlockedWithCards(fields_.tankId);
}
int TankCardItem::CurrentCards() const {
  return Links().Require(&MetaLinks::tanksUpgrade, "tank upgrades").GetTankCardsCount(fields_.tankId);
}
int TankCardItem::CardsToUnlock() const {
  return Links().Require(&MetaLinks::tanksUpgrade, "tank upgrades").GetCardsCountToUnlock(fields_.tankId);
}
std::optional<int> TankCardItem::CardsToPromote() const {
  return Links().Require(&MetaLinks::tanksUpgrade, "tank upgrades").GetCardsCountToPromote(fields_.tankId);
}
bool TankCardItem::IsProgressionTank() const {
  return Links().Require(&MetaLinks::tanks, "tanks").ProgressionTanksModule().IsProgressionTank(fields_.tankId);
}
bool TankCardItem::IsFullyUpgraded() const {
  return Links().Require(&MetaLinks::tanks, "tanks").IsMaxLevelReached(fields_.tankId);
}

// Cards are added before the total is compared, so this grant counts towards the unlock. With 8
// cards held, 10 needed and 3 granted, the check sees 11 and queues the tank; checked first, it
// would see 8 and miss it.
void TankCardItem::ApplyPrize(int count, const std::string& eventSource) {
  RequireTankId();
  Links().Require(&MetaLinks::tanksUpgrade, "tank upgrades").AddTankCards(fields_.tankId, count, eventSource);
  // The unlock itself is the game flow's tank-unlock step; the saved queue holds each tank once.
  if (CanBeUnlockedWithCards() && CurrentCards() >= CardsToUnlock()) {
    Links().Prefs(&Prefs::Tank, "tanks").QueueUnlockedTank(fields_.tankId);
  }
}

// Shows the default skin, whereas a tank card shows the tank's current one.
std::string TankUnlockItem::TankSkinId() const {
  return Links().Require(&MetaLinks::tanks, "tanks").GetDefaultSkinId(fields_.tankId);
}

bool TankUnlockItem::IsAvailable() const {
  return !Links().Require(&MetaLinks::tanks, "tanks").IsTankUnlocked(fields_.tankId);
}

void TankUnlockItem::ApplyPrize(const std::string&) {
  RequireTankId();
  auto& tanks = Links().Require(&MetaLinks::tanks, "tanks");
  // A refused unlock throws before the selection screen and matchmaking data are touched, so
  // neither can list a tank that was not unlocked.
  if (!tanks.TryUnlockTank(fields_.tankId, false)) {
    throw ContentException("Can not unlock tank (id: " + fields_.tankId + ")");
  }
  auto& selection = Links().Prefs(&Prefs::TankSelectionScreen, "tank selection screen");
  // The default tank is kept free of the "new" mark and leaves matchmaking alone. Any other tank
  // is marked new and has its id applied to the unlock mode.
  if (fields_.tankId == tanks.DefaultId()) {
    selection.UnmarkTankAsNew(fields_.tankId);
  } else {
    selection.MarkTankAsNew(fields_.tankId);
    Links().Prefs(&Prefs::MatchmakingPrefs, "matchmaking").UnlockTankMode().ApplyMode(fields_.tankId);
  }
}

std::string TankUnlockItem::GetFormattedRewardString() const {
  return Links().Localize(fields_.rewardFormatLocalizationKey, {Name()});
}

// Offered only for an owned tank whose skin is still missing. This is stricter than ApplyPrize,
// which also unlocks the skin of a locked tank.
bool TankSkinUnlockItem::IsAvailable() const {
  auto& tanks = Links().Require(&MetaLinks::tanks, "tanks");
  return tanks.IsTankUnlocked(fields_.tankId) && !tanks.IsSkinUnlocked(fields_.tankId, fields_.skinId);
}

void TankSkinUnlockItem::ApplyPrize(const std::string&) {
  RequireTankId();
  auto& tanks = Links().Require(&MetaLinks::tanks, "tanks");
  // The skin is unlocked before the tank check, so the reward is kept either way. Selecting it
  // comes after, and also makes this tank the player's current vehicle.
  tanks.UnlockSkin(fields_.tankId, fields_.skinId);
  if (tanks.IsTankUnlocked(fields_.tankId)) {
    tanks.SetSelectedSkin(fields_.tankId, fields_.skinId);
    tanks.SetCurrentPlayerVehicleId(fields_.tankId);
    return;
  }
  // The skin stays unlocked for when the tank is.
  engine::LogException(ContentException("Tank is locked and can not be selected (tank id - '" + fields_.tankId +
                                        "', skin id - '" + fields_.skinId + "')"));
}

// --- Chests ---

std::string ChestItem::IconAssetLink() const {
  return Links().Require(&MetaLinks::chests, "chests").GetData(fields_.chestId).ChestUiIconTemplate();
}

// The chest itself holds no prizes; the caller passes in the reward already made up, and this only
// grants it.
void ChestItem::ApplyPrize(Reward& reward, const std::string& eventSource) { reward.ApplyPrizes(eventSource); }

std::string TankChestItem::TankSkinId() const {
  return Links().Require(&MetaLinks::tanks, "tanks").GetCurrentSkinId(fields_.tankId);
}
std::shared_ptr<vehicles::TankConfig> TankChestItem::Config() const {
  return Links().Require(&MetaLinks::tanks, "tanks").GetTankConfig(fields_.tankId);
}

// --- Cards ---

std::shared_ptr<weapons::WeaponConfig> WeaponCardItem::WeaponConfig() const {
  return Links().Require(&MetaLinks::weapons, "weapons").GetConfig(fields_.weaponId);
}

void WeaponCardItem::ApplyPrize(int count, const std::string&) {
  Links().Require(&MetaLinks::inventory, "inventory").AddWeaponCount(fields_.weaponId, count, true);
  Links().Require(&MetaLinks::weapons, "weapons").SetWeaponDroppedOnce(fields_.weaponId, true);
  engine::LogInfo(engine::Format("Received {0} Weapon Cards for '{1}'", count, fields_.weaponId));
}

std::shared_ptr<teams::EquipmentConfig> EquipmentCardItem::Config() const {
  return Links().Require(&MetaLinks::equipment, "equipment").GetConfig(fields_.equipmentId);
}

void EquipmentCardItem::ApplyPrize(int count, const std::string&) {
  Links().Require(&MetaLinks::inventory, "inventory").AddEquipmentCount(fields_.equipmentId, count, true);
  engine::LogInfo(engine::Format("Received {0} Equipment Cards for '{1}'", count, fields_.equipmentId));
}

// A negative count throws before the saved number is read, while zero is accepted and writes the
// same total back.
void CommanderCardItem::ApplyPrize(int count, const std::string&) {
  if (count < 0) throw ContentException(engine::Format("Can not add {0} commander cards", count));
  auto& prefs = Links().Prefs(&Prefs::Commander, "commanders");
  // Widened to 64 bits because the sum of two ints can overflow, which is undefined for signed
  // values. 2147483600 plus 100 gives 2147483700 here and is then saved as 2147483647.
  const auto sum = static_cast<std::int64_t>(prefs.CommanderCardsCount()) + count;
  prefs.SetCommanderCardsCount(static_cast<int>(std::min<std::int64_t>(sum, INT_MAX)));
}

// --- Boosters, books, schemes, charges, ads ---

std::string BoosterItem::Name() const {
  const auto& config = Links().Require(&MetaLinks::boosters, "boosters").GetConfig(fields_.boosterId);
  return Links().Localize(config.nameLocalizationKey);
}

std::string BoosterItem::IconAssetLink() const {
  return Links().Require(&MetaLinks::boosters, "boosters").GetConfig(fields_.boosterId).iconAssetLink;
}

void BoosterItem::ApplyPrize(int count, const std::string&) {
  Links().Require(&MetaLinks::boostersProgress, "booster counts").Add(fields_.boosterId, count);
}

void ExperienceBookItem::ApplyPrize(int count, const std::string&) {
  Links().Prefs(&Prefs::ExperienceBookPrefs, "experience books").AddBooks(fields_.bookType, count);
}

std::string ExperienceBookItem::GetFormattedRewardString(int count) const {
  return Links().Localize(fields_.rewardFormatLocalizationKey, {Name(), std::to_string(count)});
}

void ColorSchemeItem::ApplyPrize(const std::string&) {
  Links().ApplyNewColorScheme(fields_.colorSchemeId);
}

// Activation sets a new end instead of extending the old one. With a duration of 300 seconds and
// 200 still left, activating again would end in 300 seconds, not 500, so the item counts as
// unavailable while the mode runs.
bool InfiniteChargesActivationItem::IsAvailable() const {
  return !Links().Require(&MetaLinks::charges, "charges").IsInfiniteModeActive();
}

void InfiniteChargesActivationItem::ApplyPrize(const std::string&) {
  Links().Require(&MetaLinks::charges, "charges").ActivateInfiniteMode();
}

void LockAdsItem::ApplyPrize(const std::string&) { engine::LogInfo("Ads was disabled"); }

// --- Piggy bank ---

int PiggyBankItem::Count() const {
  auto& settings = Links().Require(&MetaLinks::settings, "game settings");
  const auto& levels = settings.PiggyBankSettings().CurrencyCountByLevels();
  const int first = levels.empty() ? 0 : levels.front();
  return std::max(Links().Prefs(&Prefs::PiggyBankPrefs, "piggy bank").CurrencyCount(), first);
}

// The passed count is ignored and the bank's own amount is paid through the wrapped currency item.
// The reward text below uses the same Count(), so the two agree as long as the saved amount and
// levels do not change in between.
void PiggyBankItem::ApplyPrize(int, const std::string& eventSource) { currency_item_->ApplyPrize(Count(), eventSource); }

std::string PiggyBankItem::GetFormattedRewardString(int) const {
  return currency_item_->GetFormattedRewardString(Count());
}

}  // namespace quillmoor::meta
