// The level map: icons follow the level records, the current icon pulses, the scroller's bounds and glide,
// a drag past the guard cancelling the tap, and the opening animation after a win, whose flag is cleared
// without reverting what was saved while it ran.
#include "tests/support/GameStatics.h"
#include "../support/MetaFixture.h"

#include "meta/hub/LevelStars.h"
#include "meta/scenes/IconLevel.h"
#include "meta/scenes/SelectorController.h"
#include "meta/scenes/SwipeScroller.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "tests/support/FakeDataService.h"

#include <platform/core/Transform.h>
#include <platform/input/Input.h>
#include <platform/input/InputEvent.h>
#include <platform/input/Screen.h>

using namespace metatest;
using platform::GameObject;

namespace
{

// Builds the level map from bare objects and drives it through saved records, queued pointer
// events and passing frames. A test writes its records and save box first, because Build ends in
// Show, which lays out the icons and picks the current one from them. The map moves by moving its
// root, so checks on the root's height tell which icon has been brought to the starting place. The
// screen size and the input state are process-wide, so SetUp stores or resets them and TearDown
// puts them back.
class SelectorTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        ReadRecordsAgain();
        Content();
        platform::Input::State().Reset();
        platform::Input::Install(*engine);
        _width = platform::Screen::width();
        _height = platform::Screen::height();
        // A height of 1000 makes the drags easy to read: 300 pixels are 0.3 of the screen and move
        // the root by 0.3.
        platform::Screen::SetSize(500, 1000);
        data->config.Levels = {"L_1", "L_2", "L_3", "L_4", "L_5"};
        Flintbox::Services services;
        services.ads = ads;
        services.data = data;
        Flintbox::MarkInitialized(std::move(services));
    }
    void TearDown() override
    {
        platform::Screen::SetSize(_width, _height);
        platform::Input::State().Reset();
        ReadRecordsAgain();
        MetaTest::TearDown();
    }

    static GameObject* Part(GameObject& aIcon, const char* aName)
    {
        return GameObject::Create(aName, &aIcon.transform());
    }

    // A map on plain transforms: the first icon at y 0, icons 2 apart upwards (ComingSoon at y 2).
    void Build()
    {
        GameObject* rootObject = GameObject::Create("Map");
        root = &rootObject->transform();
        scroller = rootObject->AddComponent<SwipeScroller>();
        map = rootObject->AddComponent<SelectorController>();
        GameObject* icon = GameObject::Create("Icon", root);
        auto* prototype = icon->AddComponent<IconLevel>();
        prototype->CloseObj = Part(*icon, "Lock");
        prototype->PassedObj = Part(*icon, "Passed");
        prototype->SkipedObj = Part(*icon, "Skiped");
        prototype->SelectedObj = Part(*icon, "Selected");
        prototype->NumLevel = Part(*icon, "Number")->AddComponent<platform::Text>();
        prototype->LevelStars = Part(*icon, "Stars")->AddComponent<LevelStars>();
        GameObject* coming = GameObject::Create("ComingSoon", root);
        coming->transform().SetPosition({0.0f, 2.0f, 0.0f});
        map->SwipeScroller = scroller;
        map->prefabIconLevel = prototype;
        map->ComingSoon = &coming->transform();
        // Comes last because Show needs the prototype, the marker and the scroller in place. The
        // distance from the prototype to the marker, 2 here, becomes the step between icons, and
        // the marker itself moves on above the last icon.
        map->Show();
    }

    void Record(int aIndex, LevelModeId aMode)
    {
        LevelData& record = LevelDataLoader::LoadLevelByIndex(aIndex);
        record.LevelMode = aMode;
        LevelDataLoader::SaveLevel(record);
    }

    // Queues one event and runs one frame, so each call is seen by the scroller's poll on its own.
    // The x stays fixed, since only the vertical way matters here.
    void Pointer(platform::InputEvent::Type aType, float aY)
    {
        platform::InputEvent e;
        e.type = aType;
        e.position = {250.0f, aY};
        platform::Input::State().Queue(e);
        Frames(1);
    }

    IconLevel& Icon(int aIndex) { return *map->Icons().at(static_cast<size_t>(aIndex)); }
    // An empty reference counts as switched off, the same as an inactive part.
    static bool On(const platform::Ref<GameObject>& aPart) { return aPart.Get() && aPart.Get()->activeSelf(); }

    std::shared_ptr<FakeDataService> data = std::make_shared<FakeDataService>();
    platform::Transform* root = nullptr;
    SwipeScroller* scroller = nullptr;
    SelectorController* map = nullptr;

private:
    int _width = 0;
    int _height = 0;
};

TEST_F(SelectorTest, IconsShowTheModeOfTheirRecordAndTheLastPlayedIsCurrent)
{
    Record(0, LevelModeId::Passed);
    Record(1, LevelModeId::Skiped);
    // Indexes 3 and 4 get no record on purpose; the table expects such levels to show as closed.
    Record(2, LevelModeId::Open);
    SaveBoxLoader::Update([](SaveBox& aBox) {
        aBox.levelIndex = 2;
        aBox.indLastLoadedLevel = 2;
        // With the flag off Show skips the opening animation, so the final state can be checked
        // without running a frame.
        aBox.readyForOpen = false;
    });
    Build();
    ASSERT_EQ(map->Icons().size(), 5u);
    struct Expect
    {
        LevelIconMode mode;
        bool close, passed, stars, number, skiped;
    };
    const Expect table[] = {{LevelIconMode::Passed, false, true, true, true, false},
                            {LevelIconMode::Skiped, false, false, true, true, true},
                            {LevelIconMode::Open, false, false, false, true, false},
                            {LevelIconMode::Close, true, false, false, false, false},
                            {LevelIconMode::Close, true, false, false, false, false}};
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const IconLevel& icon = Icon(i);
        const Expect& e = table[i];
        EXPECT_EQ(icon.LevelIconMode(), e.mode);
        EXPECT_EQ(On(icon.CloseObj), e.close);
        EXPECT_EQ(On(icon.PassedObj), e.passed);
        EXPECT_EQ(icon.LevelStars->gameObject().activeSelf(), e.stars);
        EXPECT_EQ(icon.NumLevel->gameObject().activeSelf(), e.number);
        EXPECT_EQ(On(icon.SkipedObj), e.skiped);
        EXPECT_EQ(icon.Current(), i == 2);
        EXPECT_EQ(icon.Pulsing(), i == 2);
        // Icon i stands 2 * i above the root wherever the root is. With the root at -4, the icon
        // of index 2 is at 0 and that of index 3 at 2.
        EXPECT_FLOAT_EQ(icon.transform().position().y, 2.0f * static_cast<float>(i) + root->position().y);
        EXPECT_EQ(icon.LevelName, "L_" + std::to_string(i + 1));
    }
    // The last played icon stands where the map's root started; the root may come down until the last icon
    // does.
    EXPECT_FLOAT_EQ(root->position().y, -4.0f);
    // The last of five icons is 4 * 2 = 8 above the root, so -8 brings it down to the starting
    // place, and 0 leaves the first icon there.
    EXPECT_FLOAT_EQ(scroller->ClampYPosition.x, -8.0f);
    EXPECT_FLOAT_EQ(scroller->ClampYPosition.y, 0.0f);
    EXPECT_TRUE(map->IsActive());
    EXPECT_TRUE(scroller->IsActive());
}

TEST_F(SelectorTest, AReleasePastTheTopSnapsBackAndAReleaseInsideGlidesWithTheFactor)
{
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.readyForOpen = false; });
    Build();
    scroller->SlowDownKoeffOnUp = 0.5f;
    ASSERT_FLOAT_EQ(root->position().y, 0.0f);
    // 0.3 of the screen up past the top (0): back to 0 over 0.2 s, no glide afterwards.
    Pointer(platform::InputEvent::Type::PointerDown, 500);
    Pointer(platform::InputEvent::Type::PointerMove, 800);
    EXPECT_FLOAT_EQ(root->position().y, 0.3f);
    Pointer(platform::InputEvent::Type::PointerUp, 800);
    // The snap takes 0.2 s, so 0.25 s leaves a small margin for the frame steps.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(root->position().y, 0.0f);

    // Down by 0.2 and released inside: the glide adds 0.1, 0.05, ... and stops inside the bounds.
    Pointer(platform::InputEvent::Type::PointerDown, 500);
    Pointer(platform::InputEvent::Type::PointerMove, 300);
    EXPECT_FLOAT_EQ(root->position().y, -0.2f);
    Pointer(platform::InputEvent::Type::PointerUp, 300);
    // The release frame itself adds nothing; the glide begins one frame later with the last move,
    // -0.2, times the factor 0.5. Each further frame halves the step again, so the steps add up to
    // -0.2 and the root settles near -0.4.
    Frames(1);
    EXPECT_NEAR(root->position().y, -0.3f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(root->position().y, -0.35f, 1e-5f);
    Frames(200);
    EXPECT_NEAR(root->position().y, -0.4f, 1e-4f);

    // With the default factor 0 the map stops at once.
    scroller->SlowDownKoeffOnUp = 0.0f;
    Pointer(platform::InputEvent::Type::PointerDown, 500);
    Pointer(platform::InputEvent::Type::PointerMove, 400);
    Pointer(platform::InputEvent::Type::PointerUp, 400);
    // Read after the release frame, so any later movement could only come from a glide.
    const float stopped = root->position().y;
    Frames(5);
    EXPECT_FLOAT_EQ(root->position().y, stopped);
}

TEST_F(SelectorTest, ATapAfterADragPastTheGuardPlaysNothing)
{
    Record(1, LevelModeId::Open);
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.readyForOpen = false; });
    // Both drags start at 200 and go in two equal moves. A way of 0.3 of the screen still counts
    // as a tap on the icon, a way of 0.6 does not, so the guard lies between the two.
    for (auto [drag, plays] : {std::pair{300.0f, true}, std::pair{600.0f, false}})
    {
        SCOPED_TRACE(drag);
        // The first pass plays level index 1 and leaves it in the save, so the index goes back to
        // 0 before the second pass; otherwise the check there would read the old value.
        SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 0; });
        Build();
        Pointer(platform::InputEvent::Type::PointerDown, 200);
        Pointer(platform::InputEvent::Type::PointerMove, 200 + drag / 2);
        Pointer(platform::InputEvent::Type::PointerMove, 200 + drag);
        // The release frame: the UI hands the icon its release before the scroller's poll clears the drag.
        platform::PointerEventData release;
        Icon(1).OnPointerUp(release);
        Pointer(platform::InputEvent::Type::PointerUp, 200 + drag);
        EXPECT_EQ(SaveBoxLoader::Load().levelIndex, plays ? 1 : 0);
        EXPECT_EQ(map->IsActive(), !plays);
        platform::Object::Destroy(&root->gameObject());
        Frames(1);
    }
}

TEST_F(SelectorTest, ClosedIconsAndTapsWhileInactiveAreIgnored)
{
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.readyForOpen = false; });
    // Icon 1 is open, so its refused tap further down can only be due to the inactive map. Icon 3
    // has no record and stays closed, which covers the other reason while the map is still active.
    Record(1, LevelModeId::Open);
    Build();
    platform::PointerEventData release;
    Icon(3).OnPointerUp(release);
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 0);
    map->Activate(false);
    Icon(1).OnPointerUp(release);
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 0);
}

TEST_F(SelectorTest, AfterAWinTheNewIconOpensOnceWithoutRevertingWhatWasSavedMeanwhile)
{
    Record(0, LevelModeId::Passed);
    Record(1, LevelModeId::Open);
    // The state right after a win: the player already stands on index 1, the last level loaded is
    // still index 0, and the flag asks for the animation. The record of index 1 is open already,
    // yet its icon has to start closed.
    SaveBoxLoader::Update([](SaveBox& aBox) {
        aBox.levelIndex = 1;
        aBox.indLastLoadedLevel = 0;
        aBox.readyForOpen = true;
        aBox.coins = 100;
    });
    Build();
    EXPECT_EQ(Icon(1).LevelIconMode(), LevelIconMode::Close) << "first shown closed";
    EXPECT_FALSE(map->IsActive());
    EXPECT_TRUE(Icon(0).Current());
    Seconds(0.6f);
    // Something else saves while the map glides.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 777; });
    Seconds(1.0f);
    EXPECT_EQ(Icon(1).LevelIconMode(), LevelIconMode::Open);
    EXPECT_TRUE(Icon(1).Current());
    EXPECT_FALSE(Icon(0).Current());
    EXPECT_EQ(CountSound("OpenLevelIcon"), 1);
    // The newly opened icon is 2 above the root, so the root ends at -2 to bring it to the
    // starting place.
    EXPECT_FLOAT_EQ(root->position().y, -2.0f);
    EXPECT_TRUE(map->IsActive());
    const SaveBox box = SaveBoxLoader::Load();
    EXPECT_FALSE(box.readyForOpen);
    EXPECT_EQ(box.coins, 777);

    // Coming back to the map does not play it again.
    platform::Object::Destroy(&root->gameObject());
    Frames(1);
    // The flag is now cleared in the save, so the second map shows icon 1 open at once and takes
    // taps without any waiting.
    Build();
    EXPECT_EQ(Icon(1).LevelIconMode(), LevelIconMode::Open);
    EXPECT_TRUE(map->IsActive());
}

// Index 7 is past the five entries, so the current icon is held at the last one, index 4. The
// marker stands one step above it, at 5 * 2 = 10, and the root goes down to -10 to show the marker
// instead of the icon.
TEST_F(SelectorTest, APlayerBeyondTheListSeesTheComingSoonMarkerWithTheLastIconCurrent)
{
    SaveBoxLoader::Update([](SaveBox& aBox) {
        aBox.levelIndex = 7;
        aBox.indLastLoadedLevel = 7;
        aBox.readyForOpen = false;
    });
    Build();
    EXPECT_TRUE(Icon(4).Current());
    EXPECT_FLOAT_EQ(map->ComingSoon->position().y - root->position().y, 10.0f);
    EXPECT_FLOAT_EQ(root->position().y, -10.0f);
}

} // namespace
