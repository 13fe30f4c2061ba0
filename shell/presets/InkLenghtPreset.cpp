/*
 * Parses the ink table from text entries and looks up the band for a level. Initialize replaces
 * the whole table and keeps the entries in the order given, without sorting, and the lookup relies
 * on that order. Level numbers are stored as floats, so the lookup converts its own number before
 * comparing.
 */
#include "shell/presets/InkLenghtPreset.h"

#include "shell/levels/LevelManager.h"

#include <framework/A.h>
#include <framework/ZilValueText.h>
#include <platform/data/FieldVisitor.h>

namespace
{
constexpr const char* kSender = "[InkLenghtPreset]";
}

void InkLenghtItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("LevelNumber", LevelNumber);
    aVisitor.Field("InkLength", InkLength);
}

void InkLenghtPreset::Initialize(const std::vector<std::string>& aData)
{
    ListInkLenght.clear();
    for (const std::string& entry : aData)
    {
        std::string compact;
        for (char c : entry)
        {
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            {
                compact += c;
            }
        }
        // The search starts at index 1, so a dash in first place is not taken as the separator.
        // "5-120" splits into "5" and "120"; an entry that is blank throughout finds no dash and
        // is skipped.
        const std::size_t minus = compact.find('-', 1);
        const auto level = minus == std::string::npos ? std::nullopt : ZilValueText::ParseInt(compact.substr(0, minus));
        const auto ink = minus == std::string::npos ? std::nullopt : ZilValueText::ParseInt(compact.substr(minus + 1));
        if (!level || !ink)
        {
            A::Error("InkLenghtPreset: entry `" + entry + "` is not <level>-<ink>; skipped.", kSender);
            continue;
        }
        ListInkLenght.push_back({static_cast<float>(*level), static_cast<float>(*ink)});
    }
}

float InkLenghtPreset::GetIncLengthForLastNeastLevel(int aNumLevel) const
{
    // The conversion works on zero-based indices, hence the minus one going in and the plus one
    // coming out.
    const int real = LevelManager::ConvertGameLevelIndexToRealIndex(aNumLevel - 1) + 1;
    if (ListInkLenght.empty())
    {
        A::Error("InkLenghtPreset numLevel=" + std::to_string(real) + " ListInkLenght.Count == 0 !!!", kSender);
        return FallbackInkLength;
    }
    // Scanning from the back finds the highest band only if entries ascend. With 1-200 then
    // 30-140, level 32 gives 140; in reverse order it would give 200.
    for (auto it = ListInkLenght.rbegin(); it != ListInkLenght.rend(); ++it)
    {
        if (it->LevelNumber <= static_cast<float>(real))
        {
            return it->InkLength;
        }
    }
    A::Error("InkLenghtPreset numLevel=" + std::to_string(real) + " Данных не найдено!", kSender);
    return FallbackInkLength;
}

void InkLenghtPreset::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ListInkLenght", ListInkLenght);
}
