// The widgets that advertise the extra levels: the HUD's challenge button and its pulse, the progress bar
// (0 / 0 shows empty), and the challenge-unlocked popup.
#include "tests/support/GameStatics.h"
#include "../support/MetaFixture.h"

#include "meta/challenge/ChallengeWidgets.h"
#include "meta/popups/ChallengeUnlockedPopupController.h"
#include "shell/presets/GameData.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/PauseStack.h"
#include "tests/support/FakeDataService.h"

#include <limits>

namespace metatest
{
namespace
{

using platform::GameObject;
using platform::Text;

// Sets up three identical hard levels that can be reached from level 1, so a level's saved mode
// alone decides whether the widgets count it.
class ChallengeWidgetsTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        ReadRecordsAgain();
        ChallengeLevelData hard;
        hard.reachLevel = 1;
        data->config.HardLevels = {hard, hard, hard};
        Flintbox::Services services;
        services.ads = ads;
        services.data = data;
        Flintbox::MarkInitialized(std::move(services));
    }
    void TearDown() override
    {
        ReadRecordsAgain();
        MetaTest::TearDown();
    }
    // aOpenable of the three hard levels are reachable and not opened yet.
    void Openable(int aOpenable)
    {
        // Runs over the three levels given in SetUp. Openable(2) saves Close, Close, Open: Close
        // is a level waiting to be opened, Open one that already was.
        for (int i = 0; i < 3; ++i)
        {
            HardLevelData& record = HardLevelDataLoader::Load(i);
            record.LevelMode = i < aOpenable ? LevelAdditionalId::Close : LevelAdditionalId::Open;
            HardLevelDataLoader::Save(record);
        }
    }

    // Shared with the services, so a test can still change the configuration after
    // MarkInitialized.
    std::shared_ptr<FakeDataService> data = std::make_shared<FakeDataService>();
};

TEST_F(ChallengeWidgetsTest, TheHudButtonShowsTheCountAndPulsesAfterItsDelay)
{
    Openable(2);
    GameObject* root = GameObject::Create("ChallengeButton");
    auto* button = root->AddComponent<ButtonChallengeSystem>();
    button->ButtonChallenge = GameObject::Create("Button", &root->transform());
    button->ImageCount = GameObject::Create("Badge", &root->transform());
    button->TextNewLvlCount = GameObject::Create("Count", &root->transform())->AddComponent<Text>();
    button->Show();
    EXPECT_EQ(button->TextNewLvlCount->GetText(), "2");
    EXPECT_TRUE(button->ImageCount->activeSelf());
    Seconds(29.0f);
    EXPECT_FALSE(button->Pulsing());
    // 29 s were too early, and 29 + 1.5 = 30.5 s is past the delay.
    Seconds(1.5f);
    EXPECT_TRUE(button->Pulsing());

    // Shown again and hidden before the delay: no pulse ever starts.
    button->Show();
    Seconds(10.0f);
    button->Hide();
    // 10 + 40 = 50 s since the last Show, well past the delay, so a pulse that Hide had merely
    // postponed would show up here.
    Seconds(40.0f);
    EXPECT_FALSE(button->Pulsing());

    Openable(0);
    // Activated by the test, so that it does not depend on Show undoing the earlier Hide.
    root->SetActive(true);
    button->Show();
    EXPECT_FALSE(button->ImageCount->activeSelf());
    // Past the delay that started the pulse in the first part, so only the empty count can explain
    // its absence.
    Seconds(31.0f);
    EXPECT_FALSE(button->Pulsing()) << "nothing to open, no pulse";
}

TEST_F(ChallengeWidgetsTest, TheProgressBarTable)
{
    GameObject* root = GameObject::Create("Progress");
    auto* progress = root->AddComponent<ChallengeProgressController>();
    progress->ProgressContent = GameObject::Create("Progress", &root->transform());
    progress->CompleteContent = GameObject::Create("Complete", &root->transform());
    progress->Bar = GameObject::Create("Bar", &root->transform())->AddComponent<platform::Image>();
    progress->ProgressText = GameObject::Create("Text", &root->transform())->AddComponent<Text>();
    struct Case
    {
        float cur, max, fill;
        const char* text;
        bool complete;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The fill is cur / max, while the text drops fractions: 2.7 of 3 fills 0.9 but reads 2 / 3. A
    // maximum of 0 must not be divided by, and 0 / 0 is not complete although both values are
    // equal. An infinite maximum is shown as 0 and leaves the bar empty.
    for (const Case& c : {Case{5, 5, 1.0f, "5 / 5", true}, Case{4, 5, 0.8f, "4 / 5", false},
                          Case{0, 0, 0.0f, "0 / 0", false}, Case{1, inf, 0.0f, "1 / 0", false},
                          Case{2.7f, 3, 0.9f, "2 / 3", false}})
    {
        SCOPED_TRACE(c.text);
        progress->Show(c.cur, c.max);
        // 4 / 5 and 2.7 / 3 have no exact float value, hence the tolerance.
        EXPECT_NEAR(progress->Bar->fillAmount(), c.fill, 1e-4f);
        EXPECT_EQ(progress->ProgressText->GetText(), c.text);
        EXPECT_EQ(progress->CompleteContent->activeSelf(), c.complete);
        EXPECT_EQ(progress->ProgressContent->activeSelf(), !c.complete);
    }
}

TEST_F(ChallengeWidgetsTest, TheUnlockedPopupAnswersOnceAndPausesWhileOpen)
{
    Openable(0);
    GameObject* manager = GameObject::Create("UIManager");
    auto* ui = manager->AddComponent<UIManager>();
    GameObject* root = GameObject::Create("Popup", &manager->transform());
    auto* popup = root->AddComponent<ChallengeUnlockedPopupController>();
    GameObject::Create("View", &root->transform())->AddComponent<ChallengeUnlockedPopupView>();
    popup->ContentCount = GameObject::Create("Count", &root->transform());
    // Called once the popup, its view and its count are in place below the manager.
    ui->Initialize();

    std::vector<bool> answers;
    // OnOver returns the popup, so Show can follow in the same statement. The callback writes into
    // answers, which outlives the calls below.
    popup->OnOver([&answers](bool aGo) { answers.push_back(aGo); }).Show();
    EXPECT_TRUE(ChallengeUnlockedPopupController::HasShowed());
    EXPECT_TRUE(PauseStack::Paused());
    EXPECT_FALSE(popup->ContentCount->activeSelf()) << "no level to open: no count";
    popup->Show(); // ignored while open
    popup->OnButtonClickGoChallenge();
    popup->OnButtonClickNoThanks(); // the callback was used
    // The first button passed true and used up the callback, so the second adds nothing.
    EXPECT_EQ(answers, std::vector<bool>{true});
    popup->Hide();
    // One Hide has to be enough: had the ignored second Show paused again, the stack would still
    // be paused here.
    EXPECT_FALSE(PauseStack::Paused());
    EXPECT_TRUE(ChallengeUnlockedPopupController::HasShowed());
}

} // namespace
} // namespace metatest
