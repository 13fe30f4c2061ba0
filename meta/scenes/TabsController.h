// TabsController: the shop scene's bar of tab buttons (every direct child carrying an Image, in child
// order). One tab is selected: it takes ColorSelected, the others ColorDefault. The choice is written to
// SaveBox.idShopTab at once and reported through EventSelected, so the scene reopens on the last tab.
// A stored index the bar does not have (the record outlived a bar with more tabs) is clamped into range.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <vector>

namespace platform
{
class Transform;
}

// Marks a tab button; no behaviour.
class TabButton : public platform::Behaviour
{
};

class TabsController : public platform::Behaviour
{
public:
    platform::Event<int> EventSelected;

    platform::Color ColorDefault = platform::Color(0.24f, 0.27f, 0.52f, 1.0f);
    platform::Color ColorSelected = platform::Color(1.0f, 0.85f, 0.29f, 1.0f);

    // Collects the tabs and selects the stored one (EventSelected follows for it).
    void Activate();
    // Bound to each tab button with its index; repeats everything for the tab already selected.
    void OnButtonClick(int aIdButton);
    void SetLockAllTabs(bool aLock) { _isLockAll = aLock; }
    void SetButtonsColor(const platform::Color& aColor);

    int TabCount() const { return static_cast<int>(_listButtons.size()); }

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    std::vector<platform::Ref<platform::Transform>> _listButtons;
    bool _isLockAll = false;
};
