// The level map scene "Selector": StartSelectorController starts it, SelectorController builds one icon per
// level of the configured list in a column and plays the one tapped, SelectorUIController runs the back
// and settings buttons.
//
// Placement: the template icon is the first slot, ComingSoon's distance from it the step; the map root
// (SwipeScroller's object) starts at its authored y, and bringing an icon "to the view" moves the root
// down by the icon's height above the root's start. The root may move from (start - the last icon's
// height) up to its start.
// A win leaves SaveBox.readyForOpen set: the map then shows the newly opened icon closed, glides to it and
// opens it. The flag is cleared in a fresh record at the end of that animation, so what was saved while it
// ran stays. Main thread only.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>

#include <vector>

namespace platform
{
class GameObject;
class Image;
class Transform;
} // namespace platform
class IconLevel;
class SelectorUIController;
class SwipeScroller;

class SelectorController : public platform::Behaviour
{
public:
    static constexpr float kOpenDelaySeconds = 0.5f;
    static constexpr float kOpenGlideSeconds = 0.85f;

    platform::Ref<::SwipeScroller> SwipeScroller;
    platform::Ref<IconLevel> prefabIconLevel;
    platform::Ref<platform::Transform> ComingSoon;
    float LockMoveDistIconSelect = 0.5f;
    // Filled to the share of the map scrolled.
    platform::Ref<platform::Image> UIScrollBar;
    platform::Ref<::SelectorUIController> SelectorUIController;

    bool IsActive() const { return _isActive; }
    const std::vector<IconLevel*>& Icons() const { return _listIcons; }
    // The root's y where the icon of aIndex stands in the view.
    float ViewYOf(int aIndex) const;

    void Show();
    void Hide();
    void Activate(bool aIsActive);
    void CreateLevelIcons();
    void OnEventSwipe(float aDelta, float aDistance);
    void OnEventUp();
    void OnEventIconSelected(IconLevel& aIcon);

    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Unsubscribe();
    void OpenNewLevel(IconLevel* aOpened, IconLevel* aLastPlayed, float aViewY);

    bool _isActive = false;
    bool _hasSwipe = false;
    bool _leaving = false;
    std::vector<IconLevel*> _listIcons;
    float _upPos = 0.0f;
    bool _hasRootY = false;
    float _rootY = 0.0f;
    uint64_t _subSwipe = 0, _subUp = 0;
};

class SelectorUIController : public platform::Behaviour
{
public:
    platform::Ref<::SelectorController> SelectorController;
    platform::Ref<platform::GameObject> BackButton;
    platform::Ref<platform::GameObject> SettingsButton;

    void Show();
    void Hide();
    void ShowAllAllButtons(bool aShow);
    void OnBackButton();
    void OnSettingsButton();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool _leaving = false;
};

class StartSelectorController : public platform::Behaviour
{
public:
    platform::Ref<::SelectorController> SelectorController;

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
