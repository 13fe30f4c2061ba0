// The record steps of the boot, as plain functions the boot sequence (Game) calls. Each loads what it
// changes fresh and writes it in the same call, so no step reverts another writer.
//
// First frame:  GrantDefaultItems (GreenDraw and NoHeadgear owned and selected unless already bought).
// Second phase: PreloadRecords (main levels of the configured list, hard and epic sets); OpenFirstLevel
//               (main level 0 Close -> Open); OpenSpecialLevelsOnce; FillEmptyDates.
// Scene choice: LevelsPassed(n) (levels 0 .. n - 1 Close/Open/Skiped -> Passed and saved, level n Close ->
//               Open); MarkSelectorShownOnStart. The scene choice runs StartDelay seconds after the second
//               phase: it must not write the record the second phase loaded (that copy would put back
//               everything written in between); these helpers load it fresh.
// Main thread only.
#pragma once

#include <set>
#include <string>

class SaveBox;

class BootRecords
{
public:
    BootRecords() = delete;

    // The first-launch balances' keys ("hearts", "coins", ...) that the store does not hold; read on the
    // first frame, before the boot writes the whole record.
    static std::set<std::string> AbsentGrantKeys();
    // Whether the store shows any play: coins, a level reached or passed, an item bought beyond the
    // defaults. A store without a sessionsCount row but with progress is a veteran's store that lost one
    // row, not a first launch.
    static bool HasProgress(const SaveBox& aSaveBox);
    static void GrantDefaultItems();
    static void PreloadRecords();
    static void OpenFirstLevel();
    // With ShowSpecialLevels >= 1, a configuration that has hard levels, and hard level 0 still Lock:
    // ModeSpecialLevels 0 opens every hard level, 2 closes every hard level (other values change none), then
    // hard level 0 and epic level 0 (when the epic set has one) are opened; each record is saved. A
    // configuration without hard levels opens nothing (the hard record 0 would describe no level, and the
    // opening would never run again once levels arrive). True when it ran.
    static bool OpenSpecialLevelsOnce();
    // An empty lastOutInkDate or lastHeartLaunchDate becomes SaveDates::MinValueText(); the caller writes.
    static void FillEmptyDates(SaveBox& aSaveBox);
    // Bounded by the configured list (records past it are not shown anywhere) and written in one
    // transaction; an index past SaveBox::MaxLevelIndex is logged and clamped.
    static void LevelsPassed(int aLastIndLevel);
    // hasSelectorOnStart = 1 on a freshly loaded record, written at once.
    static void MarkSelectorShownOnStart();
};
