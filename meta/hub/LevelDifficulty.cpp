/*
 * Shows a level's number and difficulty in a badge that appears and disappears through the alpha
 * of its CanvasGroup. Show sets texts and pictures first; then Show and Hide both go through
 * FadeTo, which replaces a running fade. Hide lowers only the alpha and leaves the badge's object
 * active.
 */
#include "meta/hub/LevelDifficulty.h"

#include <platform/data/FieldVisitor.h>
#include <platform/tween/Tween.h>
#include <platform/ui/UiTweens.h>

#include <string>

namespace
{
const platform::EnumEntry<DifficultyName> kDifficultyNames[] = {
    {"EASY", DifficultyName::EASY},
    {"MEDIUM", DifficultyName::MEDIUM},
    {"HARD", DifficultyName::HARD},
};
} // namespace

// A value outside the enum also reads as EASY. The results are string literals, so a caller may
// keep the pointer and must not free it.
const char* DifficultyText(DifficultyName aName)
{
    switch (aName)
    {
    case DifficultyName::MEDIUM:
        return "MEDIUM";
    case DifficultyName::HARD:
        return "HARD";
    default:
        return "EASY";
    }
}

void DifficultySetting::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("Difficulty", Difficulty, kDifficultyNames);
}

void LevelDifficulty::LevelDifficultyItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("Image", Image);
    aVisitor.Field("Difficulty", Difficulty, kDifficultyNames);
}

// Leaves the badge invisible with no fade running. A repeated call reuses the CanvasGroup already
// on the object.
void LevelDifficulty::Initialize()
{
    _canvasGroup = gameObject().GetComponent<platform::CanvasGroup>();
    if (_canvasGroup.Get() == nullptr)
        _canvasGroup = gameObject().AddComponent<platform::CanvasGroup>();
    platform::Tweens::Kill(_canvasGroup.Get());
    _canvasGroup->alpha = 0.0f;
}

void LevelDifficulty::Show(DifficultyName aDifficulty, int aNumLevel)
{
    if (platform::Text* text = TextNumLevel.Get())
        text->SetText("LEVEL " + std::to_string(aNumLevel));
    // The loop has no break, because pictures left on by an earlier Show must go off too. The name
    // changes only if the list has an entry for this difficulty; otherwise the old text stays.
    for (LevelDifficultyItem& item : DifficultyItemsList)
    {
        const bool match = item.Difficulty == aDifficulty;
        if (platform::GameObject* image = item.Image.Get())
            image->SetActive(match);
        if (match)
            if (platform::Text* name = TextNameDifficulty.Get())
                name->SetText(DifficultyText(aDifficulty));
    }
    FadeTo(1.0f);
}

void LevelDifficulty::Hide()
{
    FadeTo(0.0f);
}

void LevelDifficulty::FadeTo(float aAlpha)
{
    // Lets Show and Hide work even if nobody has called Initialize; the fade then starts from
    // alpha 0.
    if (_canvasGroup.Get() == nullptr)
        Initialize();
    platform::CanvasGroup* group = _canvasGroup.Get();
    platform::Tweens::Kill(group);
    // Delay is the length of the fade, not a wait before it.
    platform::DoFade(*group, aAlpha, Delay).SetUpdate(true);
}

float LevelDifficulty::Alpha() const
{
    platform::CanvasGroup* group = _canvasGroup.Get();
    return group ? group->alpha : 0.0f;
}

void LevelDifficulty::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("DifficultyItemsList", DifficultyItemsList);
    aVisitor.Field("TextNumLevel", TextNumLevel);
    aVisitor.Field("TextNameDifficulty", TextNameDifficulty);
    aVisitor.Field("Delay", Delay);
}
