/*
 * Draws one level icon by switching on the content block that matches the level's mode, and
 * reports taps through a static event shared by all icons. Show also stops a running pulse, so
 * PinPongAnimation has to be called after Show, not before it.
 */
#include "meta/hub/IconStandartLevel.h"

#include "meta/widgets/MetaSound.h"

#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/TweenShortcuts.h>

#include <string>

platform::Event<IconStandartLevel*> IconStandartLevel::EventSelected;

namespace
{
// A new mode needs a row here for the field visitor to know it by name.
const platform::EnumEntry<StandartLevelIconModeId> kModeNames[] = {
    {"Close", StandartLevelIconModeId::Close},
    {"Current", StandartLevelIconModeId::Current},
    {"Passed", StandartLevelIconModeId::Passed},
};
} // namespace

void IconStandartLevel::IconStandartLevelItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("Mode", Mode, kModeNames);
    aVisitor.Field("Icon", Icon);
    aVisitor.Field("TextNumber", TextNumber);
    aVisitor.Field("Road", Road);
}

void IconStandartLevel::Awake()
{
    RegisterMessage("OnClick", [this] { OnClick(); });
}

void IconStandartLevel::Show(int aNumLevel, StandartLevelIconModeId aMode)
{
    gameObject().SetActive(true);
    // All pictures go off first, so an icon reused for another mode does not keep the old one.
    HideAllContent();
    _modeId = aMode;
    for (IconStandartLevelItem& item : ListIconLevelStandartItem)
    {
        if (item.Mode != aMode)
            continue;
        if (platform::GameObject* icon = item.Icon.Get())
            icon->SetActive(true);
        if (platform::Text* text = item.TextNumber.Get())
            text->SetText(std::to_string(aNumLevel));
        if (platform::GameObject* road = item.Road.Get())
            road->SetActive(aNumLevel > 1);
        // Only the first block of a mode is used; a later duplicate stays hidden.
        break;
    }
    platform::Tweens::Kill(&transform());
}

void IconStandartLevel::Hide()
{
    gameObject().SetActive(false);
}

void IconStandartLevel::HideAllContent()
{
    for (IconStandartLevelItem& item : ListIconLevelStandartItem)
        if (platform::GameObject* icon = item.Icon.Get())
            icon->SetActive(false);
}

void IconStandartLevel::PinPongAnimation()
{
    platform::Tweens::Kill(&transform());
    // Swings between the current scale and 1.05, half a second each way, until Show or another
    // call here kills it.
    platform::DoScale(transform(), 1.05f, 0.5f).SetLoops(-1, platform::LoopType::Yoyo).SetUpdate(true);
}

void IconStandartLevel::OnClick()
{
    MetaSound::Play("ButtonTap");
    // One subscription hears every icon, and the pointer tells the listener which one was tapped.
    EventSelected.Raise(this);
}

void IconStandartLevel::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ListIconLevelStandartItem", ListIconLevelStandartItem);
}
