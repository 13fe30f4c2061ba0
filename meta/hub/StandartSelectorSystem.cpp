/*
 * Lays out the road of level icons around one level index and handles the tab's play and settings
 * clicks. Show reads the index from the save and hands it to ShowAt, which numbers the icons by
 * sibling order and arms _active. OnClickButtonPlay spends that flag and raises
 * EvenPlayButtonClicked; starting the level is left to the subscriber.
 */
#include "meta/hub/StandartSelectorSystem.h"

#include "meta/popups/SettingsControllerCanvas.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/TweenShortcuts.h>


namespace
{
// The eases a show effect is written with in the views.
const platform::EnumEntry<platform::Ease> kEaseNames[] = {
    {"Linear", platform::Ease::Linear},       {"OutQuad", platform::Ease::OutQuad},
    {"OutCubic", platform::Ease::OutCubic},   {"OutBack", platform::Ease::OutBack},
    {"OutElastic", platform::Ease::OutElastic}, {"OutBounce", platform::Ease::OutBounce},
    {"InOutSine", platform::Ease::InOutSine},
};
} // namespace

void StandartSelectorSystem::Awake()
{
    RegisterMessage("OnClickButtonPlay", [this] { OnClickButtonPlay(); });
    RegisterMessage("OnClickSettingButton", [this] { OnClickSettingButton(); });
}

void StandartSelectorSystem::Show()
{
    ShowAt(SaveBoxLoader::Load().levelIndex);
}

void StandartSelectorSystem::ShowAt(int aLevelIndex)
{
    gameObject().SetActive(true);
    _active = true;
    const int n = aLevelIndex;
    platform::RectTransform* parent = IconsParent.Get();
    IconStandartLevel* current = CurrentIcon.Get();
    if (parent != nullptr && current != nullptr)
    {
        // Numbers run outward from CurrentIcon. With aLevelIndex 2 and CurrentIcon at sibling 3,
        // siblings 2, 1, 0 show 4, 5, 6, CurrentIcon shows 3, siblings 4 and 5 show 2 and 1,
        // sibling 6 is the empty slot and sibling 7 is hidden. Reordering the children renumbers
        // the road.
        const auto& children = parent->transform().children();
        const int c = current->transform().GetSiblingIndex();
        for (int i = c - 1, number = n + 2; i >= 0; --i, ++number)
            if (auto* icon = children[static_cast<size_t>(i)]->gameObject().GetComponent<IconStandartLevel>())
                icon->Show(number, StandartLevelIconModeId::Close);
        for (int i = c + 1, k = n; i < static_cast<int>(children.size()); ++i, --k)
        {
            // A child without an IconStandartLevel is skipped but still uses up its number, since
            // k steps with the sibling index.
            auto* icon = children[static_cast<size_t>(i)]->gameObject().GetComponent<IconStandartLevel>();
            if (icon == nullptr)
                continue;
            if (k > 0)
                icon->Show(k, StandartLevelIconModeId::Passed);
            else if (k == 0)
            {
                icon->gameObject().SetActive(true);
                icon->HideAllContent();
            }
            else
                icon->Hide();
        }
        current->Show(n + 1, StandartLevelIconModeId::Current);
        parent->anchoredPosition = n == 0 ? platform::Vector2(0.0f, -90.0f) : platform::Vector2(0.0f, 0.0f);
    }
    if (platform::Transform* scroll = ScrollRect.Get())
    {
        // A tween left from an earlier show is killed first, or both would write the scale.
        // DelayEffect is the length of the scale-up, not a wait before it.
        platform::Tweens::Kill(scroll);
        scroll->SetLocalScale(StartScaleEffect);
        platform::DoScale(*scroll, 1.0f, DelayEffect).SetEase(EaseScaleEffect).SetUpdate(true);
    }
}

void StandartSelectorSystem::OnClickButtonPlay()
{
    if (!_active)
        return;
    // Cleared before the event, so a second click is dropped, while a handler that calls ShowAt
    // leaves the button armed again.
    _active = false;
    EvenPlayButtonClicked.Raise();
}

void StandartSelectorSystem::OnClickSettingButton()
{
    if (SettingsControllerCanvas* settings = UIManager::Current() ? UIManager::Get<SettingsControllerCanvas>() : nullptr)
        settings->OnClose({}).Show();
    else
        A::Warning("StandartSelectorSystem: no settings popup in this build");
}

void StandartSelectorSystem::Hide()
{
    _active = false;
    gameObject().SetActive(false);
}

void StandartSelectorSystem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("IconsParent", IconsParent);
    aVisitor.Field("CurrentIcon", CurrentIcon);
    aVisitor.Field("ScrollRect", ScrollRect);
    aVisitor.Field("EaseScaleEffect", EaseScaleEffect, kEaseNames);
    aVisitor.Field("StartScaleEffect", StartScaleEffect);
    aVisitor.Field("DelayEffect", DelayEffect);
}
