// Templates: instances in scene files with overrides, and copies made at run time.
#include "DataFixture.h"

#include <platform/data/Instantiate.h>
#include <platform/data/Resources.h>
#include <platform/data/Template.h>

#include <algorithm>

namespace datatest
{
namespace
{

// Counts exact matches, where a plain search could not tell one wake-up from two.
int CountCalls(const std::string& aCall)
{
    return static_cast<int>(std::count(Calls().begin(), Calls().end(), aCall));
}

class Templates : public DataTest
{
protected:
    void SetUp() override
    {
        // The root's probe points at its own child, at itself, and at the child's probe.
        Write("templates/egg.json", R"({
          "name": "Egg", "transform": {"scale": [0.5, 0.5, 0.5]},
          "components": [{"type": "Probe", "fields": {"count": 1, "label": "egg", "other": "Body",
                          "partner": "Body", "anchor": "", "targets": ["", "Body/Face"],
                          "onHit": [{"target": "Body", "component": "Probe", "method": "Hit"}]}}],
          "children": [{"name": "Body", "children": [{"name": "Face"}],
                        "components": [{"type": "Probe", "fields": {"count": 2}}]}]
        })");
        // Egg 1 changes just name and position. Egg 2 also overrides fields by path, switches Face
        // off, and adds a component and a child. Its "Ground" is an object of the scene, outside
        // the template, so an override must be able to look beyond the instance.
        Write("scenes/Level.scene.json", R"({"objects": [
          {"name": "Ground"},
          {"template": "templates/egg", "name": "Egg 1", "transform": {"position": [1, 0, 0]}},
          {"template": "templates/egg", "name": "Egg 2", "transform": {"position": [2, 0, 0]},
           "overrides": [
             {"path": "", "components": [{"type": "Probe", "fields": {"count": 5, "other": "Ground"}}]},
             {"path": "Body/Face", "active": false}
           ],
           "components": [{"type": "Marker"}],
           "children": [{"name": "Extra"}]}
        ]})");
        // Resources are asked for by the path below this folder, without the extension.
        Write("resources/Views/Panel.json", R"({"name": "Panel", "components": [{"type": "Probe"}]})");
        Write("resources/Words/Names.txt", "Ann\nBob\n");
        Open({"Level"});
    }
};

TEST_F(Templates, SceneInstancesKeepTheirOwnReferencesAndOverrides)
{
    LogCapture log(LogLevel::Warning);
    Scene* scene = manager->LoadScene("Level");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << (log.Lines().empty() ? "" : log.Lines()[0].message);

    GameObject* ground = scene->FindRoot("Ground");
    GameObject* egg1 = scene->FindRoot("Egg 1");
    GameObject* egg2 = scene->FindRoot("Egg 2");
    // The lookups also show that the instances carry the names from the scene file and not the
    // template's "Egg".
    ASSERT_TRUE(ground && egg1 && egg2);
    EXPECT_EQ(egg1->transform().localScale(), Vector3(0.5f)); // the template's root values stay
    EXPECT_EQ(egg1->transform().position(), Vector3(1, 0, 0));

    auto* p1 = egg1->GetComponent<Probe>();
    GameObject* body1 = &egg1->transform().GetChild(0)->gameObject();
    EXPECT_EQ(p1->count, 1);
    EXPECT_EQ(p1->label, "egg");
    // The reference has been redirected to this instance's own Body. Had it been copied as it was,
    // both eggs would point into the shared prototype.
    EXPECT_EQ(p1->other.Get(), body1);
    EXPECT_EQ(p1->partner.Get(), body1->GetComponent<Probe>());
    EXPECT_EQ(p1->anchor.Get(), &egg1->transform());
    ASSERT_EQ(p1->targets.size(), 2u);
    EXPECT_EQ(p1->targets[1].Get(), &body1->transform().GetChild(0)->gameObject());
    ASSERT_EQ(p1->onHit.callbacks.size(), 1u);
    EXPECT_EQ(p1->onHit.callbacks[0].target.Get(), body1);

    auto* p2 = egg2->GetComponent<Probe>();
    GameObject* body2 = &egg2->transform().GetChild(0)->gameObject();
    // The override replaces the two fields it names, count and other. The label and the partner
    // still come from the template, the partner redirected to Egg 2's own Body.
    EXPECT_EQ(p2->count, 5);
    EXPECT_EQ(p2->label, "egg");
    EXPECT_EQ(p2->other.Get(), ground);
    EXPECT_EQ(p2->partner.Get(), body2->GetComponent<Probe>());
    // Switched off by the override for "Body/Face", which reaches two levels below the instance's
    // root.
    EXPECT_FALSE(body2->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_NE(egg2->GetComponent<Marker>(), nullptr);
    // Body from the template and Extra from the scene file: added children join the template's and
    // do not replace them.
    EXPECT_EQ(egg2->transform().childCount(), 2);

    // The prototype never woke; every copy did, all before any Start.
    EXPECT_EQ(CountCalls("Egg.Awake"), 0);
    EXPECT_EQ(CountCalls("Egg 1.Awake") + CountCalls("Egg 2.Awake"), 2);
    // One for each instance. A prototype that woke would have logged a third, since its child is
    // called Body too.
    EXPECT_EQ(CountCalls("Body.Awake"), 2);
    EXPECT_EQ(p1->startCount, 0);
    // Loading ran Awake; Start needs this first frame.
    engine.RunFrame(0.02f);
    EXPECT_EQ(p1->startCount, 1);
}

TEST_F(Templates, RuntimeCopiesTakeEditorValuesButFreshWorkingState)
{
    TemplateRef egg = library->LoadTemplate("templates/egg");
    ASSERT_TRUE(egg);
    EXPECT_EQ(egg.Root()->transform().localScale().x, 0.5f); // readable without a copy
    // The prototype is inactive in its hierarchy, so its values can be read although its hooks
    // have not run.
    EXPECT_FALSE(egg.Root()->activeInHierarchy());

    GameObject* parent = engine.CreateGameObject("Parent");
    // The template sets no position, so a copy below this parent ends up at the parent's (10, 0,
    // 0).
    parent->transform().SetPosition({10, 0, 0});
    GameObject* copy = Instantiate(egg, &parent->transform());
    ASSERT_NE(copy, nullptr);
    // Copies made at run time get "(Clone)" after the name, unlike scene instances, which take the
    // name from their file.
    EXPECT_EQ(copy->name(), "Egg(Clone)");
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform().position(), Vector3(10, 0, 0));
    auto* probe = copy->GetComponent<Probe>();
    // Awake has run by the time Instantiate returns, so the caller can use the copy at once; Start
    // comes with the next frame.
    EXPECT_EQ(probe->awakeCount, 1); // inside Instantiate
    EXPECT_EQ(probe->startCount, 0);
    EXPECT_EQ(probe->other.Get(), &copy->transform().GetChild(0)->gameObject());

    // A copy of a live object: editor values and outside references carry over, working state does not.
    probe->count = 42;
    probe->working = 99;
    // Parent lies outside the copied tree, so the second copy must point at the same object. The
    // field other points inside the tree and has to be redirected to the second copy's own child.
    probe->targets[0] = parent;
    // The original sits at local (0, 0, 0) below Parent. With true the copy keeps the world
    // position (10, 0, 0) although it has no parent.
    GameObject* second = Instantiate(*copy, nullptr, true);
    auto* probe2 = second->GetComponent<Probe>();
    EXPECT_EQ(probe2->count, 42);
    EXPECT_EQ(probe2->working, 0);
    EXPECT_EQ(probe2->targets[0].Get(), parent);
    EXPECT_EQ(probe2->other.Get(), &second->transform().GetChild(0)->gameObject());
    EXPECT_EQ(second->transform().position(), Vector3(10, 0, 0));
    // A copy made without a parent goes into the active scene.
    EXPECT_EQ(&second->scene(), &engine.activeScene());

    engine.RunFrame(0.02f);
    EXPECT_EQ(probe->startCount, 1);
    EXPECT_EQ(probe2->startCount, 1);

    // Typed forms and a pose given up front (the copy's Awake sees it).
    Probe* typed = Instantiate<Probe>(egg, nullptr);
    ASSERT_NE(typed, nullptr);
    // The scalar part comes first, so (1, 0, 0, 0) is no rotation. With no parent given, the
    // position is also the world position.
    GameObject* placed = Instantiate(egg, Vector3(0, 5, 0), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(placed->transform().position(), Vector3(0, 5, 0));
}

TEST_F(Templates, ACopyParentedInsideItsOriginalCopiesTheOriginalOnce)
{
    GameObject* original = engine.CreateGameObject("Original");
    GameObject* arm = engine.CreateGameObject("Arm", nullptr, &original->transform());
    // Builds Original/Arm/Hand. The Marker on Hand shows later that components are copied down to
    // the deepest level.
    engine.CreateGameObject("Hand", nullptr, &arm->transform())->AddComponent<Marker>();
    // The new parent is part of the tree being copied. If the copy were picked up as one more
    // child of Arm, it would be copied into itself without end.
    GameObject* copy = Instantiate(*original, &arm->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &arm->transform());
    // Original/Arm/{Hand, Original(Clone)/Arm/Hand}: the copy holds what the original held before.
    EXPECT_EQ(arm->transform().childCount(), 2);
    ASSERT_EQ(copy->transform().childCount(), 1);
    Transform* copiedArm = copy->transform().GetChild(0);
    // One child and not two: the copied Arm holds Hand but no second "Original(Clone)".
    ASSERT_EQ(copiedArm->childCount(), 1);
    EXPECT_EQ(copiedArm->GetChild(0)->gameObject().name(), "Hand");
    EXPECT_NE(copiedArm->GetChild(0)->gameObject().GetComponent<Marker>(), nullptr);
    EXPECT_EQ(copiedArm->GetChild(0)->childCount(), 0);
}

TEST_F(Templates, ResourcesLoadTemplatesAndTextsByPath)
{
    TemplateRef panel = Resources::LoadTemplate("Views/Panel");
    ASSERT_TRUE(panel);
    // The stored path includes the resources folder, so it is the path within the content folder
    // and not the one the caller passed.
    EXPECT_EQ(panel.Path(), "resources/Views/Panel");
    EXPECT_EQ(Resources::LoadTemplate("Views/Panel"), panel); // cached
    EXPECT_EQ(Resources::LoadText("Words/Names").value_or(""), "Ann\nBob\n");

    // Capturing starts here so that the next three checks cover just the two missing resources.
    LogCapture log(LogLevel::Warning);
    EXPECT_FALSE(Resources::LoadTemplate("Views/Missing"));
    EXPECT_FALSE(Resources::LoadText("Words/Missing").has_value());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u); // a missing resource is the caller's to report
    // A path that climbs out of the resources folder gives no text either, but unlike a missing
    // file it does log, since the request itself is wrong.
    EXPECT_FALSE(Resources::LoadText("../build").has_value());
    EXPECT_TRUE(log.Contains("unsafe"));
}

TEST_F(Templates, ATemplateThatIncludesItselfFailsCleanly)
{
    Write("templates/loop.json", R"({"name": "Loop", "children": [{"template": "templates/loop"}]})");
    LogCapture log(LogLevel::Error);
    // Reading the child asks for the same template while it is still being loaded. That inner
    // request is refused with an error, or the two would call each other without end.
    TemplateRef loop = library->LoadTemplate("templates/loop");
    EXPECT_TRUE(log.Contains("includes itself"));
    // The outer load survives with the inner instance skipped.
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop.Root()->transform().childCount(), 0);
}

// Together with SpawnUser this closes a circle: the preset names a template, whose component names
// the preset again.
struct SpawnPreset : Preset
{
    TemplateRef spawn;
    int capacity = 0;
    void VisitFields(FieldVisitor& aVisitor) override
    {
        aVisitor.Field("spawn", spawn);
        aVisitor.Field("capacity", capacity);
    }
};

// Its one field leads from a template's component back to a preset.
struct SpawnUser : Behaviour
{
    AssetRef<SpawnPreset> preset;
    void VisitFields(FieldVisitor& aVisitor) override { aVisitor.Field("preset", preset); }
};

TEST_F(Templates, APresetThatReachesItselfThroughATemplateIsCachedWhole)
{
    // The files written below name both types, so they are registered before the load. The
    // registry belongs to this test's fixture, so other tests do not see them.
    registry.RegisterPreset<SpawnPreset>("SpawnPreset");
    registry.Register<SpawnUser>("SpawnUser");
    Write("presets/spawn.json", R"({"type": "SpawnPreset", "fields": {"spawn": "templates/user", "capacity": 7}})");
    Write("templates/user.json",
          R"({"name": "User", "components": [{"type": "SpawnUser", "fields": {"preset": "presets/spawn"}}]})");
    LogCapture log(LogLevel::Error);
    // Loading the preset loads templates/user, whose SpawnUser asks for presets/spawn again while
    // the first load is still under way. The inner request logs the error, and the outer one goes
    // on to finish both fields.
    std::shared_ptr<Preset> first = library->LoadPreset("presets/spawn");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(log.Contains("preset includes itself"));
    std::shared_ptr<Preset> again = library->LoadPreset("presets/spawn");
    // Shared pointers compare by address, so this demands the same object and not an equal one. A
    // half-filled preset cached by the inner request would fail here.
    EXPECT_EQ(again, first) << "the finished preset is the one cached";
    auto* spawn = dynamic_cast<SpawnPreset*>(again.get());
    ASSERT_NE(spawn, nullptr);
    // The 7 comes after "spawn" in the file, so it shows that reading went on past the field where
    // the circle was cut; the default would be 0.
    EXPECT_EQ(spawn->capacity, 7);
    EXPECT_TRUE(spawn->spawn) << "the outer load keeps its template";
}

} // namespace
} // namespace datatest
