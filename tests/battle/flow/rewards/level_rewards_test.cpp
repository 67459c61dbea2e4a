// The battle rewards of each mode: which kinds each generator gives and in what order, the amounts
// from the reward tables, the campaign stage and the random-insanity bonus list; the missing-kind
// error; and the bookkeeping of multiplying and granting.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/flow/rewards/level_reward_generators.h"
#include "battle/level/levels/mode_configs.h"
#include "contracts/meta/service_interfaces.h"
#include "settings/conventions/settings_reader.h"
#include "settings/rewards/game_mode_rewards_container.h"
#include "settings/saved/currency/currency_prefs.h"
#include "settings/service/external_game_settings_service.h"
#include "support/fake_progression_service.h"

namespace quillmoor::level {
namespace {

using Entries = std::vector<std::pair<CommonRewardType, int>>;

// Puts a small reward table in place of the one the settings service would give, so the expected
// amounts don't move with the game's content. The gaps matter as much as the numbers: Competition
// has no medals for Fail, and the tests expect such an entry to be read as 0.
class TableSettings final : public settings::ExternalGameSettingsService {
 public:
  TableSettings()
      : settings::ExternalGameSettingsService(QM_CONTENT_DIR),
        table_(settings::DeserializeSettings<settings::GameModeRewardsContainer>(R"({
          "Medals": {"Common": {"Success": 12, "Fail": 3}, "Competition": {"Success": 20},
                     "RandomInsanity": {"Success": 15}},
          "TournamentPoints": {"Common": {"Success": 30}, "Competition": {"Fail": 10}},
          "SoftCurrency": {"Common": {"Success": 100, "Exit": 7}, "Competition": {"Success": 150},
                           "VersusFriend": {"Draw": 20}}})")) {}
  const settings::GameModeRewardsContainer& GameModeRewardsContainer() const override { return *table_; }

 private:
  std::shared_ptr<settings::GameModeRewardsContainer> table_;
};

using Progression = quillmoor::testing::FakeProgressionService;

// Records the charges given and answers the rest with fixed values.
class Charges final : public meta::IChargesService {
 public:
  std::vector<int> added;
  int AddOnInfiniteModeStarted(std::function<void()>) override { return 0; }
  void RemoveOnInfiniteModeStarted(int) override {}
  int AddOnChargesCountChanged(std::function<void()>) override { return 0; }
  void RemoveOnChargesCountChanged(int) override {}
  bool IsInfiniteModeActive() const override { return false; }
  bool HasCharges() const override { return true; }
  bool HasMaxCharges() const override { return false; }
  int ChargesCount() const override { return 0; }
  std::optional<engine::TimeSpan> RemainingTime() const override { return std::nullopt; }
  std::optional<engine::TimeSpan> RemainingTimeForMaxLives() const override { return std::nullopt; }
  // It must return a reference and there is no price to refer to, so a test that got here would
  // fail with the exception.
  const meta::CurrencyPrice& FullChargesPrice() const override { throw std::logic_error("unused"); }
  void ActivateInfiniteMode() override {}
  void TakeCharge() override {}
  // A single charge is recorded as 1, exactly like AddCharges(1), so the tests check the number
  // given and not which of the two calls was used.
  void AddCharge() override { added.push_back(1); }
  void AddCharges(int count) override { added.push_back(count); }
  void AddMaxCharges() override {}
};

class Tournament final : public meta::ITournamentService {
 public:
  std::vector<int> added;
  void AddPointsDelayed(int points) override { added.push_back(points); }
  // The tournament reports that it has not started, and the tests still expect the points to
  // arrive: granting them doesn't wait for a start.
  bool HasStarted() const override { return false; }
  int PointsCount() const override { return 0; }
};

class SoftCurrency final : public settings::ICurrencyPrefs {
 public:
  struct Grant {
    int count;
    std::string source;
    bool validated, cached;
  };
  std::vector<Grant> grants;
  framework::MulticastEvent<>& OnCurrencyCountChanged() override { return changed_; }
  int LastAddedCurrencyCount() const override { return 0; }
  int CurrencyCount() const override { return 0; }
  int IncomeCurrencyCount() const override { return 0; }
  void AddCurrency(int count, std::string_view source, bool validated, bool cached) override {
    // The source comes as a view, so it is copied into a string that stays valid after the call,
    // when the test reads it.
    grants.push_back({count, std::string(source), validated, cached});
  }
  void TakeCurrency(int) override {}
  void ValidateCurrency() override {}
  void InvalidateCurrency() override {}
  bool IsEnoughCurrency(int, bool) const override { return true; }

 private:
  framework::MulticastEvent<> changed_;
};

class LevelRewardsTest : public ::testing::Test {
 protected:
  // The services are members with initializers, so they exist before this body hands them over.
  // The generators get the same shared dependencies object, and a service replaced in it later is
  // seen by them too.
  LevelRewardsTest() {
    dependencies_->ExternalGameSettingsService = settings_;
    dependencies_->ProgressionService = progression_;
    dependencies_->ChargesService = charges_;
    dependencies_->TournamentService = tournament_;
    dependencies_->SoftCurrencyPrefs = soft_;
    auto insanity = std::make_shared<RandomInsanityModeConfig>();
    // The two lists differ in length and values, so an amount tells which list and which entry it
    // came from. A win at rank 7 is clamped to the last index, 2, and gives 30; a draw at rank 1
    // reads the losing list and gives 2.
    insanity->winSoftCurrencyBonus = {10, 20, 30};
    insanity->loseSoftCurrencyBonus = {1, 2};
    dependencies_->RandomInsanityConfig = insanity;
  }

  // The stage brings its own medal table, so a campaign win gives 40 and not the 12 of the common
  // mode. It has no Draw entry, which the rows expect as 0 medals.
  static settings::CampaignLevelConfig Stage() {
    return settings::ReadSettingsRecord<settings::CampaignLevelConfig>(
        nlohmann::json::parse(R"({"Medals": {"Success": 40, "Fail": 4}})"));
  }

  // Makes a new generator at each call. A mode not listed gives null, which the tests would
  // dereference, so a mode added to the rows needs its case here first.
  std::unique_ptr<ILevelRewardGenerator> Generator(GameMode mode) {
    switch (mode) {
      case GameMode::Common: return std::make_unique<CommonLevelRewardGenerator>(dependencies_);
      case GameMode::Competition: return std::make_unique<CompetitionLevelRewardGenerator>(dependencies_);
      case GameMode::VersusFriend: return std::make_unique<VersusFriendLevelRewardGenerator>(dependencies_);
      case GameMode::RandomInsanity: return std::make_unique<RandomInsanityLevelRewardGenerator>(dependencies_);
      case GameMode::Campaign: return std::make_unique<CampaignLevelRewardGenerator>(dependencies_, Stage());
      default: return nullptr;
    }
  }

  std::shared_ptr<TableSettings> settings_ = std::make_shared<TableSettings>();
  std::shared_ptr<Progression> progression_ = std::make_shared<Progression>();
  std::shared_ptr<Charges> charges_ = std::make_shared<Charges>();
  std::shared_ptr<Tournament> tournament_ = std::make_shared<Tournament>();
  std::shared_ptr<SoftCurrency> soft_ = std::make_shared<SoftCurrency>();
  // Rewards reach the services through this object when they are granted, so a test can take a
  // service away and put it back between two steps.
  std::shared_ptr<LevelRewardGeneratorDependencies> dependencies_ = std::make_shared<LevelRewardGeneratorDependencies>();
};

using T = CommonRewardType;

TEST_F(LevelRewardsTest, EachModeGivesItsKindsInOrderWithTheTablesAmounts) {
  struct Row {
    GameMode mode;
    LevelResultType result;
    // The rank matters to the random-insanity rows alone; the others leave it at 0.
    int rank;
    Entries expected;
  };
  // A kind worth 0 stays in the list: a mode's result changes the amounts, not which kinds it
  // gives or their order. A charge is earned by Success and by none of the other results listed.
  const std::vector<Row> rows = {
      {GameMode::Common, LevelResultType::Success, 0,
       {{T::Medals, 12}, {T::TournamentPoints, 30}, {T::SoftCurrency, 100}, {T::Charges, 1}}},
      // An exit reads the tables' Exit entries (0 where absent) and earns no charge.
      {GameMode::Common, LevelResultType::Exit, 0,
       {{T::Medals, 0}, {T::TournamentPoints, 0}, {T::SoftCurrency, 7}, {T::Charges, 0}}},
      {GameMode::Competition, LevelResultType::Fail, 0,
       {{T::Medals, 0}, {T::TournamentPoints, 10}, {T::SoftCurrency, 0}, {T::Charges, 0}}},
      {GameMode::VersusFriend, LevelResultType::Draw, 0, {{T::SoftCurrency, 20}}},
      {GameMode::Campaign, LevelResultType::Success, 0, {{T::Medals, 40}, {T::Charges, 1}}},
      {GameMode::Campaign, LevelResultType::Draw, 0, {{T::Medals, 0}, {T::Charges, 0}}},
      // The bonus list's entry at the rank, clamped to the list.
      {GameMode::RandomInsanity, LevelResultType::Success, 7, {{T::SoftCurrency, 30}, {T::Medals, 15}}},
      {GameMode::RandomInsanity, LevelResultType::Success, 0, {{T::SoftCurrency, 10}, {T::Medals, 15}}},
      {GameMode::RandomInsanity, LevelResultType::Draw, 1, {{T::SoftCurrency, 2}, {T::Medals, 0}}},
      {GameMode::RandomInsanity, LevelResultType::Exit, 1, {{T::SoftCurrency, 0}, {T::Medals, 0}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::EnumToString(row.mode) + " " + engine::EnumToString(row.result));
    // The rank is set before the reward is generated, since the bonus entry is picked from it at
    // that moment.
    progression_->rank = row.rank;
    auto generator = Generator(row.mode);
    EXPECT_EQ(generator->Mode(), row.mode);
    auto rewards = generator->GenerateReward(row.result);
    // The entries are compared as a sequence, so a right amount in the wrong place fails too.
    EXPECT_EQ(rewards->Entries(), row.expected);
    for (const auto& [type, value] : row.expected) EXPECT_EQ(rewards->GetCommonRewardValue(type), value);
  }
}

TEST_F(LevelRewardsTest, GrantingGoesToEachKindsServiceInTheGeneratorsOrder) {
  auto rewards = Generator(GameMode::Common)->GenerateReward(LevelResultType::Success);
  rewards->ApplyCommonRewards("common_level");
  EXPECT_EQ(progression_->added, (std::vector<std::pair<int, bool>>{{12, true}}));
  EXPECT_EQ(tournament_->added, std::vector<int>{30});
  ASSERT_EQ(soft_->grants.size(), 1u);
  EXPECT_EQ(soft_->grants[0].count, 100);
  EXPECT_EQ(soft_->grants[0].source, "common_level");
  EXPECT_TRUE(soft_->grants[0].validated);
  EXPECT_TRUE(soft_->grants[0].cached);
  EXPECT_EQ(charges_->added, std::vector<int>{1});
  // Granting again grants nothing new, except the charge, which has no bookkeeping.
  rewards->ApplyCommonRewards("common_level");
  // The second grant still calls the service, but with 0, so the last amount is checked and not
  // the number of calls.
  EXPECT_EQ(progression_->added.back().first, 0);
  EXPECT_EQ(charges_->added, (std::vector<int>{1, 1}));
  // The charge shows one number where the other kinds show a sum, as it keeps no account of what
  // was already granted.
  EXPECT_EQ(rewards->ToString(), "Common: Medals 0+12=12,TournamentPoints 0+30=30,SoftCurrency 0+100=100,Charges 1");
}

TEST_F(LevelRewardsTest, AMultipliedRewardGrantsOnlyItsExtraPart) {
  auto rewards = Generator(GameMode::Common)->GenerateReward(LevelResultType::Success);
  rewards->ApplyCommonReward(T::Medals, "common_level");
  // The 12 medals are already granted when the reward is tripled to 36, so the next grant must pay
  // 36 - 12 = 24. Paying the full value would give the player 48 in all.
  rewards->MultiplyCommonReward(T::Medals, 3);
  EXPECT_EQ(rewards->GetCommonRewardValue(T::Medals), 36);
  rewards->ApplyCommonReward(T::Medals, "ads");
  EXPECT_EQ(progression_->added.back().first, 24);
  // By 1: the same value and nothing to grant.
  rewards->MultiplyCommonReward(T::Medals, 1);
  EXPECT_EQ(rewards->GetCommonRewardValue(T::Medals), 36);
  rewards->ApplyCommonReward(T::Medals, "ads");
  EXPECT_EQ(progression_->added.back().first, 0);
  // A charge is not multiplied.
  rewards->MultiplyCommonReward(T::Charges, 5);
  EXPECT_EQ(rewards->GetCommonRewardValue(T::Charges), 1);
}

TEST_F(LevelRewardsTest, AKindTheBattleDidNotGiveFailsNamingIt) {
  auto rewards = Generator(GameMode::Campaign)->GenerateReward(LevelResultType::Success);
  // A campaign gives medals and charges, so soft currency is a missing kind. Reading, multiplying
  // and granting must all fail with the same text instead of returning 0 or doing nothing.
  const std::vector<std::function<void()>> calls = {
      [&] { rewards->GetCommonRewardValue(T::SoftCurrency); },
      [&] { rewards->MultiplyCommonReward(T::SoftCurrency, 2); },
      [&] { rewards->ApplyCommonReward(T::SoftCurrency, "campaign_mode"); },
  };
  for (const auto& call : calls) {
    // The try block is used because the message is checked as well as the type. ADD_FAILURE covers
    // the case where the call returns normally.
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const LevelResultRewardException& error) {
      EXPECT_STREQ(error.what(), "Common reward of type SoftCurrency is not present");
    }
  }
  // One charge is the most a reward may hold and 0 is valid, as lost battles show; 2 and -1 are
  // both refused when the reward is constructed.
  EXPECT_THROW(ChargesCommonReward(dependencies_, 2), ChargeException);
  try {
    ChargesCommonReward(dependencies_, -1);
    ADD_FAILURE() << "a negative charge count was taken";
  } catch (const ChargeException& error) {
    EXPECT_STREQ(error.what(), "Incorrect charges count (count: -1)");
  }
}

TEST_F(LevelRewardsTest, SettingsFaultsComeOutOfTheGeneratorAndAMissingServiceFailsTheGrant) {
  // A stage without a medal table.
  CampaignLevelRewardGenerator campaign(dependencies_, settings::CampaignLevelConfig{});
  // The generator is built outside the try block: an empty stage is accepted there and fails when
  // a reward is asked for. The settings error arrives with its own message.
  try {
    campaign.GenerateReward(LevelResultType::Success);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "rewardByResult is null");
  }
  dependencies_->ExternalGameSettingsService = nullptr;
  // Without the settings service there are no tables to read, so the reward can't even be
  // generated. The service is put back before the next step, which tests a different failure.
  EXPECT_THROW(Generator(GameMode::Common)->GenerateReward(LevelResultType::Success), LevelResultRewardException);
  dependencies_->ExternalGameSettingsService = settings_;
  dependencies_->TournamentService = nullptr;
  // Generating works without the tournament service, because the amounts come from the tables; its
  // absence shows when the points are granted.
  auto rewards = Generator(GameMode::Common)->GenerateReward(LevelResultType::Success);
  EXPECT_THROW(rewards->ApplyCommonReward(T::TournamentPoints, "common_level"), LevelResultRewardException);
  // The failed grant keeps its amount to grant later.
  dependencies_->TournamentService = tournament_;
  // The same reward object succeeds once the service is back. The record must then hold 30 exactly
  // once: the failed attempt neither used up the amount nor paid part of it.
  rewards->ApplyCommonReward(T::TournamentPoints, "common_level");
  EXPECT_EQ(tournament_->added, std::vector<int>{30});
}

}  // namespace
}  // namespace quillmoor::level
