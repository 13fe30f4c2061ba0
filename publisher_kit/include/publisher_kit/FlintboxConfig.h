// The remote configuration records.
//
// Every field's JSON key is its own name, spelled as written here. A document is mapped onto a freshly
// constructed record (see RemoteConfigMapper.h): keys present set fields, absent keys keep the
// constructor defaults below, unknown keys are ignored. Game code reads these records field by field
// and never writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Which extra set a challenge level belongs to; written in JSON as its integer.
enum class LevelId : int32_t
{
    HardLevel = 0,
    EpicLevel = 1,
};

// One extra level as the configuration lists it in HardLevels and EpicLevels.
// The default constructor sets nothing beyond value-initialisation; the level lookup overwrites
// LevelId and index with the set and position where it found the element.
struct ChallengeLevelData
{
    std::string name;
    int32_t index = 0;
    int32_t price = 0;
    int32_t reward = 0;
    int32_t reachLevel = 0;
    int32_t inkLength = 0;
    ::LevelId LevelId = ::LevelId::HardLevel;
};

class FlintboxConfig
{
public:
    FlintboxConfig();
    virtual ~FlintboxConfig() = default;

    std::vector<std::string> Levels;
    int32_t ShowMenu = 0;
    int32_t ShowBossProgress = 0;
    int32_t ShowRoller = 0;
    int32_t StepRoller = 0;
    int32_t ShowWater = 0;
    std::string PrefSound;
    int32_t ShowEmoji = 1;
    int32_t WinText = 1;
    int32_t MaxFrailty = 1;
    int32_t ShowSelector = 0;
    int32_t SelectorOnStart = 0;
    int32_t SelectorOnEveryLevel = 0;
    int32_t MinLoopLevel = 5;
    float PlayMusic = 0.0f;
    int32_t RateLevelNumber = 2;
    float StartDelay = 3.0f;
    int32_t CountFailsShowHint = 15;
    float NextLevelDelay = 20.0f;
    int32_t FirstLevelNumber = 0;
    int32_t FreeHintCount = 2;
    int32_t ShowDiff = 0;
    int32_t ShowAdinmoInLevel = 0;
    int32_t ShowAdinmoInWin = 0;
    int32_t WinBackground = 0;
    int32_t ShowShopButton = 0;
    int32_t ShowChestPopup = 0;
    int32_t IntervalChestPopup = 0;
    int32_t AdGet3Keys = 0;
    int32_t ShowPaidInk = 0;
    std::vector<std::string> InkLength;
    int32_t RefillInkDelay = 600;
    int32_t FreeRefillCount = 2;
    int32_t OptimizedLevels = 0;
    int32_t ShowHintPopup = 1;
    int32_t ShowChallenge = 0;
    int32_t AddHeartDelay = 1200;
    std::string DefaultReward = "13-15";
    int32_t ShowChallengeTutor = 0;
    int32_t StartChallengePopup = 0;
    std::vector<ChallengeLevelData> HardLevels;
    std::vector<ChallengeLevelData> EpicLevels;
    int32_t ShowSpecialLevels = 2;
    int32_t ModeSpecialLevels = 0;
    int32_t ShowCrossPromo = 1;
    int32_t CrossInterval = 1;
    int32_t CrossMode = 0;

    // Read-only accessors, one per field.
    const std::vector<std::string>& GetLevels() const { return Levels; }
    int32_t GetShowMenu() const { return ShowMenu; }
    int32_t GetShowBossProgress() const { return ShowBossProgress; }
    int32_t GetShowRoller() const { return ShowRoller; }
    int32_t GetStepRoller() const { return StepRoller; }
    int32_t GetShowWater() const { return ShowWater; }
    const std::string& GetPrefSound() const { return PrefSound; }
    int32_t GetShowEmoji() const { return ShowEmoji; }
    int32_t GetWinText() const { return WinText; }
    int32_t GetMaxFrailty() const { return MaxFrailty; }
    int32_t GetShowSelector() const { return ShowSelector; }
    int32_t GetSelectorOnStart() const { return SelectorOnStart; }
    int32_t GetSelectorOnEveryLevel() const { return SelectorOnEveryLevel; }
    int32_t GetMinLoopLevel() const { return MinLoopLevel; }
    float GetPlayMusic() const { return PlayMusic; }
    int32_t GetRateLevelNumber() const { return RateLevelNumber; }
    float GetStartDelay() const { return StartDelay; }
    int32_t GetCountFailsShowHint() const { return CountFailsShowHint; }
    float GetNextLevelDelay() const { return NextLevelDelay; }
    int32_t GetFirstLevelNumber() const { return FirstLevelNumber; }
    int32_t GetFreeHintCount() const { return FreeHintCount; }
    int32_t GetShowDiff() const { return ShowDiff; }
    int32_t GetShowAdinmoInLevel() const { return ShowAdinmoInLevel; }
    int32_t GetShowAdinmoInWin() const { return ShowAdinmoInWin; }
    int32_t GetWinBackground() const { return WinBackground; }
    int32_t GetShowShopButton() const { return ShowShopButton; }
    int32_t GetShowChestPopup() const { return ShowChestPopup; }
    int32_t GetIntervalChestPopup() const { return IntervalChestPopup; }
    int32_t GetAdGet3Keys() const { return AdGet3Keys; }
    int32_t GetShowPaidInk() const { return ShowPaidInk; }
    const std::vector<std::string>& GetInkLength() const { return InkLength; }
    int32_t GetRefillInkDelay() const { return RefillInkDelay; }
    int32_t GetFreeRefillCount() const { return FreeRefillCount; }
    int32_t GetOptimizedLevels() const { return OptimizedLevels; }
    int32_t GetShowHintPopup() const { return ShowHintPopup; }
    int32_t GetShowChallenge() const { return ShowChallenge; }
    int32_t GetAddHeartDelay() const { return AddHeartDelay; }
    const std::string& GetDefaultReward() const { return DefaultReward; }
    int32_t GetShowChallengeTutor() const { return ShowChallengeTutor; }
    int32_t GetStartChallengePopup() const { return StartChallengePopup; }
    const std::vector<ChallengeLevelData>& GetHardLevels() const { return HardLevels; }
    const std::vector<ChallengeLevelData>& GetEpicLevels() const { return EpicLevels; }
    int32_t GetShowSpecialLevels() const { return ShowSpecialLevels; }
    int32_t GetModeSpecialLevels() const { return ModeSpecialLevels; }
    int32_t GetShowCrossPromo() const { return ShowCrossPromo; }
    int32_t GetCrossInterval() const { return CrossInterval; }
    int32_t GetCrossMode() const { return CrossMode; }
};

struct AdSlots
{
    bool bannerEnabled = true;
    bool interEnabled = true;
    bool rewardEnabled = true;
    bool amazonVideoInterstitialEnabled = false;
};

// Interstitial cooldowns, in seconds.
struct AdConfig
{
    int32_t skipAfterAppStart = 30;
    int32_t skipAfterAnyInterstitial = 35;
    int32_t skipAfterAnyRewarded = 45;
    ::AdSlots adSlots;
};

struct CpaEvent
{
    std::string type;
    int32_t value = 0;
    std::string eventKey;
};

struct SessionTracking
{
    int32_t minimalGapBetweenSessions = 120;
};

struct AnrWatchdogConfig
{
    bool enabled = false;
    int32_t timeout = 9999;
};

struct CmpConfig
{
    bool enabled = true;
    bool enabledForEmptyIdfa = true;
};

class RemoteGameConfig : public FlintboxConfig
{
public:
    ::AdConfig adConfig;
    std::vector<CpaEvent> cpaEvents;
    ::SessionTracking sessionTracking;
    ::AnrWatchdogConfig anrWatchdog;
    ::CmpConfig cmp;
};

namespace TolvarenSpace
{
// One localised text: its key and one text per language code.
struct LocalizationData
{
    std::string code;
    std::string ar, de, en, fr, hi, it, jp, ko, pt, ru, sp, tr, zh;
};
} // namespace TolvarenSpace

// The whole remote configuration document.
struct TolvarenRemoteJSONConfig
{
    RemoteGameConfig game_config;
    bool debug = false;
    bool mediation_debugger = false;
    std::vector<TolvarenSpace::LocalizationData> localization;
    std::string version;
};

// The publisher game id of the kit's settings for the current platform.
struct TolvarenConfig
{
    static std::string gameId();
};
