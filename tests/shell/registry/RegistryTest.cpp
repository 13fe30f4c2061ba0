// The registries: hierarchy order, active and inactive objects, derived types, clearing Current.
#include "tests/shell/support/ShellFixture.h"

#include "shell/registry/Gameplay.h"
#include "shell/registry/IActiveObject.h"
#include "shell/registry/IControllerUI.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/registry/Menu.h"
#include "shell/registry/ObjectFactory.h"
#include "shell/registry/UIManager.h"

#include <framework/ISystem.h>

namespace shelltest
{
namespace
{

using platform::GameObject;

// Builds small object trees and checks what the registries find in them, in which order, and what
// is left after objects are destroyed. The component types below carry no behaviour of their own;
// they serve as types to search for or append their name and hook to this shared list. A registry
// collects its entries at one moment, ManagerControllers when it wakes and UIManager in
// Initialize, so a test has to build the tree before that point. The list is static, so SetUp
// clears it for the next test.
inline std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// The hooks are empty because the tests look at type and position alone. SpecialController derives
// from this class to show that a search for a base type accepts a derived object.
class Controller : public platform::Component, public IActiveObject
{
public:
    void Initialize() override {}
    void Activate() override {}
    void Deactivate() override {}
};
class SpecialController : public Controller
{
};
// Has the same bases as Controller but is not related to it and is not added to a tree, so a
// search for it has to give null.
class OtherController : public platform::Component, public IActiveObject
{
public:
    void Initialize() override {}
    void Activate() override {}
    void Deactivate() override {}
};

class Screen : public platform::Component, public IControllerUI
{
public:
    void OnFlintboxInitialize() override { Calls().push_back(name() + ".Kit"); }
    void Initialize() override { Calls().push_back(name() + ".Initialize"); }
    void Show() override {}
    void Hide() override { Calls().push_back(name() + ".Hide"); }
};
class PopupScreen : public Screen
{
};

class Template : public ISystem, public IController
{
public:
    void AddedToEngine() override { Calls().push_back("Template.Added"); }
    void RemovedFromEngine() override { Calls().push_back("Template.Removed"); }
    void Show() override {}
    void Hide() override {}
};

class RegistryTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Calls().clear();
    }

    GameObject* Child(GameObject* aParent, const std::string& aName)
    {
        GameObject* object = GameObject::Create(aName);
        object->transform().SetParent(&aParent->transform(), false);
        return object;
    }
};

TEST_F(RegistryTest, ManagerControllersRegistersActiveObjectsInHierarchyOrder)
{
    GameObject* stage = nullptr;
    SpecialController* special = nullptr;
    Controller* plain = nullptr;
    {
        // As a scene load does: every object exists before the first Awake.
        platform::CreationBatch batch(*engine);
        // The registry is added last, yet it finds the children because waking waits until the
        // batch ends. Inactive comes first in the tree, so registering it by mistake would change
        // the first lookup below.
        stage = GameObject::Create("Stage");
        GameObject* inactive = Child(stage, "Inactive");
        inactive->SetActive(false);
        inactive->AddComponent<Controller>();
        GameObject* group = Child(stage, "Group");
        special = Child(group, "Special")->AddComponent<SpecialController>();
        plain = Child(stage, "Plain")->AddComponent<Controller>();
        stage->AddComponent<ManagerControllers>();
    }

    // The order is depth first: Special sits one level deeper than Plain, but its parent Group
    // comes before Plain, so Special is the first match.
    EXPECT_EQ(ManagerControllers::GetController<Controller>(), special) << "derived type, earlier in the hierarchy";
    EXPECT_EQ(ManagerControllers::GetController<SpecialController>(), special);
    EXPECT_EQ(ManagerControllers::GetController<OtherController>(), nullptr);
    EXPECT_EQ(ManagerControllers::Current()->Controllers().size(), 2u) << "the inactive one is not registered";

    // The registry is not rebuilt here; the lookup itself has to pass over the dead entry. special
    // must not be used after this line.
    platform::Object::DestroyImmediate(&special->gameObject());
    EXPECT_EQ(ManagerControllers::GetController<Controller>(), plain) << "destroyed entries are skipped";

    platform::Object::DestroyImmediate(stage);
    EXPECT_EQ(ManagerControllers::GetController<Controller>(), nullptr) << "between levels";
}

TEST_F(RegistryTest, ANewLevelsRegistryIsNotClearedByTheOldOne)
{
    GameObject* oldStage = GameObject::Create("Stage");
    oldStage->AddComponent<ManagerControllers>();
    GameObject* newStage = GameObject::Create("Stage");
    Child(newStage, "C")->AddComponent<Controller>();
    ManagerControllers* fresh = newStage->AddComponent<ManagerControllers>();
    ASSERT_EQ(ManagerControllers::Current(), fresh);
    // During a level change the new registry can be up before the old one goes. The old one may
    // clear Current just when it is Current itself; clearing it regardless would leave the new
    // level without controllers.
    platform::Object::DestroyImmediate(oldStage);
    EXPECT_EQ(ManagerControllers::Current(), fresh);
    EXPECT_NE(ManagerControllers::GetController<Controller>(), nullptr);
}

TEST_F(RegistryTest, UIManagerRegistersInactiveScreensAndFansOutInOrder)
{
    GameObject* root = GameObject::Create("UIRoot");
    UIManager* ui = root->AddComponent<UIManager>();
    Child(root, "A")->AddComponent<Screen>();
    GameObject* b = Child(root, "B");
    b->SetActive(false);
    PopupScreen* popup = b->AddComponent<PopupScreen>();
    ui->Initialize();
    // Added after Initialize, so it is not registered and gets none of the calls below.
    GameObject* late = Child(root, "Late");
    late->AddComponent<Screen>();

    ui->OnFlintbodInitialized();
    ui->HideAll();
    // The calls run phase by phase across the screens, not screen by screen. B takes part although
    // it is inactive, unlike an inactive object under ManagerControllers.
    const std::vector<std::string> expected = {"A.Initialize", "B.Initialize", "A.Kit", "B.Kit", "A.Hide", "B.Hide"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(UIManager::Get<PopupScreen>(), popup);
    EXPECT_EQ(UIManager::Get<Screen>()->name(), "A");

    platform::Object::DestroyImmediate(root);
    platform::LogCapture log(platform::LogLevel::Warning);
    // With no live UIManager the static lookups return null and log a warning, so code that runs
    // between scenes has to check the result.
    EXPECT_EQ(UIManager::Get<Screen>(), nullptr);
    EXPECT_EQ(UIManager::GetCamera(), nullptr);
    EXPECT_TRUE(log.Contains("No UIManager"));
}

TEST_F(RegistryTest, AnOldUIManagerGoingAwayLeavesTheLiveOne)
{
    GameObject* oldRoot = GameObject::Create("OldRoot");
    oldRoot->AddComponent<UIManager>();
    GameObject* root = GameObject::Create("UIRoot");
    UIManager* ui = root->AddComponent<UIManager>();
    Child(root, "A")->AddComponent<Screen>();
    ui->Initialize();
    // The old manager is destroyed after the new one took over, so its end must leave Current and
    // the registered screens alone.
    platform::Object::DestroyImmediate(oldRoot);
    EXPECT_EQ(UIManager::Current(), ui);
    EXPECT_NE(UIManager::Get<Screen>(), nullptr);
}

TEST_F(RegistryTest, MenuCreatesListsAndDestroysTemplateControllers)
{
    Menu menu;
    Template* created = menu.Create<Template>();
    EXPECT_EQ(menu.GetController<Template>(), created);
    EXPECT_EQ(menu.Get<Template>(), created);
    EXPECT_TRUE(menu.ContainsController<Template>());
    menu.DestroyController<Template>();
    EXPECT_FALSE(menu.ContainsController<Template>());
    EXPECT_EQ(menu.Get<Template>(), nullptr);
    // Create adds the system to the engine and DestroyController removes it, which is why each
    // hook shows up once.
    const std::vector<std::string> expected = {"Template.Added", "Template.Removed"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(menu.Name, "Menu");
}

TEST_F(RegistryTest, GameplayRunsTheRegisteredSystemHooks)
{
    Gameplay::SetSystemHooks([](Gameplay&) { Calls().push_back("add"); }, [](Gameplay&) { Calls().push_back("remove"); });
    ZilEngine::Add<Gameplay>(2);
    ZilEngine::Remove<Gameplay>();
    // The hooks are static and would otherwise still run for a Gameplay added by a later test.
    Gameplay::SetSystemHooks(nullptr, nullptr);
    const std::vector<std::string> expected = {"add", "remove"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(RegistryTest, ObjectFactoryReportsAMissingResource)
{
    OpenContent({});
    platform::LogCapture log(platform::LogLevel::Error);
    // A missing resource gives null and an error naming the path, not an exception.
    EXPECT_EQ(ObjectFactory::Create<Screen>("UI/Nothing/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("UI/Nothing/Nothing"));
}

TEST_F(RegistryTest, ObjectFactoryFindsTheComponentOnTheViewOrBelow)
{
    // The file has to exist before the content is opened. The path given to Create leaves out the
    // resources folder and the .json ending.
    Write("resources/UI/Probe/Probe.json",
          R"({"name": "Probe", "children": [{"name": "Inner", "components": [{"type": "UIManager"}]}]})");
    OpenContent({});
    GameObject* parent = GameObject::Create("Parent");
    UIManager* found = ObjectFactory::Create<UIManager>("UI/Probe/Probe", &parent->transform());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name(), "Inner");
    // The component sits on Inner, so its parent is the created Probe object, and the parent of
    // that is the transform passed to Create.
    EXPECT_EQ(found->transform().parent()->parent(), &parent->transform());
}

} // namespace
} // namespace shelltest
