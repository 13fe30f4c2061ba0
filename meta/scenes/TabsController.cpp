/*
 * Keeps one tab of a button bar selected and remembers which. Activate rebuilds the button list
 * and replays the stored choice through OnButtonClick, the same path a click message takes, so
 * colouring, saving and the event happen in one place. Activate has to run before clicks can
 * succeed, since until then the list is empty and every index is rejected.
 */
#include "meta/scenes/TabsController.h"

#include "shell/save/SaveBox.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/ui/Graphic.h>

#include <algorithm>
#include <string>

namespace
{
constexpr const char* kSender = "[TabsController]";
}

void TabsController::Awake()
{
    RegisterMessage("OnButtonClick", [this](const platform::MessageArg& aArg) {
        if (const int* index = std::get_if<int>(&aArg))
            OnButtonClick(*index);
        else
            A::Error("OnButtonClick on `" + Path() + "` needs the tab's index as its argument", kSender);
    });
}

void TabsController::Activate()
{
    // Clearing first keeps a repeated Activate from listing buttons twice. An index counts only
    // children with an Image: for Image, Text, Image the tabs are 0 and 1.
    _listButtons.clear();
    for (platform::Transform* child : transform().children())
        if (child->gameObject().GetComponent<platform::Image>() != nullptr)
            _listButtons.emplace_back(child);
    SetButtonsColor(ColorDefault);
    // Has to be cleared before the OnButtonClick below, which returns at once while the lock is
    // set.
    _isLockAll = false;
    // With no buttons the upper bound of the clamp below would be -1, which std::clamp does not
    // allow.
    if (_listButtons.empty())
    {
        A::Error("`" + Path() + "` has no tab buttons; no tab is selected", kSender);
        return;
    }
    const int stored = SaveBoxLoader::Load().idShopTab;
    // With three tabs a stored 5 becomes 2, and OnButtonClick then writes that 2 back to the save.
    const int tab = std::clamp(stored, 0, TabCount() - 1);
    if (tab != stored)
        A::Warning("The stored shop tab " + std::to_string(stored) + " is not on the bar; tab " +
                       std::to_string(tab) + " opens",
                   kSender);
    OnButtonClick(tab);
}

void TabsController::OnButtonClick(int aIdButton)
{
    if (_isLockAll)
        return;
    if (aIdButton < 0 || aIdButton >= TabCount())
    {
        A::Error("`" + Path() + "` has no tab " + std::to_string(aIdButton), kSender);
        return;
    }
    // Resetting the whole bar first means the previously selected tab need not be tracked.
    SetButtonsColor(ColorDefault);
    if (platform::Transform* button = _listButtons[static_cast<size_t>(aIdButton)].Get())
        if (platform::Image* image = button->gameObject().GetComponent<platform::Image>())
            image->color = ColorSelected;
    // The choice is stored before the event is raised, so the save update does not wait for the
    // listeners.
    SaveBoxLoader::Update([aIdButton](SaveBox& aBox) { aBox.idShopTab = aIdButton; });
    EventSelected.Raise(aIdButton);
}

// Buttons that no longer exist are skipped but keep their slot in the list, so the indices of the
// others do not shift.
void TabsController::SetButtonsColor(const platform::Color& aColor)
{
    for (const platform::Ref<platform::Transform>& ref : _listButtons)
        if (platform::Transform* button = ref.Get())
            if (platform::Image* image = button->gameObject().GetComponent<platform::Image>())
                image->color = aColor;
}

void TabsController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ColorDefault", ColorDefault);
    aVisitor.Field("ColorSelected", ColorSelected);
}
