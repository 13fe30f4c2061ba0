// The player's save record: balances, current level, ink, tabs, tutorial and offer flags, dates.
//
// Storage: one preference key per field, named after the field, except countRateUsShowed, stored under
// "hasRateUs"; firstLaunchDate is never stored (every loaded record holds the moment it was made). Value
// forms (ZilPlayerPrefs.h): int and float as themselves, bool as 1 / 0, enumerations by member name,
// dates as ISO 8601 UTC text (SaveDates.h). A full write sets 37 keys.
//
// Ownership, the rule that keeps progress safe: the record has no cache and no owner. Every change is a
// read-modify-write done in one step on the main thread:
//
//     SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins += 10; });   // load fresh, change, write
//
// or, equivalently, Load() right before the change and Write() right after it, in the same frame. Never
// keep a SaveBox across a wait, a tween, a routine step or a callback: a later Write of an old copy puts
// back every field another writer changed in between.
#pragma once

#include "shell/save/SaveDates.h"
#include "shell/save/SaveEnums.h"

#include <framework/ZilMembers.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class SaveBox
{
public:
    // The largest game index a player can have reached (a level every few seconds for months on end).
    // A stored levelIndex outside 0 .. MaxLevelIndex is corrupt: Load logs it and clamps it, and the
    // boot's first write stores the clamped value.
    static constexpr int32_t MaxLevelIndex = 1'000'000;

    bool enableSounds = true;
    bool enableVibro = true;
    int32_t levelIndex = 0;
    int32_t levelHardIndex = 0;
    int32_t levelEpicIndex = 0;
    int32_t indLastLoadedLevel = 0;
    bool readyForOpen = true;
    int32_t coins = 0;
    int32_t hintButtonUsed = 0;
    int32_t countTutorButtonHintShowed = 0;
    int32_t hearts = 0;
    int32_t heartsPull = 0;
    LevelId levelTab = LevelId::HardLevel;
    ShopId shopTab = ShopId::Wardrobe;
    MainMenuTabId mainMenuTab = MainMenuTabId::Selector;
    int32_t freeHintCount = 2;
    int32_t freeRefillCount = 2;
    int32_t indLocation = 0;
    bool debugMode = false;
    int32_t selectorOpened = 0;
    int32_t idShopTab = 0;
    // Stored under "hasRateUs".
    int32_t countRateUsShowed = 0;
    int32_t sessionsCount = 0;
    int32_t hasSelectorOnStart = 0;
    float currentInkLenght = 0.0f;
    float allInkLenght = 100.0f;
    bool selectorOpenFromButton = false;
    float RefillTimeLeft = 0.0f;
    // Never stored or read back.
    std::chrono::system_clock::time_point firstLaunchDate = std::chrono::system_clock::now();
    // ISO 8601 UTC texts (SaveDates); "" until the boot fills them with SaveDates::MinValueText().
    std::string lastOutInkDate;
    std::string lastHeartLaunchDate;
    int32_t hasOutInkDialog = 0;
    int32_t leadboardPlace = 24;
    int32_t hasGoChallengeTab = 0;
    int32_t hasGoSpecialTab = 0;
    int32_t hasGoShopTab = 0;
    int32_t hasChallengeIconTutor = 0;
    int32_t hasClickOnHardButton = 0;

    // The two date fields read as dates (the earliest date for "" or unreadable text) and written in the
    // one text form.
    SaveDate LastOutInkDate() const { return SaveDates::Parse(lastOutInkDate); }
    void SetLastOutInkDate(SaveDate aDate) { lastOutInkDate = SaveDates::ToText(aDate); }
    SaveDate LastHeartLaunchDate() const { return SaveDates::Parse(lastHeartLaunchDate); }
    void SetLastHeartLaunchDate(SaveDate aDate) { lastHeartLaunchDate = SaveDates::ToText(aDate); }

    template <class TSelf, class TVisitor> static void VisitMembers(TSelf& aSelf, TVisitor& aVisitor)
    {
        aVisitor.Field(PlayerPrefsAttribute{"enableSounds"}, aSelf.enableSounds);
        aVisitor.Field(PlayerPrefsAttribute{"enableVibro"}, aSelf.enableVibro);
        aVisitor.Field(PlayerPrefsAttribute{"levelIndex"}, aSelf.levelIndex);
        aVisitor.Field(PlayerPrefsAttribute{"levelHardIndex"}, aSelf.levelHardIndex);
        aVisitor.Field(PlayerPrefsAttribute{"levelEpicIndex"}, aSelf.levelEpicIndex);
        aVisitor.Field(PlayerPrefsAttribute{"indLastLoadedLevel"}, aSelf.indLastLoadedLevel);
        aVisitor.Field(PlayerPrefsAttribute{"readyForOpen"}, aSelf.readyForOpen);
        aVisitor.Field(PlayerPrefsAttribute{"coins"}, aSelf.coins);
        aVisitor.Field(PlayerPrefsAttribute{"hintButtonUsed"}, aSelf.hintButtonUsed);
        aVisitor.Field(PlayerPrefsAttribute{"countTutorButtonHintShowed"}, aSelf.countTutorButtonHintShowed);
        aVisitor.Field(PlayerPrefsAttribute{"hearts"}, aSelf.hearts);
        aVisitor.Field(PlayerPrefsAttribute{"heartsPull"}, aSelf.heartsPull);
        aVisitor.Field(PlayerPrefsAttribute{"levelTab"}, aSelf.levelTab);
        aVisitor.Field(PlayerPrefsAttribute{"shopTab"}, aSelf.shopTab);
        aVisitor.Field(PlayerPrefsAttribute{"mainMenuTab"}, aSelf.mainMenuTab);
        aVisitor.Field(PlayerPrefsAttribute{"freeHintCount"}, aSelf.freeHintCount);
        aVisitor.Field(PlayerPrefsAttribute{"freeRefillCount"}, aSelf.freeRefillCount);
        aVisitor.Field(PlayerPrefsAttribute{"indLocation"}, aSelf.indLocation);
        aVisitor.Field(PlayerPrefsAttribute{"debugMode"}, aSelf.debugMode);
        aVisitor.Field(PlayerPrefsAttribute{"selectorOpened"}, aSelf.selectorOpened);
        aVisitor.Field(PlayerPrefsAttribute{"idShopTab"}, aSelf.idShopTab);
        aVisitor.Field(PlayerPrefsAttribute{"hasRateUs"}, aSelf.countRateUsShowed);
        aVisitor.Field(PlayerPrefsAttribute{"sessionsCount"}, aSelf.sessionsCount);
        aVisitor.Field(PlayerPrefsAttribute{"hasSelectorOnStart"}, aSelf.hasSelectorOnStart);
        aVisitor.Field(PlayerPrefsAttribute{"currentInkLenght"}, aSelf.currentInkLenght);
        aVisitor.Field(PlayerPrefsAttribute{"allInkLenght"}, aSelf.allInkLenght);
        aVisitor.Field(PlayerPrefsAttribute{"selectorOpenFromButton"}, aSelf.selectorOpenFromButton);
        aVisitor.Field(PlayerPrefsAttribute{"RefillTimeLeft"}, aSelf.RefillTimeLeft);
        aVisitor.Field(PlayerPrefsAttribute{"firstLaunchDate"}, aSelf.firstLaunchDate);
        aVisitor.Field(PlayerPrefsAttribute{"lastOutInkDate"}, aSelf.lastOutInkDate);
        aVisitor.Field(PlayerPrefsAttribute{"lastHeartLaunchDate"}, aSelf.lastHeartLaunchDate);
        aVisitor.Field(PlayerPrefsAttribute{"hasOutInkDialog"}, aSelf.hasOutInkDialog);
        aVisitor.Field(PlayerPrefsAttribute{"leadboardPlace"}, aSelf.leadboardPlace);
        aVisitor.Field(PlayerPrefsAttribute{"hasGoChallengeTab"}, aSelf.hasGoChallengeTab);
        aVisitor.Field(PlayerPrefsAttribute{"hasGoSpecialTab"}, aSelf.hasGoSpecialTab);
        aVisitor.Field(PlayerPrefsAttribute{"hasGoShopTab"}, aSelf.hasGoShopTab);
        aVisitor.Field(PlayerPrefsAttribute{"hasChallengeIconTutor"}, aSelf.hasChallengeIconTutor);
        aVisitor.Field(PlayerPrefsAttribute{"hasClickOnHardButton"}, aSelf.hasClickOnHardButton);
    }
};

// Maps SaveBox to the current preference store (platform::PlayerPrefs). Main thread only.
class SaveBoxLoader
{
public:
    SaveBoxLoader() = delete;

    // A fresh record read from the store: absent keys keep the defaults above. Every call reads again and
    // returns an unshared record.
    static SaveBox Load();
    // Refreshes aSaveBox in place: absent keys keep aSaveBox's current values.
    static SaveBox& Load(SaveBox& aSaveBox);
    // Stores every field (37 keys) and flushes the store at once. False when the flush failed (logged by
    // the store; the values stay pending for its next save).
    static bool Write(const SaveBox& aSaveBox);
    // Load, aChange, Write in one step: the form every read-modify-write should take. Returns Write's
    // result.
    static bool Update(const std::function<void(SaveBox&)>& aChange);
};
