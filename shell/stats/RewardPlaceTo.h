// RewardPlaceTo: the rewarded placements and their fixed texts, which every rewarded request passes to
// IAdsService and which reach the mediation SDK and the ad analytics as the placement. The texts are kept
// as they stand, "reward_hintPack_button" and "reward_heart_bar_button" included. String of a value
// outside the table gives "" (no placement).
#pragma once

#include "shell/stats/PlaceText.h"

#include <array>
#include <cstdint>
#include <string>

enum class RewardPlace : int32_t
{
    LobbyReroll = 0,
    LobbyEpic = 1,
    DebriefingCoins = 2,
    DebriefingBonusUnlock = 3,
    FailSkipLevel = 4,
    IngameSkipLevel = 5,
    ShopGetCoinsTextbox = 6,
    ShopGetCoinsButtonUI = 7,
    IngameHintLevel = 8,
    RefillButton = 9,
    HintPackButton = 10,
    HeartBar = 11,
    AddCoinsPopup = 12,
    RestartChallenge = 13,
    ChestPopupGet3Keys = 14,
    GetHatPopup = 15,
    ChestPopupOpenChest = 16,
    OpenSpecialLevel = 17,
};

class RewardPlaceTo
{
public:
    static constexpr std::array<const char*, 18> Table = {
        "reward_lobby_reroll",           "reward_lobby_epic",           "reward_debriefing_coins",
        "reward_debriefing_bonus_unlock", "reward_fail_skip_level",      "reward_ingame_skip_level",
        "reward_shop_coins_textbox",     "reward_shop_coins_button",    "reward_ingame_hint_level",
        "reward_refill_button",          "reward_hintPack_button",      "reward_heart_bar_button",
        "reward_add_coins_popup",        "reward_restart_challenge",    "reward_chest_popup_get3keys",
        "reward_get_hat_popup",          "reward_chest_popup_open_chest", "reward_open_special_level"};

    static std::string String(int aPlace) { return PlaceText(Table, aPlace); }
    static std::string String(RewardPlace aPlace) { return String(static_cast<int>(aPlace)); }
};
