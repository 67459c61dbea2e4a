/*
 * Turns a battle's result into rewards and pays them out on request. A mode's generator looks up
 * the amounts, wraps each in a reward object and hands the list to LevelResultRewards, where
 * callers read, multiply or apply a reward by its type. Generating grants nothing; the player's
 * balances are touched only when a reward is applied. Services travel in one shared dependencies
 * object and may be absent: the one a step needs is checked when it is used, and its absence
 * raises an exception there.
 */
#include "battle/flow/rewards/level_reward_generators.h"

#include "battle/level/levels/mode_configs.h"
#include "contracts/meta/service_interfaces.h"
#include "contracts/settings/external_game_settings_service.h"
#include "contracts/settings/player_prefs_service.h"
#include "engine/core/log.h"
#include "foundation/services/cached_services.h"
#include "settings/rewards/game_mode_rewards_container.h"
#include "settings/saved/currency/currency_prefs.h"

namespace quillmoor::level {

namespace {
// Halfway between blue and magenta, and between blue and cyan.
constexpr engine::Color kRewardsColor{0.5f, 0.0f, 1.0f, 1.0f};
constexpr engine::Color kGeneratorColor{0.0f, 0.5f, 1.0f, 1.0f};

// Turns a missing service into an exception that names it, in place of a null dereference halfway
// through a payout.
template <class T>
T& RequireService(const std::shared_ptr<T>& service, const char* name) {
  if (!service) throw LevelResultRewardException(std::string("No ") + name + " to grant the battle's reward");
  return *service;
}
}  // namespace

// Collects the same services whatever the mode. Missing ones are stored as null and no error is
// raised here, so a battle can still produce a result when a service it does not need is absent.
std::shared_ptr<LevelRewardGeneratorDependencies> LevelRewardGeneratorDependencies::CreateInstance(GameMode) {
  using foundation::CachedServices;
  auto dependencies = std::make_shared<LevelRewardGeneratorDependencies>();
  dependencies->TanksUpgradeService = CachedServices::TanksUpgrade();
  // Guarded because the preferences are dereferenced here, while most other services are only
  // copied as pointers.
  if (auto prefs = CachedServices::PlayerPrefs()) dependencies->SoftCurrencyPrefs = prefs->SoftCurrency();
  dependencies->ProgressionService = CachedServices::ProgressionService();
  dependencies->ExternalGameSettingsService = CachedServices::ExternalGameSettingsService();
  dependencies->RandomInsanityModeService = CachedServices::RandomInsanityModeService();
  dependencies->ContentService = CachedServices::Content();
  dependencies->ExperienceBonusService = CachedServices::ExperienceBonusService();
  dependencies->LevelManager = CachedServices::LevelManager();
  dependencies->ChargesService = CachedServices::ChargesService();
  dependencies->TournamentService = CachedServices::TournamentService();
  // Read once, so this object keeps the tank that was current when it was created even if the
  // player switches later.
  if (auto tanks = CachedServices::Tanks()) dependencies->CurrentTankId = tanks->CurrentPlayerVehicleId();
  return dependencies;
}

// Scales the whole reward, including what was already paid, by putting the missing part into the
// unapplied amount. With 50 paid and nothing pending, a multiplier of 3 gives 0 * 3 + 50 * 2 = 100
// pending, 150 in total. With 50 still pending and nothing paid it gives 150 pending, the same
// total.
void BaseCommonReward::Multiply(int multiplier) {
  unapplied_value_ = unapplied_value_ * multiplier + applied_value_ * (multiplier - 1);
}

// Pays only the pending part, so applying, doubling and applying again grants 50 and then 50 for a
// reward of 50, not 50 and then 100.
void BaseCommonReward::ApplyPrize(const std::string& eventSourceType) {
  const int amount = unapplied_value_;
  ApplyPrizeInternal(amount, eventSourceType);
  // Booked after the grant: if the service is missing and the call above throws, the amount stays
  // pending and can be applied later.
  applied_value_ += amount;
  unapplied_value_ = 0;
}

// Pending part first, then the paid part: a paid 50 that was tripled reads "100+50=150".
std::string BaseCommonReward::ToString() const {
  return std::to_string(unapplied_value_) + "+" + std::to_string(applied_value_) + "=" + std::to_string(Value());
}

void SoftCurrencyCommonReward::ApplyPrizeInternal(int amount, const std::string& eventSourceType) {
  RequireService(Dependencies().SoftCurrencyPrefs, "soft currency").AddCurrency(amount, eventSourceType, true, true);
}

// Medals and tournament points drop the event source; only soft currency passes it on to its
// service.
void MedalsCommonReward::ApplyPrizeInternal(int amount, const std::string&) {
  RequireService(Dependencies().ProgressionService, "progression service").AddMedals(amount, true);
}

void TournamentCommonReward::ApplyPrizeInternal(int amount, const std::string&) {
  RequireService(Dependencies().TournamentService, "tournament service").AddPointsDelayed(amount);
}

ChargesCommonReward::ChargesCommonReward(std::shared_ptr<LevelRewardGeneratorDependencies> dependencies, int value)
    : dependencies_(std::move(dependencies)), value_(value) {
  // A battle is worth one charge or none. The factory below can only produce these two values, so
  // this guards direct construction.
  if (value != 0 && value != 1)
    throw ChargeException("Incorrect charges count (count: " + std::to_string(value) + ")");
}

void ChargesCommonReward::ApplyPrize(const std::string&) {
  // A value of 0 goes through the service as well, so applying a lost battle's rewards still
  // requires the charges service.
  RequireService(dependencies_->ChargesService, "charges service").AddCharges(value_);
}

std::shared_ptr<ILevelResultCommonReward> CommonRewardFactory::CreateMedalsReward(const Dependencies& dependencies,
                                                                                  int count) {
  return std::make_shared<MedalsCommonReward>(dependencies, count);
}
std::shared_ptr<ILevelResultCommonReward> CommonRewardFactory::CreateTournamentReward(const Dependencies& dependencies,
                                                                                      int count) {
  return std::make_shared<TournamentCommonReward>(dependencies, count);
}
std::shared_ptr<ILevelResultCommonReward> CommonRewardFactory::CreateSoftCurrencyReward(
    const Dependencies& dependencies, int count) {
  return std::make_shared<SoftCurrencyCommonReward>(dependencies, count);
}
std::shared_ptr<ILevelResultCommonReward> CommonRewardFactory::CreateChargesReward(const Dependencies& dependencies,
                                                                                   LevelResultType levelResultType) {
  // Success is the only result that earns the charge; every other result gives 0.
  return std::make_shared<ChargesCommonReward>(dependencies, levelResultType == LevelResultType::Success ? 1 : 0);
}

LevelResultRewards::LevelResultRewards(std::vector<std::shared_ptr<ILevelResultCommonReward>> rewards)
    : rewards_(std::move(rewards)), logger_(kRewardsColor, "[Level result rewards]") {}

// Finds the first reward of the type, skipping null entries. An absent type is an error and not a
// zero: asking a versus-friend result for medals throws, because that mode creates soft currency
// only.
ILevelResultCommonReward& LevelResultRewards::Require(CommonRewardType type) const {
  for (const auto& reward : rewards_)
    if (reward && reward->Type() == type) return *reward;
  throw LevelResultRewardException("Common reward of type " + engine::EnumToString(type) + " is not present");
}

int LevelResultRewards::GetCommonRewardValue(CommonRewardType type) const { return Require(type).Value(); }

void LevelResultRewards::MultiplyCommonReward(CommonRewardType type, int multiplier) {
  auto& reward = Require(type);
  logger_.Log("Multiplying common reward " + engine::EnumToString(type) + " by " + std::to_string(multiplier));
  reward.Multiply(multiplier);
}

void LevelResultRewards::ApplyCommonReward(CommonRewardType type, const std::string& eventSourceType) {
  auto& reward = Require(type);
  // Logged before the payment, so the text shows what was still pending at that moment.
  logger_.Log("Applying common reward " + engine::EnumToString(type) + ": " + reward.ToString());
  reward.ApplyPrize(eventSourceType);
}

// Pays in list order. Each reward is looked up again by its type, so the list must hold at most
// one of a type: with two, the first would be reached twice and the second never. An exception
// ends the loop, leaving earlier rewards paid and later ones pending.
void LevelResultRewards::ApplyCommonRewards(const std::string& eventSourceType) {
  for (const auto& reward : rewards_) ApplyCommonReward(reward->Type(), eventSourceType);
}

std::vector<std::pair<CommonRewardType, int>> LevelResultRewards::Entries() const {
  std::vector<std::pair<CommonRewardType, int>> entries;
  for (const auto& reward : rewards_) entries.emplace_back(reward->Type(), reward->Value());
  return entries;
}

std::string LevelResultRewards::ToString() const {
  std::string text = "Common: ";
  for (std::size_t i = 0; i < rewards_.size(); ++i) {
    if (i > 0) text += ",";
    text += engine::EnumToString(rewards_[i]->Type()) + " " + rewards_[i]->ToString();
  }
  return text;
}

// A null argument is replaced by an empty dependencies object, so dependencies_ can be
// dereferenced without a check; only the services inside it need one.
BaseLevelRewardGenerator::BaseLevelRewardGenerator(std::shared_ptr<LevelRewardGeneratorDependencies> dependencies,
                                                   std::string tag)
    : dependencies_(dependencies ? std::move(dependencies) : std::make_shared<LevelRewardGeneratorDependencies>()),
      logger_(kGeneratorColor, std::move(tag)) {}

// The mode decides the list through CreateCommonRewards. Each call makes new reward objects with
// their own pending amounts, so the result should be kept and applied, not generated again for the
// same battle.
std::shared_ptr<ILevelResultRewards> BaseLevelRewardGenerator::GenerateReward(LevelResultType levelResultType) {
  auto rewards = std::make_shared<LevelResultRewards>(CreateCommonRewards(levelResultType));
  logger_.Log(engine::EnumToString(levelResultType) + ": " + rewards->ToString());
  return rewards;
}

const settings::GameModeRewardsContainer& BaseLevelRewardGenerator::RewardsContainer() const {
  if (!dependencies_->ExternalGameSettingsService)
    throw LevelResultRewardException("No game settings to read the battle's rewards from");
  return dependencies_->ExternalGameSettingsService->GameModeRewardsContainer();
}

// The path for modes paid from the settings table: the generator's Mode() and the result select
// the three amounts, while the charge depends on the result alone. The order of the list is also
// the order of payment.
std::vector<std::shared_ptr<ILevelResultCommonReward>> BaseLevelRewardGenerator::CreateTableRewards(
    LevelResultType result) const {
  const auto& container = RewardsContainer();
  const GameMode mode = Mode();
  return {CommonRewardFactory::CreateMedalsReward(dependencies_, container.TryGetMedals(mode, result)),
          CommonRewardFactory::CreateTournamentReward(dependencies_, container.TryGetTournamentPoints(mode, result)),
          CommonRewardFactory::CreateSoftCurrencyReward(dependencies_, container.TryGetSoftCurrency(mode, result)),
          CommonRewardFactory::CreateChargesReward(dependencies_, result)};
}

CommonLevelRewardGenerator::CommonLevelRewardGenerator(std::shared_ptr<LevelRewardGeneratorDependencies> dependencies)
    : BaseLevelRewardGenerator(std::move(dependencies), "[Common level reward generator]") {}
std::vector<std::shared_ptr<ILevelResultCommonReward>> CommonLevelRewardGenerator::CreateCommonRewards(
    LevelResultType result) {
  return CreateTableRewards(result);
}

CompetitionLevelRewardGenerator::CompetitionLevelRewardGenerator(
    std::shared_ptr<LevelRewardGeneratorDependencies> dependencies)
    : BaseLevelRewardGenerator(std::move(dependencies), "[Competition level reward generator]") {}
std::vector<std::shared_ptr<ILevelResultCommonReward>> CompetitionLevelRewardGenerator::CreateCommonRewards(
    LevelResultType result) {
  // Differs from the common level only in the mode used for the lookup and in the log tag.
  return CreateTableRewards(result);
}

VersusFriendLevelRewardGenerator::VersusFriendLevelRewardGenerator(
    std::shared_ptr<LevelRewardGeneratorDependencies> dependencies)
    : BaseLevelRewardGenerator(std::move(dependencies), "[Versus Friend level reward generator]") {}
std::vector<std::shared_ptr<ILevelResultCommonReward>> VersusFriendLevelRewardGenerator::CreateCommonRewards(
    LevelResultType result) {
  return {CommonRewardFactory::CreateSoftCurrencyReward(
      Dependencies(), RewardsContainer().TryGetSoftCurrency(GameMode::VersusFriend, result))};
}

RandomInsanityLevelRewardGenerator::RandomInsanityLevelRewardGenerator(
    std::shared_ptr<LevelRewardGeneratorDependencies> dependencies)
    : BaseLevelRewardGenerator(std::move(dependencies), "[Random insanity level reward generator]") {}
std::vector<std::shared_ptr<ILevelResultCommonReward>> RandomInsanityLevelRewardGenerator::CreateCommonRewards(
    LevelResultType result) {
  auto& dependencies = *Dependencies();
  // Loaded on first need and kept in the shared dependencies, so later generations reuse it, and a
  // config set there beforehand is used as it is.
  if (!dependencies.RandomInsanityConfig)
    dependencies.RandomInsanityConfig = std::make_shared<const RandomInsanityModeConfig>(RandomInsanityModeConfig::Load());
  // The rank feeds the soft currency lookup below, so without the service no amount could be
  // worked out.
  if (!dependencies.ProgressionService)
    throw LevelResultRewardException("No progression service to read the player's rank from");
  // The rank is read when the reward is generated; a rank change after that does not alter the
  // amount.
  const int soft = dependencies.RandomInsanityConfig->TryGetSoftCurrencyBonus(result, dependencies.ProgressionService->Rank());
  const int medals = RewardsContainer().TryGetMedals(GameMode::RandomInsanity, result);
  return {CommonRewardFactory::CreateSoftCurrencyReward(Dependencies(), soft),
          CommonRewardFactory::CreateMedalsReward(Dependencies(), medals)};
}

CampaignLevelRewardGenerator::CampaignLevelRewardGenerator(
    std::shared_ptr<LevelRewardGeneratorDependencies> dependencies, std::optional<settings::CampaignLevelConfig> levelConfig)
    : BaseLevelRewardGenerator(std::move(dependencies), "[Campaign level reward generator]"),
      level_config_(std::move(levelConfig)) {}
// Medals come from the stage's own config and not from the mode table, so generating this reward
// needs no game settings service.
std::vector<std::shared_ptr<ILevelResultCommonReward>> CampaignLevelRewardGenerator::CreateCommonRewards(
    LevelResultType result) {
  int medals = 0;
  // A missing config is logged and counts as 0 medals instead of throwing, which lets a won battle
  // still earn its charge.
  if (level_config_)
    medals = level_config_->TryGetMedals(result);
  else
    engine::LogError("[Campaign level reward generator] The battle has no stage config: it earns no medals");
  // The medals reward is added even when it is 0, so reading its value gives 0 where an absent
  // type would throw.
  return {CommonRewardFactory::CreateMedalsReward(Dependencies(), medals),
          CommonRewardFactory::CreateChargesReward(Dependencies(), result)};
}

}  // namespace quillmoor::level
