/*
 * Shows a line count with its matching label and flashes it, and decides from the save record
 * whether a text mark is visible. The two components share no state.
 */
#include "gameplay/hud/LinesCount.h"

#include "shell/save/SaveBox.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/Tween.h>
#include <platform/tween/TweenShortcuts.h>

#include <string>

void LinesCount::Show(int aCount)
{
    gameObject().SetActive(true);
    if (platform::Text* text = TextLinesCount.Get())
        text->SetText(std::to_string(aCount));
    if (platform::Text* text = TextLines.Get())
        text->SetText(aCount > 1 ? "LINES" : "LINE");
}

void LinesCount::Hide()
{
    gameObject().SetActive(false);
}

void LinesCount::PlayFlashAnim()
{
    ++_flashes;
    platform::Transform& t = gameObject().transform();
    platform::Tweens::Kill(&t);
    // A flash cut short leaves the scale between 1 and 1.25, so each one restarts from 1. The four
    // yoyo loops go up, down, up, down and end back at 1 after 0.8 s.
    t.SetLocalScale({1, 1, 1});
    platform::DoScale(t, 1.25f, 0.2f).SetLoops(4, platform::LoopType::Yoyo).SetUpdate(true);
}

void LinesCount::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("TextLinesCount", TextLinesCount);
    aVisitor.Field("TextLines", TextLines);
}

void MarkerButtonSelector::OnEnable()
{
    const SaveBox box = SaveBoxLoader::Load();
    // An index of 5 is the first to qualify.
    if (platform::Text* text = Text.Get())
        text->SetEnabled(box.indLastLoadedLevel > 4 && !box.selectorOpenFromButton);
}

void MarkerButtonSelector::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("Text", Text);
}
