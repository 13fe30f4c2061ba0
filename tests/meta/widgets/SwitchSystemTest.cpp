// The switch group: exactly the chosen tab is on, in list order, and a locked tab stays locked.
#include "../support/MetaFixture.h"

#include "meta/widgets/SwitchButton.h"
#include "meta/widgets/SwitchComposit.h"
#include "meta/widgets/SwitchSystem.h"

#include <platform/core/Transform.h>

using namespace metatest;
using platform::GameObject;

namespace
{

// A panel that records its calls.
class RecordingPanel : public platform::Behaviour, public ISystemUI
{
public:
    // Owned by the fixture and shared by its panels, so calls on different tabs land in one
    // sequence. While it is null, nothing is noted.
    std::vector<std::string>* journal = nullptr;
    bool shown = false;
    void Initialize() override { Note("init"); }
    void Show() override
    {
        shown = true;
        Note("show");
    }
    void Hide() override
    {
        shown = false;
        Note("hide");
    }
    std::string Describe() const override { return name(); }

private:
    void Note(const char* aWhat)
    {
        if (journal)
            journal->push_back(name() + "." + aWhat);
    }
};

// Builds a group of three tabs, each a SwitchComposit object with a button and a panel below it.
// The journal takes both the panels' calls and the group's switch signal, so their order can be
// compared.
class SwitchSystemTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        GameObject* root = GameObject::Create("Tabs");
        group = root->AddComponent<SwitchSystem>();
        for (int i = 0; i < 3; ++i)
        {
            const std::string name = "Tab" + std::to_string(i + 1);
            GameObject* tab = GameObject::Create(name, &root->transform());
            // ActivateCompositByName looks a tab up by this Name; giving the object the same name
            // lets a test recognise the tab among the group's children.
            tab->AddComponent<SwitchComposit>()->Name = name;
            GameObject* buttonObject = GameObject::Create("Button", &tab->transform());
            auto* button = buttonObject->AddComponent<SwitchButton>();
            button->EnabledContent = GameObject::Create("On", &buttonObject->transform());
            button->DisabledContent = GameObject::Create("Off", &buttonObject->transform());
            button->LockContent = GameObject::Create("Locked", &buttonObject->transform());
            // Buttons and panels are kept in creation order, so index i stays Tab i + 1 even after
            // the group reorders its children.
            buttons.push_back(button);
            GameObject* panelObject = GameObject::Create(name, &tab->transform());
            auto* panel = panelObject->AddComponent<RecordingPanel>();
            panel->journal = &journal;
            panels.push_back(panel);
        }
        // Each switch is written twice: to switched, which tells which tabs were announced, and to
        // the journal, which tells when.
        group->EventSwitched.Subscribe([this](const std::string& aName) {
            switched.push_back(aName);
            journal.push_back("switched " + aName);
        });
    }

    SwitchSystem* group = nullptr;
    std::vector<SwitchButton*> buttons;
    std::vector<RecordingPanel*> panels;
    std::vector<std::string> journal;
    std::vector<std::string> switched;
};

// The rows share one group and each starts from the state the row before it left, so their order
// matters: the click on the tab already on needs Tab2 active from the first row.
TEST_F(SwitchSystemTest, ActivationTable)
{
    group->Initialize();
    ASSERT_EQ(group->Composits().size(), 3u);
    // Each row: the tab to activate (by name or by the button's click), the modes and panels after it.
    struct Row
    {
        const char* what;
        int byButton; // index of the clicked button, or -1 to activate by name
        const char* name;
        std::vector<SwitchButtonModeId> modes;
        std::vector<bool> shown;
        std::vector<std::string> switched;
    };
    using M = SwitchButtonModeId;
    const Row rows[] = {
        {"second by name", -1, "Tab2", {M::Off, M::On, M::Off}, {false, true, false}, {"Tab2"}},
        {"click the tab already on", 1, "", {M::Off, M::On, M::Off}, {false, true, false}, {}},
        {"click the first", 0, "", {M::On, M::Off, M::Off}, {true, false, false}, {"Tab1"}},
        {"a name of no tab", -1, "Shop", {M::Off, M::Off, M::Off}, {false, false, false}, {}},
        {"third by name", -1, "Tab3", {M::Off, M::Off, M::On}, {false, false, true}, {"Tab3"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Only the names are cleared, so each row sees its own signals while the tabs keep their
        // state.
        switched.clear();
        if (row.byButton >= 0)
            buttons[static_cast<size_t>(row.byButton)]->OnButtonClick();
        else
            group->ActivateCompositByName(row.name);
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(buttons[i]->GetSwitchButtonMode(), row.modes[i]) << "tab " << i + 1;
            EXPECT_EQ(panels[i]->shown, row.shown[i]) << "tab " << i + 1;
            EXPECT_TRUE(buttons[i]->gameObject().activeSelf()) << "every button visible";
            EXPECT_EQ(buttons[i]->EnabledContent->activeSelf(), row.modes[i] == M::On);
            // No tab is locked in this table, so exactly one of the two contents shows on each
            // button.
            EXPECT_EQ(buttons[i]->DisabledContent->activeSelf(), row.modes[i] == M::Off);
        }
        // A click on the active tab and an unknown name both raise nothing, but they differ in
        // effect: the click keeps Tab2 on, while the unknown name turns every tab off.
        EXPECT_EQ(switched, row.switched);
    }
}

TEST_F(SwitchSystemTest, ActivatedTabMovesLastAndSwitchesBeforeLaterTabsHide)
{
    group->Initialize();
    // Drops what Initialize noted, so the comparison covers the activation alone.
    journal.clear();
    group->ActivateCompositByName("Tab2");
    // Index 2 is the last of three children; Tab2 was created at index 1.
    EXPECT_EQ(group->transform().GetChild(2)->gameObject().name(), "Tab2");
    // The tabs are handled in list order, so a listener to EventSwitched runs while Tab3 has not
    // been hidden yet. Moving Tab2 to the end of the children does not change this order.
    const std::vector<std::string> expected = {"Tab1.hide", "Tab2.show", "switched Tab2", "Tab3.hide"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SwitchSystemTest, LockedTabIgnoresTurnsAndClicksButItsPanelFollows)
{
    // Set before Initialize, so that the group has to take over a tab that is locked from the
    // start.
    buttons[0]->SwitchButtonMode = SwitchButtonModeId::Lock;
    group->Initialize();
    EXPECT_TRUE(buttons[0]->LockContent->activeSelf());
    EXPECT_FALSE(buttons[0]->EnabledContent->activeSelf());
    buttons[0]->OnButtonClick();
    EXPECT_TRUE(switched.empty());
    // A click stops at the locked button, but activation by name goes through the group and still
    // reaches the panel.
    group->ActivateCompositByName("Tab1");
    EXPECT_EQ(buttons[0]->GetSwitchButtonMode(), SwitchButtonModeId::Lock);
    EXPECT_TRUE(panels[0]->shown) << "a locked tab activated by name shows its panel";
    buttons[0]->TurnOff();
    EXPECT_EQ(buttons[0]->GetSwitchButtonMode(), SwitchButtonModeId::Lock);
}

TEST_F(SwitchSystemTest, ShowAllInactiveTouchesOnlyTabsThatAreOff)
{
    group->Initialize();
    // Gives one tab in each mode: Tab1 off, Tab2 on once activated, Tab3 locked. Only Tab1 may
    // disappear below, since a locked tab does not count as off.
    buttons[2]->Lock();
    group->ActivateCompositByName("Tab2");
    group->ShowAllInactive(false);
    EXPECT_FALSE(buttons[0]->gameObject().activeSelf());
    EXPECT_TRUE(buttons[1]->gameObject().activeSelf());
    EXPECT_TRUE(buttons[2]->gameObject().activeSelf());
    // This call ignores the mode, so it also hides the button of the active tab, which
    // ShowAllInactive left alone.
    group->ShowAllButtons(false);
    EXPECT_FALSE(buttons[1]->gameObject().activeSelf());
    group->Hide();
    EXPECT_FALSE(panels[1]->shown);
}

TEST_F(SwitchSystemTest, IncompleteTabIsLoggedAndKept)
{
    GameObject* bare = GameObject::Create("Bare", &group->transform());
    // This tab gets neither a button nor a panel, which is what the group has to report.
    bare->AddComponent<SwitchComposit>()->Name = "Bare";
    {
        // The capture lasts for this block only, so the count covers what Initialize logs and not
        // the activation further down.
        platform::LogCapture log;
        group->Initialize();
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("SwitchComposit Initialize SwitchButton=''  System=''", platform::LogLevel::Error));
    }
    EXPECT_EQ(group->Composits().size(), 4u);
    group->ActivateCompositByName("Bare"); // nothing to turn on, nothing breaks
    // The switch is still announced, once, although the tab has no parts to turn on.
    EXPECT_EQ(switched, std::vector<std::string>{"Bare"});
}

} // namespace
