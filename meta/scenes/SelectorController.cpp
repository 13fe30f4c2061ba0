/*
 * Runs the level map from building its icons to leaving for a level. StartSelectorController
 * passes through the boot scene if needed and otherwise shows the map. SelectorController builds
 * an icon per configured level, places the view, and handles swipes and taps, while
 * SelectorUIController serves the back and settings buttons. _isActive gates both taps and the
 * scroller, and is off during the reveal of a new level, under the settings popup and on leaving.
 * The map and the buttons each keep a _leaving flag, set before the delayed load, so that neither
 * asks twice.
 */
#include "meta/scenes/SelectorController.h"

#include "meta/widgets/SetActive.h"
#include "meta/popups/SettingsControllerCanvas.h"
#include "meta/road/LevelLeave.h"
#include "meta/scenes/IconLevel.h"
#include "meta/scenes/SwipeScroller.h"
#include "meta/widgets/MetaSound.h"
#include "shell/boot/SceneNames.h"
#include "shell/config/GameConfig.h"
#include "shell/presets/GameData.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/sound/ISoundController.h"
#include "shell/sound/SoundManager.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/data/SceneManager.h>
#include <platform/tween/Tween.h>
#include <platform/tween/TweenShortcuts.h>
#include <platform/ui/Graphic.h>
#include <platform/ui/UiSystem.h>

namespace
{
constexpr const char* kSender = "[SelectorController]";
constexpr float kLeaveDelaySeconds = 0.25f;

// The map leaves once, 0.25 s after the choice, for the standard level of aIndex.
void LeaveFor(platform::Component& aHost, const char* aWho, int aIndex)
{
    // Copied into a string because the callback runs later, when the caller's pointer may no
    // longer be valid.
    std::string who(aWho);
    Delay::Second(aHost, kLeaveDelaySeconds, [who, aIndex] { LevelLeave::CoverAndLoad(who.c_str(), aIndex); });
}
} // namespace

// ---------------------------------------------------------------- SelectorController

void SelectorController::Show()
{
    // A second Show on an active map does nothing, so the icons are not rebuilt under the player's
    // finger.
    if (_isActive)
        return;
    _isActive = true;
    // Activate(false) clears _isActive but leaves the subscriptions in place. A Show after that
    // would otherwise add a second pair, and each swipe would be handled twice.
    Unsubscribe();
    if (::SwipeScroller* scroller = SwipeScroller.Get())
    {
        _subSwipe = scroller->EventSwipe.Subscribe(this, [this](float aDelta, float aDist) { OnEventSwipe(aDelta, aDist); });
        _subUp = scroller->EventUp.Subscribe(this, [this] { OnEventUp(); });
    }
    else
        A::Warning("`" + Path() + "` has no scroller; the map does not move", kSender);
    if (::SelectorUIController* ui = SelectorUIController.Get())
        ui->Show();
    // Comes last because it decides when input starts: at once, or after the reveal of a new
    // level.
    CreateLevelIcons();
}

// Stops input and hides the buttons; the icons themselves stay on screen while the map waits to
// leave.
void SelectorController::Hide()
{
    Unsubscribe();
    Activate(false);
    if (::SelectorUIController* ui = SelectorUIController.Get())
        ui->ShowAllAllButtons(false);
}

void SelectorController::OnDestroy()
{
    Unsubscribe();
}

void SelectorController::Unsubscribe()
{
    if (::SwipeScroller* scroller = SwipeScroller.Get())
    {
        scroller->EventSwipe.Unsubscribe(_subSwipe);
        scroller->EventUp.Unsubscribe(_subUp);
    }
    _subSwipe = _subUp = 0;
}

void SelectorController::Activate(bool aIsActive)
{
    // The flag and the scroller change together, so that icons do not accept taps while the map is
    // held still.
    _isActive = aIsActive;
    if (::SwipeScroller* scroller = SwipeScroller.Get())
    {
        if (aIsActive)
            scroller->Activate();
        else
            scroller->Deactivate();
    }
}

// Gives the root height that brings icon aIndex into view. Icon and root scroll together, so their
// difference does not depend on the current scroll. With _rootY 100, the root now at -300 and the
// icon at 500, the icon is 800 above the root and the answer is -700. An index outside the list
// gives the start height.
float SelectorController::ViewYOf(int aIndex) const
{
    if (aIndex < 0 || aIndex >= static_cast<int>(_listIcons.size()))
        return _rootY;
    return _rootY - (_listIcons[static_cast<size_t>(aIndex)]->transform().position().y -
                     (SwipeScroller.Get() ? SwipeScroller.Get()->transform().position().y : 0.0f));
}

void SelectorController::CreateLevelIcons()
{
    IconLevel* prototype = prefabIconLevel.Get();
    ::SwipeScroller* scroller = SwipeScroller.Get();
    const std::vector<std::string>& names = GameConfig::Current().Levels;
    const int count = static_cast<int>(names.size());
    if (prototype == nullptr || count == 0)
    {
        A::Error(prototype == nullptr ? "`" + Path() + "` has no template icon; the map stays empty"
                                      : "The configuration lists no level; the map stays empty",
                 kSender);
        Activate(true);
        return;
    }
    // World positions of canvas objects come from the layout pass, which has not run on the first frame.
    if (platform::UiSystem* ui = platform::UiSystem::Current())
        ui->ForceLayout();
    platform::Transform* root = scroller ? &scroller->transform() : &transform();
    // The start height is read once. On a later build the root may already be scrolled, and
    // reading it again would shift every view position worked out from it.
    if (!_hasRootY)
    {
        _hasRootY = true;
        _rootY = root->position().y;
    }
    const platform::Vector3 p = prototype->transform().position();
    // The marker is expected one step above the template here, and that gap becomes the spacing. A
    // template at y 100 and a marker at 340 give a step of 240, so index 3 lands at 820. Without a
    // marker the step is 0 and the icons share one place.
    const float step = ComingSoon.Get() ? ComingSoon.Get()->position().y - p.y : 0.0f;
    // The template is an object of the map itself, so it is switched off and just its copies show.
    // Each copy is switched on again in the loop.
    prototype->gameObject().SetActive(false);
    const SaveBox box = SaveBoxLoader::Load();

    for (IconLevel* icon : _listIcons)
        platform::Object::Destroy(&icon->gameObject());
    _listIcons.clear();
    // indLastLoadedLevel picks the icon the view starts on, levelIndex the one that may be
    // revealed. They can be the same icon, and either stays null when its index lies outside the
    // list.
    IconLevel* lastPlayed = nullptr;
    IconLevel* opened = nullptr;
    int openedIndex = -1;
    platform::Transform* parent = prototype->transform().parent();
    for (int i = 0; i < count; ++i)
    {
        platform::GameObject* copy = platform::Instantiate(prototype->gameObject(), parent);
        copy->SetName("Level " + std::to_string(i + 1));
        copy->transform().SetLocalScale(prototype->transform().localScale());
        copy->SetActive(true);
        copy->transform().SetPosition({p.x, p.y + static_cast<float>(i) * step, p.z});
        IconLevel* icon = copy->GetComponent<IconLevel>();
        const LevelData& record = LevelDataLoader::LoadLevelByIndex(i);
        // A level record without a scene name falls back to the name in the configuration.
        const std::string name = record.SceneName.empty() ? names[static_cast<size_t>(i)] : record.SceneName;
        const bool current = i == box.indLastLoadedLevel;
        if (current)
            lastPlayed = icon;
        if (i == box.levelIndex)
        {
            opened = icon;
            openedIndex = i;
        }
        // The three flags test one LevelMode, so at most one is true, and any other mode leaves
        // the icon closed. The null sprite keeps the template's picture.
        icon->SetData(i, name, nullptr, record.Stars, record.LevelMode == LevelModeId::Open,
                      record.LevelMode == LevelModeId::Skiped, record.LevelMode == LevelModeId::Passed, current,
                      record.Scores);
        icon->ShowNameLevel(SettingsControllerCanvas::DebugMode);
        _listIcons.push_back(icon);
    }
    // One step beyond the last icon: with 10 levels the marker takes the place that index 10 would
    // have.
    const float comingY = p.y + static_cast<float>(count) * step;
    if (platform::Transform* marker = ComingSoon.Get())
    {
        marker->SetSiblingIndex(_listIcons.back()->transform().GetSiblingIndex() + 1);
        platform::Vector3 at = marker->position();
        at.y = comingY;
        marker->SetPosition(at);
    }
    // Read before the root is moved below, because the icon positions it is compared with belong
    // to this same scroll state.
    const float rootNow = root->position().y;
    // Heights above the root's start: an icon is in view when the root has come down by its height.
    const auto height = [&](float aWorldY) { return aWorldY - rootNow; };
    const float lastHeight = height(_listIcons.back()->transform().position().y);
    // The range runs from the last icon in view to the root's present height. On a first build
    // with the root at 100 and the last icon at 2260, lastHeight is 2160 and the range is -2060 to
    // 100.
    if (scroller)
        scroller->SetClampPosition(_rootY - lastHeight, rootNow);
    platform::Vector3 at = root->position();
    // Starts on the last played icon, or at the start height when there is none.
    at.y = lastPlayed ? _rootY - height(lastPlayed->transform().position().y) : _rootY;
    root->SetPosition(at);
    // The full scroll distance, kept as the divisor for the scroll bar.
    _upPos = lastHeight;

    // A level waiting to be revealed is first put back to closed, whatever its record says, and
    // input is held. OpenNewLevel activates the map when it is done, hence the return before the
    // call at the end.
    if (box.readyForOpen && opened != nullptr)
    {
        Activate(false);
        opened->Close();
        OpenNewLevel(opened, lastPlayed, _rootY - height(p.y + static_cast<float>(openedIndex) * step));
        return;
    }
    // No icon matched in the loop when the saved index is past the end, for example 30 with 30
    // levels. The view then goes to the marker, and the last icon carries the highlight.
    if (box.indLastLoadedLevel >= count)
    {
        at.y = _rootY - height(comingY);
        root->SetPosition(at);
        _listIcons.back()->SetCurrent(true);
    }
    Activate(true);
}

// Waits, glides the root to aViewY, then opens the icon and moves the highlight to it. The icons
// and the root are held as Ref because the callbacks run later, when any of them may be gone, and
// each is looked up again at its use.
void SelectorController::OpenNewLevel(IconLevel* aOpened, IconLevel* aLastPlayed, float aViewY)
{
    platform::Ref<IconLevel> opened(aOpened);
    platform::Ref<IconLevel> lastPlayed(aLastPlayed);
    platform::Transform* root = SwipeScroller.Get() ? &SwipeScroller.Get()->transform() : &transform();
    platform::Ref<platform::Transform> rootRef(root);
    Delay::Second(*this, kOpenDelaySeconds, [this, opened, lastPlayed, rootRef, aViewY] {
        platform::Transform* moved = rootRef.Get();
        // Ends the sequence before the save below, so readyForOpen stays set and the reveal can
        // run on a later build.
        if (moved == nullptr)
            return;
        platform::DoMoveY(*moved, aViewY, kOpenGlideSeconds)
            .SetEase(platform::Ease::InOutFlash)
            .OnComplete([this, opened, lastPlayed, self = platform::Ref<SelectorController>(this)] {
                // Tested before any member is used, since the controller may have been destroyed
                // during the glide.
                if (self.Get() == nullptr)
                    return;
                if (IconLevel* icon = opened.Get())
                    icon->Open();
                MetaSound::Play("OpenLevelIcon");
                // The old highlight goes off before the new one comes on. If both are the same
                // icon, the reverse order would leave it unmarked.
                if (IconLevel* last = lastPlayed.Get())
                    last->SetCurrent(false);
                if (IconLevel* icon = opened.Get())
                    icon->SetCurrent(true);
                // A fresh record: whatever was saved while the map animated stays.
                SaveBoxLoader::Update([](SaveBox& aBox) { aBox.readyForOpen = false; });
                // Input returns only now, so a tap cannot choose a level while the map is still
                // gliding.
                Activate(true);
            });
    });
}

void SelectorController::OnEventSwipe(float /*aDelta*/, float aDistance)
{
    // Stays set until the finger is lifted, so a touch that once passed the limit does not turn
    // back into a tap.
    if (aDistance >= LockMoveDistIconSelect)
        _hasSwipe = true;
    if (platform::Image* bar = UIScrollBar.Get())
    {
        const platform::Transform* root = SwipeScroller.Get() ? &SwipeScroller.Get()->transform() : &transform();
        // The share of the way scrolled: from 100 down to -980 with _upPos 2160 gives 0.5. A
        // distance of 0, as before the icons are placed, gives an empty bar instead of a division
        // by zero.
        bar->SetFillAmount(_upPos != 0.0f ? (_rootY - root->position().y) / _upPos : 0.0f);
    }
}

void SelectorController::OnEventUp()
{
    // Icons report their taps on release as well, so an icon's call has to come before this reset
    // for a drag to be refused.
    _hasSwipe = false;
}

void SelectorController::OnEventIconSelected(IconLevel& aIcon)
{
    // A refused tap has no sound and changes nothing; a closed level is refused here, not in the
    // icon.
    if (!_isActive || _hasSwipe || _leaving || aIcon.LevelIconMode() == LevelIconMode::Close)
        return;
    _leaving = true;
    MetaSound::Play("ButtonTap");
    Hide();
    const int index = aIcon.LevelIndex;
    // The choice is saved before the delayed leave is scheduled, so the record already names the
    // level when the load begins.
    SaveBoxLoader::Update([index](SaveBox& aBox) { aBox.levelIndex = index; });
    LeaveFor(*this, "SelectorController", index);
}

void SelectorController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("SwipeScroller", SwipeScroller);
    aVisitor.Field("prefabIconLevel", prefabIconLevel);
    aVisitor.Field("ComingSoon", ComingSoon);
    aVisitor.Field("LockMoveDistIconSelect", LockMoveDistIconSelect);
    aVisitor.Field("UIScrollBar", UIScrollBar);
    aVisitor.Field("SelectorUIController", SelectorUIController);
}

// ---------------------------------------------------------------- SelectorUIController

void SelectorUIController::Awake()
{
    RegisterMessage("OnBackButton", [this] { OnBackButton(); });
    RegisterMessage("OnSettingsButton", [this] { OnSettingsButton(); });
}

void SelectorUIController::Show()
{
    gameObject().SetActive(true);
    ShowAllAllButtons(true);
}

void SelectorUIController::Hide()
{
    ShowAllAllButtons(false);
}

void SelectorUIController::ShowAllAllButtons(bool aShow)
{
    SetActive(BackButton, aShow);
    SetActive(SettingsButton, aShow);
}

void SelectorUIController::OnBackButton()
{
    if (_leaving)
        return;
    _leaving = true;
    // Back goes to the level the save already names in levelIndex, and writes nothing.
    const int index = SaveBoxLoader::Load().levelIndex;
    ShowAllAllButtons(false);
    // The map keeps its own _leaving flag, so it is made inactive here; otherwise an icon tap
    // during the delay could start a second load.
    if (::SelectorController* map = SelectorController.Get())
        map->Activate(false);
    LeaveFor(*this, "SelectorUIController", index);
}

void SelectorUIController::OnSettingsButton()
{
    SettingsControllerCanvas* settings = UIManager::Current() ? UIManager::Get<SettingsControllerCanvas>() : nullptr;
    if (settings == nullptr)
    {
        A::Warning("SelectorUIController: no settings popup", kSender);
        return;
    }
    // The buttons and the map are stopped only once the popup is known to exist, so a missing
    // popup does not leave the map without input.
    ShowAllAllButtons(false);
    if (::SelectorController* map = SelectorController.Get())
        map->Activate(false);
    // The popup may be closed after this controller is gone. It is hidden in either case, and the
    // buttons and the map come back only if the controller still exists.
    platform::Ref<SelectorUIController> self(this);
    settings->OnClose([settings, self] {
        settings->Hide();
        SelectorUIController* ui = self.Get();
        if (ui == nullptr)
            return;
        ui->ShowAllAllButtons(true);
        if (::SelectorController* map = ui->SelectorController.Get())
            map->Activate(true);
    }).Show();
}

void SelectorUIController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("SelectorController", SelectorController);
    aVisitor.Field("BackButton", BackButton);
    aVisitor.Field("SettingsButton", SettingsButton);
}

// ---------------------------------------------------------------- StartSelectorController

void StartSelectorController::Start()
{
    platform::SceneManager* scenes = platform::SceneManager::Current();
    if (!(scenes && scenes->GetSceneByBuildIndex(0) != nullptr))
    {
        // Opened on its own: through the boot, which comes back here.
        GameData::LastSceneLoaded = scenes ? scenes->GetActiveScene().name() : std::string(SceneNames::Selector);
        GameData::LoadLevelByLastScene = true;
        SaveBoxLoader::Write(SaveBoxLoader::Load());
        if (scenes)
            scenes->LoadScene(0);
        // The map is not built on this pass, since the boot scene has just been asked for in its
        // place.
        return;
    }
    if (UIManager* ui = UIManager::Current())
        ui->HideAll();
    // Both counters start again from zero whenever the map is entered.
    LevelLeave::ResetFailCount();
    GameData::LevelResetCount = 0;
    if (::SelectorController* map = SelectorController.Get())
        map->Show();
    else
        A::Error("StartSelectorController on `" + Path() + "` has no SelectorController", kSender);
    // Runs even if the map controller is missing, and without a music controller the map is simply
    // silent.
    if (IMusicController* music = SoundManager::GetMusicController())
        music->Play("GameMusic");
}

void StartSelectorController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("SelectorController", SelectorController);
}
