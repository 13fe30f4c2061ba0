// InkLenghtPreset: the ink budget per level band, filled from FlintboxConfig.InkLength at boot.
//
// Initialize(entries): each entry is "<level number>-<ink length>" (blanks anywhere are ignored, e.g.
// " 5 - 120 "), both decimal integers; the level number is the 1-based level at which the band begins. An
// entry that is not of that form is skipped with a logged error; the others still count.
// GetIncLengthForLastNeastLevel(numLevel): numLevel is the 1-based game level number; it is mapped into the
// configured list (looping, LevelManager::ConvertGameLevelIndexToRealIndex) and the band of the last entry
// whose level number is at or below it answers. No entry fits, or the list is empty: a logged error and
// the fallback 250. Worked example with the default table and 189 levels looping from 5: levels 1, 7, 32,
// 190 give 200, 120, 140, 120. Main thread only.
#pragma once

#include <platform/data/Preset.h>

#include <string>
#include <vector>

struct InkLenghtItem
{
    float LevelNumber = 0.0f;
    float InkLength = 0.0f;

    void VisitFields(platform::FieldVisitor& aVisitor);
};

class InkLenghtPreset : public platform::Preset
{
public:
    static constexpr float FallbackInkLength = 250.0f;

    std::vector<InkLenghtItem> ListInkLenght;

    void Initialize(const std::vector<std::string>& aData);
    float GetIncLengthForLastNeastLevel(int aNumLevel) const;

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
