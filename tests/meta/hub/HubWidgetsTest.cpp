// The hub's level road tab, the level stars, the progress cells and the lobby banners.
#include "KitStatics.h"
#include "../support/MetaFixture.h"

#include "meta/hub/LevelStars.h"
#include "meta/hub/LobbyControllerCanvas.h"
#include "meta/win/ProgressIconLevel.h"
#include "meta/hub/StandartSelectorSystem.h"
#include "meta/widgets/MetaFill.h"
#include "shell/save/SaveBox.h"

#include <platform/core/Transform.h>

#include <limits>

using namespace metatest;
using platform::GameObject;

namespace
{

// Checks hub widgets by building small object trees in code, calling public methods and reading
// back which objects are active, what the texts say and how far a fill has got. Each fixture's
// SetUp runs the MetaTest one first, then creates the objects and hangs them on the component's
// public fields, because the later calls work through those fields. Saved progress reaches the
// widgets through SaveBoxLoader::Update, which has to come before the Show that reads it. Timed
// effects move on when a test calls Seconds, so a check made right after a call sees its immediate
// result.
class RoadTabTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        GameObject* root = GameObject::Create("Road");
        road = root->AddComponent<StandartSelectorSystem>();
        GameObject* column = GameObject::Create("Icons", &root->transform());
        road->IconsParent = column->AddComponent<platform::RectTransform>();
        // One upcoming icon, the current one, three played ones.
        for (int i = 0; i < 5; ++i)
        {
            GameObject* iconObject = GameObject::Create("Icon" + std::to_string(i), &column->transform());
            auto* icon = iconObject->AddComponent<IconStandartLevel>();
            // An icon carries one art object per mode, each with its own text and road piece, so
            // changing mode means switching between art objects. The road is a child of its art
            // and is not drawn while that art is inactive.
            for (auto mode : {StandartLevelIconModeId::Close, StandartLevelIconModeId::Current, StandartLevelIconModeId::Passed})
            {
                IconStandartLevel::IconStandartLevelItem item;
                item.Mode = mode;
                item.Icon = GameObject::Create("Art", &iconObject->transform());
                item.TextNumber = item.Icon->AddComponent<platform::Text>();
                item.Road = GameObject::Create("Road", &item.Icon->transform());
                icon->ListIconLevelStandartItem.push_back(item);
            }
            icons.push_back(icon);
        }
        // Icon 0 stands for the level ahead, so the current level sits at index 1 and the played
        // ones run back from index 2.
        road->CurrentIcon = icons[1];
    }

    // What icon i shows: "hidden", "empty", or "<mode> <number>[ road]".
    std::string Shown(int i) const
    {
        IconStandartLevel* icon = icons[static_cast<size_t>(i)];
        if (!icon->gameObject().activeSelf())
            return "hidden";
        // An icon can be active itself while all its art is switched off. That falls through to
        // "empty", which the tests keep apart from "hidden".
        for (auto& item : icon->ListIconLevelStandartItem)
            if (item.Icon->activeSelf())
            {
                const char* mode = item.Mode == StandartLevelIconModeId::Close     ? "close"
                                   : item.Mode == StandartLevelIconModeId::Current ? "current"
                                                                                   : "passed";
                return std::string(mode) + " " + item.TextNumber->GetText() + (item.Road->activeSelf() ? " road" : "");
            }
        return "empty";
    }

    StandartSelectorSystem* road = nullptr;
    std::vector<IconStandartLevel*> icons;
};

TEST_F(RoadTabTest, FirstLevelAndFifthLevelRoads)
{
    // Index 0 is level 1. Icon i stands for level index + 2 - i, here 2, 1, 0, -1 and -2: the icon
    // for 0 stays active without art, and the two below zero are hidden. The current icon has no
    // road, as no level comes before it, and the column is moved by -90.
    road->ShowAt(0);
    EXPECT_EQ(Shown(0), "close 2 road");
    EXPECT_EQ(Shown(1), "current 1");
    EXPECT_EQ(Shown(2), "empty");
    EXPECT_EQ(Shown(3), "hidden");
    EXPECT_EQ(Shown(4), "hidden");
    EXPECT_EQ(road->IconsParent->anchoredPosition, platform::Vector2(0.0f, -90.0f));

    // Index 5 gives levels 7, 6, 5, 4 and 3, so all five icons have a real level and a road, and
    // the column has to come back to 0 from the -90 of the first call.
    road->ShowAt(5);
    EXPECT_EQ(Shown(0), "close 7 road");
    EXPECT_EQ(Shown(1), "current 6 road");
    EXPECT_EQ(Shown(2), "passed 5 road");
    EXPECT_EQ(Shown(3), "passed 4 road");
    EXPECT_EQ(Shown(4), "passed 3 road");
    EXPECT_EQ(road->IconsParent->anchoredPosition, platform::Vector2(0.0f, 0.0f));
}

TEST_F(RoadTabTest, ShowReadsTheSavedLevelAndPlayWorksOncePerShow)
{
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 2; });
    road->Show();
    EXPECT_EQ(Shown(1), "current 3 road");
    int plays = 0;
    road->EvenPlayButtonClicked.Subscribe([&] { ++plays; });
    // Two clicks in a row count as one: the first uses up the play, and it takes another Show to
    // allow the next. Hide takes the play away too, so the click after it leaves the count at 2.
    road->OnClickButtonPlay();
    road->OnClickButtonPlay();
    EXPECT_EQ(plays, 1);
    road->Show();
    road->OnClickButtonPlay();
    EXPECT_EQ(plays, 2);
    road->Hide();
    road->OnClickButtonPlay();
    EXPECT_EQ(plays, 2);
}

TEST_F(RoadTabTest, StarsOpenUpToTheCountAndReplayTheirEffects)
{
    GameObject* row = GameObject::Create("Stars");
    auto* stars = row->AddComponent<LevelStars>();
    for (int i = 0; i < 3; ++i)
    {
        LevelStars::StarsImage star;
        star.StarClose = GameObject::Create("Closed", &row->transform());
        star.StarOpen = GameObject::Create("Open", &row->transform());
        stars->ListStarsImage.push_back(star);
    }
    // With a count of 2, indexes 0 and 1 open and index 2 stays closed. Both effects are already
    // counted when the call returns, with no time passed, even though the second argument is 0.5.
    stars->ShowStars(2, 0.5f);
    EXPECT_TRUE(stars->ListStarsImage[0].StarOpen->activeSelf());
    EXPECT_TRUE(stars->ListStarsImage[1].StarOpen->activeSelf());
    EXPECT_FALSE(stars->ListStarsImage[2].StarOpen->activeSelf());
    EXPECT_TRUE(stars->ListStarsImage[2].StarClose->activeSelf());
    EXPECT_EQ(stars->EffectsPlayed(), 2);
    // The counter adds up over calls, 2 + 2 = 4, so stars that are already open play their effects
    // again.
    stars->ShowStars(2, 0.0f);
    EXPECT_EQ(stars->EffectsPlayed(), 4);
}

class ProgressCellTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        GameObject* object = GameObject::Create("Cell");
        cell = object->AddComponent<ProgressIconLevel>();
        fill = GameObject::Create("Fill", &object->transform())->AddComponent<platform::Image>();
        fill->type = platform::Image::Type::Filled;
        cell->PassedFill = fill;
        cell->Close = GameObject::Create("Close", &object->transform())->AddComponent<platform::Image>();
        cell->Road = GameObject::Create("Road", &object->transform())->AddComponent<platform::Image>();
        cell->CurrentBolder = GameObject::Create("Border", &object->transform());
        // The alpha is far from 1, so copying this colour unchanged onto the road would fail the
        // check for an alpha of 1.
        cell->CloseColor = platform::Color(0.5f, 0.5f, 0.5f, 0.2f);
    }
    ProgressIconLevel* cell = nullptr;
    platform::Image* fill = nullptr;
};

TEST_F(ProgressCellTest, AnimatedPassFillsAfterHalfASecondAndCallsBackOnceAtOneAndAHalf)
{
    int filled = 0;
    // OnPassedFilled returns the cell, so the callback is in place before the pass starts. True
    // asks for the animated pass, which begins from an empty fill.
    cell->OnPassedFilled([&] { ++filled; }).SetPassed(true);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(cell->Road->color.a, 1.0f) << "the tint's alpha is replaced by 1";
    // The fill waits 0.5 s and ends at 1.5 s. At 1.4 s it is past half but has not called back;
    // 0.2 s more makes 1.6 s, just past the end.
    Seconds(1.4f);
    EXPECT_EQ(filled, 0);
    EXPECT_GT(fill->fillAmount(), 0.5f);
    Seconds(0.2f);
    EXPECT_EQ(filled, 1);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    // The second pass gets no new callback, and 2 s is longer than the 1.5 s it takes, so a
    // callback kept from the first pass would have run by then.
    cell->SetPassed(true);
    Seconds(2.0f);
    EXPECT_EQ(filled, 1) << "the callback slot was cleared";
}

// The fault: a broken fill amount shows as empty, never as garbage.
TEST_F(ProgressCellTest, ABrokenFillShowsEmpty)
{
    for (float amount : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -2.0f})
    {
        // Starting from 0.7 proves that a bad amount empties the fill and does not just leave the
        // last good value standing. Positive infinity gives 0 as well, not a full bar.
        cell->SetFill(0.7f);
        cell->SetFill(amount);
        EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f) << amount;
    }
    // A maximum of zero gives 0 for both 0 and 5, so no NaN or infinity comes out of the division.
    // Above the maximum the ratio is capped: 15 of 10 gives 1, while 2.5 of 10 gives 0.25.
    EXPECT_FLOAT_EQ(MetaFill::Ratio(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(MetaFill::Ratio(5.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(MetaFill::Ratio(std::numeric_limits<float>::quiet_NaN(), 10.0f), 0.0f);
    EXPECT_FLOAT_EQ(MetaFill::Ratio(15.0f, 10.0f), 1.0f);
    EXPECT_FLOAT_EQ(MetaFill::Ratio(2.5f, 10.0f), 0.25f);
}

TEST_F(ProgressCellTest, ClosedAndCurrentLooks)
{
    // Without the animation the fill is full at once, with no Seconds call in between.
    cell->SetPassed(false);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    EXPECT_FALSE(cell->CurrentBolder->activeSelf());
    cell->ShowCurrentBolder(true);
    EXPECT_TRUE(cell->CurrentBolder->activeSelf());
    // SetClosed has to undo what the earlier looks left on the cell: the full fill, the border
    // and, further down, a running pulse.
    cell->SetClosed();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_FALSE(cell->CurrentBolder->activeSelf());
    cell->ShowScaleAnim();
    EXPECT_TRUE(cell->IsPulsing());
    cell->SetClosed();
    EXPECT_FALSE(cell->IsPulsing());
}

class LobbyTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        GameObject* root = GameObject::Create("Lobby");
        lobby = root->AddComponent<LobbyControllerCanvas>();
        GameObject* view = GameObject::Create("View", &root->transform());
        view->AddComponent<LobbyViewCanvas>();
        GameObject* number = GameObject::Create("Number", &view->transform());
        lobby->LevelNumber = number;
        lobby->TextLevel = number->AddComponent<platform::Text>();
        GameObject* badgeObject = GameObject::Create("Badge", &view->transform());
        badge = badgeObject->AddComponent<LevelDifficulty>();
        badge->TextNumLevel = GameObject::Create("Num", &badgeObject->transform())->AddComponent<platform::Text>();
        badge->TextNameDifficulty = GameObject::Create("Name", &badgeObject->transform())->AddComponent<platform::Text>();
        // The order matters: the level scene test reads index 2 as the HARD art and index 0 as the
        // EASY one.
        for (auto d : {DifficultyName::EASY, DifficultyName::MEDIUM, DifficultyName::HARD})
            badge->DifficultyItemsList.push_back({GameObject::Create("Art", &badgeObject->transform()), d});
        lobby->LevelDifficulty = badge;
        lobby->Initialize();
    }

    void Kit(int aShowDiff)
    {
        // The reset comes first because the table test calls Kit once per row, each time with
        // another ShowDiff. LobbyData can be used above its definition, since member function
        // bodies see the whole class.
        ResetKitFacade();
        auto data = std::make_shared<LobbyData>();
        data->config.ShowDiff = aShowDiff;
        Flintbox::Services services;
        services.data = data;
        Flintbox::MarkInitialized(std::move(services));
    }

    // The getters return references to the struct's own members, so the object must outlive its
    // readers; the shared_ptr put into the services holds it. Kit sets ShowDiff alone and leaves
    // the other values at their defaults.
    struct LobbyData : IDataService
    {
        FlintboxConfig config;
        std::string version;
        ::AdConfig ads;
        std::vector<CpaEvent> cpa;
        ::SessionTracking tracking;
        ::AnrWatchdogConfig anr;
        ::CmpConfig cmp;
        const std::string& InitialConfigVersion() const override { return version; }
        const std::string& CurrentConfigVersion() const override { return version; }
        int32_t SessionSerialNumber() const override { return 1; }
        bool IsFirstGameStart() const override { return false; }
        // The leading :: is needed, because inside this struct the method hides the type of the
        // same name. The same holds for SessionTracking, AnrWatchdogConfig and CmpConfig.
        const ::AdConfig& AdConfig() const override { return ads; }
        const FlintboxConfig& GameConfig() const override { return config; }
        const std::vector<CpaEvent>& CpaEvents() const override { return cpa; }
        const ::SessionTracking& SessionTracking() const override { return tracking; }
        const ::AnrWatchdogConfig& AnrWatchdogConfig() const override { return anr; }
        const ::CmpConfig& CmpConfig() const override { return cmp; }
    };

    void AtLevel(int aNumber)
    {
        // Level numbers start at 1 and the saved index at 0, so AtLevel(10) saves 9.
        SaveBoxLoader::Update([&](SaveBox& aBox) { aBox.levelIndex = aNumber - 1; });
    }

    LobbyControllerCanvas* lobby = nullptr;
    LevelDifficulty* badge = nullptr;
};

TEST_F(LobbyTest, LevelNumberOrDifficultyBadgeTable)
{
    struct Row
    {
        int showDiff;
        int level;
        bool badge;
    };
    // The badge takes the place of the number once ShowDiff is above 0 and the level has reached
    // it: with 10, level 9 still shows the number and level 10 the badge. A ShowDiff of 0 keeps
    // the number even at level 30.
    const Row rows[] = {{0, 1, false}, {0, 30, false}, {10, 9, false}, {10, 10, true}, {10, 11, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << "ShowDiff " << row.showDiff << " level " << row.level);
        Kit(row.showDiff);
        AtLevel(row.level);
        // Show runs again for each row with no Hide between, so it has to make the choice afresh
        // while the view is already up.
        lobby->Show();
        EXPECT_TRUE(lobby->ViewShown());
        EXPECT_EQ(lobby->LevelNumber->activeSelf(), !row.badge);
        EXPECT_EQ(badge->gameObject().activeSelf(), row.badge);
        if (row.badge)
        {
            EXPECT_EQ(badge->TextNumLevel->GetText(), "LEVEL " + std::to_string(row.level));
            EXPECT_EQ(badge->TextNameDifficulty->GetText(), "EASY") << "a level without a setting is EASY";
        }
        else
            EXPECT_EQ(lobby->TextLevel->GetText(), "LEVEL " + std::to_string(row.level));
    }
}

TEST_F(LobbyTest, TheLevelSceneSettingPicksTheBadgeAndHideEndsTheViewSoon)
{
    Kit(1);
    AtLevel(4);
    // The setting has to exist before Show, which finds it in the scene although nothing links
    // this object to the lobby.
    GameObject::Create("Stage")->AddComponent<DifficultySetting>()->Difficulty = DifficultyName::HARD;
    lobby->Show();
    EXPECT_EQ(badge->TextNameDifficulty->GetText(), "HARD");
    EXPECT_TRUE(badge->DifficultyItemsList[2].Image->activeSelf());
    EXPECT_FALSE(badge->DifficultyItemsList[0].Image->activeSelf());
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(badge->Alpha(), 1.0f);
    lobby->Hide();
    Seconds(0.1f);
    EXPECT_FALSE(lobby->ViewShown()) << "0.05 s later, before the fade ends";
    lobby->Show();
    lobby->Hide();
    lobby->Show(); // Show cancels the pending hide
    // Waiting 0.2 s goes well past the 0.05 s delay, so a hide left over from the call above would
    // have ended the view by now.
    Seconds(0.2f);
    EXPECT_TRUE(lobby->ViewShown());
}

} // namespace
