// The leaderboard: place arithmetic, the animated move and its count, Next, the virtualised list and its
// drag, flags, and an unavailable board.
#include "../support/MenuWorld.h"

#include "shell/screens/leaderboard/LeadboardController.h"
#include "shell/screens/leaderboard/LeadboardList.h"
#include "shell/screens/leaderboard/LeadboardRow.h"
#include "shell/screens/leaderboard/LeadboardView.h"
#include "shell/ui/UIButtonTrigger.h"

#include <framework/ZilRandom.h>
#include <platform/prefs/PlayerPrefs.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;
using shelltest::MenuWorld;

namespace
{

// Checks the leaderboard from the place arithmetic up to dragging its list. On Show the controller
// works out the new place and saves it at once; the view then scrolls from the old place to the
// new one while the player's row counts along, and Next fades the board before calling back.
// LeadboardList knows its data through OnQuantity and OnRequestData and builds rows just around
// the viewport, so a thousand entries need about a dozen row objects. Places are stored counting
// upwards but shown as 1000 minus the place, so moving up raises the stored number.
struct BoardWorld : MenuWorld
{
    BoardWorld() { board = menu->Create<LeadboardController>(); }
    LeadboardView& view() { return *board->View(); }
    LeadboardList& list() { return *view().list; }
    LeadboardController* board = nullptr;
};

} // namespace

TEST(Leaderboard, PlaceArithmetic)
{
    struct Case
    {
        int old, range, drop, start, moved;
    };
    // From 989 a move of 5 goes straight to 994, while 990 first drops by 150 to 840 and then
    // moves to 845. A negative range is added without a lower limit: 2 - 5 gives -3.
    for (Case c : {Case{24, 3, 150, 24, 27}, Case{989, 5, 150, 989, 994}, Case{990, 5, 150, 840, 845},
                   Case{999, 10, 100, 899, 909}, Case{2, -5, 0, 2, -3}})
    {
        int start = 0;
        // The call also writes `start`, the place the move begins from, which is the old place
        // less the drop if there was one.
        EXPECT_EQ(LeadboardController::MovedPlace(c.old, c.range, c.drop, start), c.moved) << c.old;
        EXPECT_EQ(start, c.start) << c.old;
    }
}

TEST(Leaderboard, ShowMovesTheSavedPlaceScrollsThereCountingAndNextCallsBack)
{
    BoardWorld w;
    ZilRandom::SetSeed(3);
    ASSERT_TRUE(w.board->IsAvailable());
    ASSERT_EQ(w.board->Rows().size(), 1000u);
    EXPECT_FALSE(w.board->Rows()[0].name.empty());
    EXPECT_EQ(w.board->Rows()[500].place, 500);
    int nexts = 0;
    // Range and callback are set before Show, because Show picks the move and stores the new place
    // straight away.
    w.board->SetRange(3, 10).OnNext([&] { ++nexts; }).Show();
    const int saved = MenuWorld::Save().leadboardPlace;
    EXPECT_GE(saved, 27);
    EXPECT_LE(saved, 34) << "the default 24 moved by 3..10, written at once";
    w.Run(0.3f, 0.02f);
    LeadboardRow& current = *w.list().currentRow;
    EXPECT_EQ(current.lblName->text, "YOU");
    // The saved place has already moved, but the row still shows the old one: 1000 - 24 = 976.
    EXPECT_EQ(current.lblPlace->text, "#976");
    EXPECT_FALSE(w.view().btnNext->gameObject().activeSelf());
    w.Run(1.8f, 0.02f);
    EXPECT_TRUE(w.list().IsScrolling());
    // A copy, because `current` stays the same row and its text goes on changing.
    const std::string midway = current.lblPlace->text;
    w.Run(2.0f, 0.02f);
    EXPECT_FALSE(w.list().IsScrolling());
    EXPECT_EQ(current.lblPlace->text, "#" + std::to_string(1000 - saved));
    EXPECT_NE(midway, "#976") << "the place counted along";
    // Rows are 140 units apart and place 1 rests at 0, so place 30, for example, ends at -4060.
    EXPECT_FLOAT_EQ(w.list().ScrollY(), -140.0f * static_cast<float>(saved - 1));
    EXPECT_TRUE(w.view().btnNext->gameObject().activeSelf());
    bool playerRowShown = false;
    // Rows are pooled, so one that is not in use may hold an old Index and has to be passed over.
    for (LeadboardRow* row : w.list().Rows())
        if (row->IsUsed() && row->Index == saved)
            playerRowShown = row->lblName->text == "YOU" && row->Alpha() == 1.0f;
    EXPECT_TRUE(playerRowShown) << "the list's own row at the new place shows the player";
    w.view().btnNext->OnClick();
    w.Run(0.2f, 0.02f);
    // The callback waits for the fade: it has not come 0.2 s after the press and has come by 0.3
    // s.
    EXPECT_EQ(nexts, 0);
    w.Run(0.1f, 0.02f);
    EXPECT_EQ(nexts, 1);
    EXPECT_FALSE(w.view().gameObject().activeSelf()) << "the faded board takes no presses";
}

TEST(Leaderboard, AHighPlaceDropsFirstAndANegativeRangeIsStoredAsItIs)
{
    BoardWorld w;
    PlayerPrefs::SetInt("leadboardPlace", 995);
    w.board->SetRange(5, 5).Show();
    const int moved = MenuWorld::Save().leadboardPlace;
    // The drop lies between 100 and 200 and the range is exactly 5, so the place lands between 800
    // and 900.
    EXPECT_GE(moved, 995 - 200 + 5);
    EXPECT_LE(moved, 995 - 100 + 5);
    PlayerPrefs::SetInt("leadboardPlace", 2);
    w.board->SetRange(-5, -5).Show();
    EXPECT_EQ(MenuWorld::Save().leadboardPlace, -3);
}

TEST(Leaderboard, TheListBuildsOnlyTheRowsInViewAndDragsWithInertia)
{
    BoardWorld w;
    LeadboardList& list = w.list();
    // Shown directly and not through the controller, so no animated move interferes with the
    // scroll position.
    w.view().Show();
    std::vector<LeadboardList::Row> rows(1000);
    for (int i = 0; i < 1000; ++i)
        rows[static_cast<std::size_t>(i)] = {"P" + std::to_string(i), "", i};
    int requests = 0;
    list.OnQuantity = [] { return 1000; };
    // The return type is spelled out because a lambda without it would return a copy of the row.
    // `rows` keeps the referenced entries alive while the list uses them.
    list.OnRequestData = [&](int aIndex) -> const LeadboardList::Row& {
        ++requests;
        return rows[static_cast<std::size_t>(aIndex)];
    };
    Vector2 pointer(200, 400);
    list.PointerPosition = [&] { return pointer; };
    list.UpdateContent().SetPlace(500);
    w.Frame(0.02f);
    // 980 units of viewport and 130 of padding each side over rows of 140: nine or ten rows.
    const int inView = list.UsedRows();
    EXPECT_GE(inView, 8);
    EXPECT_LE(inView, 11);
    EXPECT_EQ(requests, inView) << "a row's data is asked for once, when it comes into view";
    w.Frames(10, 0.02f);
    EXPECT_EQ(requests, inView) << "standing still asks for nothing";

    list.trigger->OnPress(true);
    // This frame takes up the press and fixes the starting point; the ten steps of 30 units after
    // it then move the list by exactly 300.
    w.Frame(0.02f);
    EXPECT_TRUE(list.IsDragging());
    const float start = list.ScrollY();
    for (int i = 0; i < 10; ++i)
    {
        pointer.y += 30.0f;
        w.Frame(0.02f);
    }
    EXPECT_NEAR(list.ScrollY() - start, 300.0f, 1e-3f) << "the list follows the pointer";
    list.trigger->OnPress(false);
    w.Frame(0.02f);
    EXPECT_GT(list.Velocity(), 0.0f) << "released with speed";
    const float released = list.ScrollY();
    w.Frames(150, 0.02f); // 0.9 a frame takes a speed of about 1500 below 0.1 in under 100 frames
    EXPECT_GT(list.ScrollY(), released) << "inertia carries it on";
    EXPECT_FLOAT_EQ(list.Velocity(), 0.0f) << "and dies down";
    EXPECT_LE(static_cast<int>(list.Rows().size()), 13) << "the pool stays a screenful";

    // A press and a release with no time between them give no speed (no division by zero).
    EXPECT_FLOAT_EQ(LeadboardList::ReleaseVelocity(100.0f, 50.0f, 2.0, 2.0), 0.0f);
    // 50 units in 0.5 s give 100 units a second.
    EXPECT_FLOAT_EQ(LeadboardList::ReleaseVelocity(100.0f, 50.0f, 2.5, 2.0), 100.0f);
    list.trigger->OnPress(true);
    // A frame of zero length puts press and release at the same moment, so a division by the time
    // between them would spoil the scroll position; isfinite below looks for that.
    w.Frame(0.0f);
    list.trigger->OnPress(false);
    w.Frame(0.0f);
    EXPECT_FLOAT_EQ(list.Velocity(), 0.0f);
    EXPECT_TRUE(std::isfinite(list.ScrollY()));
}

TEST(Leaderboard, FlagsFallBackSafely)
{
    BoardWorld w;
    LeadboardView& view = w.view();
    EXPECT_EQ(view.GetFlagForLanguage("ChineseTraditional"), "UI/Common/Flag_ChineseSimp");
    EXPECT_EQ(view.GetFlagForLanguage("Klingon"), "UI/Common/Flag_English");
    // The index relies on the order of the flags in the view's resource, so reordering them there
    // means changing it here.
    view.availableFlags.erase(view.availableFlags.begin() + 7); // no ChineseSimp
    EXPECT_EQ(view.GetFlagForLanguage("Chinese"), view.availableFlags[0].spriteName) << "entry 0 then";
    // With no flags at all there is no entry 0 to fall back on, so the answer is an empty name.
    view.availableFlags.clear();
    EXPECT_EQ(view.GetRandomFlag(), "");
    EXPECT_EQ(view.GetFlagForLanguage("English"), "");
}

TEST(Leaderboard, WithoutTheNameListTheBoardIsUnavailableAndItsCallerGoesOn)
{
    const std::filesystem::path content = std::filesystem::temp_directory_path() / "screens_board_content";
    std::filesystem::remove_all(content);
    std::filesystem::create_directories(content / "resources");
    // The game's own UI, scenes and templates are copied and the name data is left out, so the
    // rest of the menu can still be built.
    std::filesystem::copy(std::filesystem::path(GAME_SOURCE_DIR) / "content/resources/UI",
                          content / "resources/UI", std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::filesystem::path(GAME_SOURCE_DIR) / "content/scenes", content / "scenes",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::filesystem::path(GAME_SOURCE_DIR) / "content/templates", content / "templates",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(std::filesystem::path(GAME_SOURCE_DIR) / "content/build.json", content / "build.json");
    {
        // Declared before the world and therefore destroyed after it.
        shelltest::KitUp kit;
        shelltest::ScreenWorld world(content);
        Menu* menu = world.root.Add<Menu>(1);
        LeadboardController* board = menu->Create<LeadboardController>();
        EXPECT_FALSE(board->IsAvailable());
        EXPECT_EQ(world.console.Errors("Velmora/NameData"), 1);
        int nexts = 0;
        board->SetRange(1, 2).OnNext([&] { ++nexts; }).Show();
        // No frame has run: Show calls back at once when there is no board, so a caller waiting
        // for Next is not held up.
        EXPECT_EQ(nexts, 1);
        EXPECT_EQ(SaveBoxLoader::Load().leadboardPlace, 24) << "nothing moved";
        TransitionController* transition = menu->Create<TransitionController>();
        EXPECT_NE(transition->View(), nullptr) << "every other screen goes on";
    }
    std::filesystem::remove_all(content);
}

TEST(Leaderboard, AListDraggedPastItsTopSpringsBack)
{
    BoardWorld w;
    LeadboardList& list = w.list();
    w.view().Show();
    // Static, so the lambda can return a reference to it without capturing anything.
    static const LeadboardList::Row kRow{"P", "", 0};
    list.OnQuantity = [] { return 1000; };
    list.OnRequestData = [](int) -> const LeadboardList::Row& { return kRow; };
    Vector2 pointer(200, 0);
    list.PointerPosition = [&] { return pointer; };
    list.UpdateContent().SetPlace(0);
    w.Frame(0.02f);
    list.trigger->OnPress(true);
    w.Frame(0.02f);
    pointer.y = 600.0f; // 600 units past the top bound of -70
    w.Frame(0.02f);
    w.Frame(0.0f);
    list.trigger->OnPress(false);
    // No time passes in this frame, so the spring has not pulled yet and the overshoot can still
    // be measured.
    w.Frame(0.0f);
    EXPECT_GT(list.ScrollY(), list.TopBound() + 500.0f);
    // Three seconds are ample for the pull to settle; it closes in on the bound gradually, hence
    // the tolerance of 2 units.
    w.Run(3.0f, 0.02f);
    EXPECT_NEAR(list.ScrollY(), list.TopBound(), 2.0f) << "pulled back to the bound";
}
