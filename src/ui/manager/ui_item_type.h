/*
 * Gives screens and popups fixed text aliases as compile-time constants and lists them for code
 * that needs the whole set. A constant is used by name where one alias is wanted; Constants()
 * collects the addresses of all of them for the base class, which supplies the list that AllKeys()
 * returns. The item templates container copies this list to offer keys, but its lookups compare
 * plain text and do not check a key against the list.
 */
#pragma once
// The aliases of every screen and popup. They are written at show sites and also held in data
// (content items, offer settings, tutorial configs), so the texts must stay exactly as they are.

#include <string_view>
#include <tuple>
#include <vector>

#include "foundation/utils/constants_container.h"

namespace quillmoor::ui {

// The type passes itself to its base, so the base can call Constants() without virtual functions.
// UiItemType is still incomplete when the base is instantiated, so the base can use the tuple only
// inside member functions, not in its own class-level declarations. A new alias needs two edits:
// the constant and its entry in Constants(). Without the entry it still compiles and works by
// name, but is absent from AllKeys().
struct UiItemType : foundation::ConstantsContainer<UiItemType, std::string_view> {
  // Each view points at a string literal, which lives for the whole program, so copies of a view
  // can be kept for any length of time. Matching against template keys is exact: "Main_Screen"
  // finds an entry with that key, while "main_screen" or "MainScreen" does not. A renamed constant
  // shows up as compile errors where it is used; a changed text compiles and simply stops matching
  // the keys that hold the old one.
  static constexpr std::string_view MainScreen = "Main_Screen";
  static constexpr std::string_view PrematchScreenCommon = "Prematch_Screen_Common";
  static constexpr std::string_view PrematchScreenRandomInsanity = "Prematch_Screen_Random_Insanity";
  static constexpr std::string_view InGameScreen = "In_Game_Screen";
  static constexpr std::string_view UpgradeScreen = "Upgrade_Screen";
  static constexpr std::string_view UpgradeWeaponPopup = "Upgrade_Weapon_Popup";
  static constexpr std::string_view UpgradeEquipmentPopup = "Upgrade_Equipment_Popup";
  static constexpr std::string_view ResultScreenWin = "Result_Screen_Win";
  static constexpr std::string_view ResultScreenLose = "Result_Screen_Lose";
  static constexpr std::string_view ResultScreenDraw = "Result_Screen_Draw";
  static constexpr std::string_view RandomInsanityResultScreenWin = "Random_Insanity_Result_Screen_Win";
  // The constant ends in Fail but the text ends in "Lose", as in ResultScreenLose. Search data by
  // the text, not by the constant's name.
  static constexpr std::string_view RandomInsanityResultScreenFail = "Random_Insanity_Result_Screen_Lose";
  static constexpr std::string_view RandomInsanityResultScreenDraw = "Random_Insanity_Result_Screen_Draw";
  static constexpr std::string_view CampaignResultScreenWin = "Campaign_Result_Screen_Win";
  // Same difference as in the Random Insanity group: Fail in code, "Lose" in data.
  static constexpr std::string_view CampaignResultScreenFail = "Campaign_Result_Screen_Lose";
  static constexpr std::string_view CampaignResultScreenDraw = "Campaign_Result_Screen_Draw";
  // This group has a win alias only, with no lose or draw alias beside it, so code that picks a
  // result screen by outcome can't assume three aliases for each prefix.
  static constexpr std::string_view CompetitionResultScreenWin = "Competition_Result_Screen_Win";
  static constexpr std::string_view TankSelectionScreen = "Tank_Selection_Screen";
  static constexpr std::string_view ProgressionScreen = "Progression_Screen";
  static constexpr std::string_view StoreScreen = "Store_Screen";
  static constexpr std::string_view RandomInsanityWeaponSelectionScreen = "Random_Insanity_Weapon_Selection_Screen";
  static constexpr std::string_view CompetitionRevivalScreen = "Competition_Revival_Screen";
  static constexpr std::string_view TournamentScreen = "Tournament_Screen";
  static constexpr std::string_view VersusFriendSelectionScreen = "Versus_Friend_Selection_Screen";
  static constexpr std::string_view CampaignMapScreen = "Campaign_Map_Screen";
  static constexpr std::string_view DailyRewardScreen = "Daily_Reward_Screen";
  static constexpr std::string_view MessagePopup = "Message_Popup";
  static constexpr std::string_view NoInternetPopup = "No_Internet_Popup";
  static constexpr std::string_view RateUsPopup = "Rate_Us_Popup";
  static constexpr std::string_view ChestOpenPopup = "Chest_Open_Popup";
  // The text has no "Tank", unlike the constant, while the weapon and equipment texts below do
  // name their kind. A key built from the constant's name, "Tank_Card_Reward_Popup", would match
  // no alias.
  static constexpr std::string_view TankCardRewardPopup = "Card_Reward_Popup";
  static constexpr std::string_view WeaponCardRewardPopup = "Weapon_Card_Reward_Popup";
  static constexpr std::string_view EquipmentCardRewardPopup = "Equipment_Card_Reward_Popup";
  static constexpr std::string_view CurrencySoftRewardPopup = "Currency_Soft_Reward_Popup";
  static constexpr std::string_view CurrencyHardRewardPopup = "Currency_Hard_Reward_Popup";
  static constexpr std::string_view CurrencyTicketsRewardPopup = "Currency_Tickets_Reward_Popup";
  static constexpr std::string_view TankUnlockRewardPopup = "Tank_Unlock_Reward_Popup";
  static constexpr std::string_view TankSkinUnlockRewardPopup = "Tank_Skin_Unlock_Reward_Popup";
  static constexpr std::string_view RankTankRewardPopup = "Rank_Tank_Reward_Popup";
  static constexpr std::string_view ExperienceBookRewardPopup = "Experience_Book_Reward_Popup";
  static constexpr std::string_view BoosterCardRewardPopup = "Booster_Card_Reward_Popup";
  static constexpr std::string_view InfiniteChargesRewardPopup = "Infinite_Charges_Reward_Popup";
  static constexpr std::string_view CommanderCardRewardPopup = "Commander_Card_Reward_Popup";
  static constexpr std::string_view DefaultRewardPopup = "Default_Reward_Popup";
  static constexpr std::string_view MultipleRewardPopup = "Multiple_Reward_Popup";
  // "ColorScheme" has no underscore between its words, so splitting the constant's name at each
  // capital letter gives a different text, "Color_Scheme_Reward_Popup".
  static constexpr std::string_view ColorSchemeRewardPopup = "ColorScheme_Reward_Popup";
  static constexpr std::string_view MainSettingsPopup = "Main_Settings_Popup";
  static constexpr std::string_view CommonExitConfirmationPopup = "Common_Exit_Confirmation_Popup";
  static constexpr std::string_view VersusFriendExitConfirmationPopup = "Versus_Friend_Exit_Confirmation_Popup";
  static constexpr std::string_view StoreConfirmationPopup = "Store_Confirmation_Popup";
  static constexpr std::string_view StoreItemPurchasePopup = "Store_Item_Purchase_Popup";
  // The Offer prefix is only in the constant here; the other Offer constants carry "Offer_" in the
  // text too. A filter on texts that start with "Offer_" therefore misses this one.
  static constexpr std::string_view OfferStarterPackPopup = "Starter_Pack_Popup";
  static constexpr std::string_view OfferHardDiscountPopup = "Offer_Hard_Discount_Popup";
  static constexpr std::string_view OfferTankDiscountPopup = "Offer_Tank_Discount_Popup";
  static constexpr std::string_view OfferTankITankPopup = "Offer_Tank_ITank_Popup";
  static constexpr std::string_view OfferTankRoyalPopup = "Offer_Tank_Royal_Popup";
  // "NoAds" is one word in this text. NoAdsPopup below is a separate alias, "No_Ads_Popup", so a
  // template entry for one is not found under the other.
  static constexpr std::string_view OfferNoAdsPopup = "Offer_NoAds_Popup";
  static constexpr std::string_view OfferWarningPopup = "Offer_Warning_Popup";
  // The text says "Weapons" where the constant says Weapon; the same holds for the next one.
  static constexpr std::string_view OfferWeaponAbramsPopup = "Offer_Weapons_Abrams_Popup";
  static constexpr std::string_view OfferWeaponTigerPopup = "Offer_Weapons_Tiger_Popup";
  static constexpr std::string_view NoAdsPopup = "No_Ads_Popup";
  static constexpr std::string_view UnlockVehiclePopup = "Unlock_Vehicle_Popup";
  static constexpr std::string_view UnlockTwoVehiclesPopup = "Unlock_Two_Vehicles_Popup";
  static constexpr std::string_view TutorialHintPopup = "Tutorial_Hint_Popup";
  static constexpr std::string_view TutorialMoveAnimationPopup = "Tutorial_Move_Animation_Popup";
  static constexpr std::string_view TutorialBoosterPopup = "Tutorial_Booster_Popup";
  static constexpr std::string_view TutorialAimAnimationPopup = "Tutorial_Aim_Animation_Popup";
  static constexpr std::string_view GameModeSelectionPopup = "Game_Mode_Selection_Popup";
  static constexpr std::string_view BoosterPurchasePopup = "Booster_Purchase_Popup";
  static constexpr std::string_view PlayerProfilePopup = "Player_Profile_Popup";
  static constexpr std::string_view PlayerEditNamePopup = "Player_Edit_Name_Popup";
  static constexpr std::string_view QuestsPopup = "Quests_Popup";
  static constexpr std::string_view CompetitionMatchmakingPopup = "Competition_Matchmaking_Popup";
  static constexpr std::string_view TicketsInformationPopup = "Tickets_Information_Popup";
  // The only alias with neither "Screen" nor "Popup" in its text, so a test for those two words
  // does not sort all aliases into two kinds.
  static constexpr std::string_view PiggyBank = "Piggy_Bank";
  static constexpr std::string_view LuckyRoulettePopup = "Lucky_Roulette_Popup";
  static constexpr std::string_view NoChargesPopup = "No_Charges_Popup";

  // Holds pointers, not copies: static constexpr members are inline variables with one address in
  // the whole program, so the pointers stay valid after the call returns. The entries repeat the
  // declarations in the same order, from &MainScreen ("Main_Screen") to &NoChargesPopup
  // ("No_Charges_Popup"). That order is kept by hand, and the compiler does not report an entry
  // that is out of place or listed twice.
  static constexpr auto Constants() {
    // The tuple's type is deduced from the entries, here a const std::string_view* for each, so
    // adding an alias also changes the return type.
    return std::tuple{&MainScreen,
                      &PrematchScreenCommon,
                      &PrematchScreenRandomInsanity,
                      &InGameScreen,
                      &UpgradeScreen,
                      &UpgradeWeaponPopup,
                      &UpgradeEquipmentPopup,
                      &ResultScreenWin,
                      &ResultScreenLose,
                      &ResultScreenDraw,
                      &RandomInsanityResultScreenWin,
                      &RandomInsanityResultScreenFail,
                      &RandomInsanityResultScreenDraw,
                      &CampaignResultScreenWin,
                      &CampaignResultScreenFail,
                      &CampaignResultScreenDraw,
                      &CompetitionResultScreenWin,
                      &TankSelectionScreen,
                      &ProgressionScreen,
                      &StoreScreen,
                      &RandomInsanityWeaponSelectionScreen,
                      &CompetitionRevivalScreen,
                      &TournamentScreen,
                      &VersusFriendSelectionScreen,
                      &CampaignMapScreen,
                      &DailyRewardScreen,
                      &MessagePopup,
                      &NoInternetPopup,
                      &RateUsPopup,
                      &ChestOpenPopup,
                      &TankCardRewardPopup,
                      &WeaponCardRewardPopup,
                      &EquipmentCardRewardPopup,
                      &CurrencySoftRewardPopup,
                      &CurrencyHardRewardPopup,
                      &CurrencyTicketsRewardPopup,
                      &TankUnlockRewardPopup,
                      &TankSkinUnlockRewardPopup,
                      &RankTankRewardPopup,
                      &ExperienceBookRewardPopup,
                      &BoosterCardRewardPopup,
                      &InfiniteChargesRewardPopup,
                      &CommanderCardRewardPopup,
                      &DefaultRewardPopup,
                      &MultipleRewardPopup,
                      &ColorSchemeRewardPopup,
                      &MainSettingsPopup,
                      &CommonExitConfirmationPopup,
                      &VersusFriendExitConfirmationPopup,
                      &StoreConfirmationPopup,
                      &StoreItemPurchasePopup,
                      &OfferStarterPackPopup,
                      &OfferHardDiscountPopup,
                      &OfferTankDiscountPopup,
                      &OfferTankITankPopup,
                      &OfferTankRoyalPopup,
                      &OfferNoAdsPopup,
                      &OfferWarningPopup,
                      &OfferWeaponAbramsPopup,
                      &OfferWeaponTigerPopup,
                      &NoAdsPopup,
                      &UnlockVehiclePopup,
                      &UnlockTwoVehiclesPopup,
                      &TutorialHintPopup,
                      &TutorialMoveAnimationPopup,
                      &TutorialBoosterPopup,
                      &TutorialAimAnimationPopup,
                      &GameModeSelectionPopup,
                      &BoosterPurchasePopup,
                      &PlayerProfilePopup,
                      &PlayerEditNamePopup,
                      &QuestsPopup,
                      &CompetitionMatchmakingPopup,
                      &TicketsInformationPopup,
                      &PiggyBank,
                      &LuckyRoulettePopup,
                      &NoChargesPopup};
  }
  // Every alias text, in declaration order.
  static const std::vector<std::string_view>& AllKeys() { return AllConstantValues(); }
};

}  // namespace quillmoor::ui
