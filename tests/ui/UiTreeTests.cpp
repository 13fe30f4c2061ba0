/*
 * Drives the UI without drawing: the tests build small trees of objects, run frames to lay them
 * out, then send pointer events or read the draw list. The base fixture sets up an 800x600 screen,
 * the tween module, the UI system and one canvas, and turns real input off so that presses come
 * from the test. Recorders write to one shared log, which shows the order of events across
 * objects. Layout is resolved in a frame or by ForceLayout, so a changed rectangle needs one of
 * them before positions are compared.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/Widgets.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/input/Input.h>
#include <platform/input/Screen.h>
#include <platform/tween/TweenModule.h>
#include <platform/tween/TweenShortcuts.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <string>
#include <vector>

using namespace platform;

namespace
{

// Records every pointer event it gets as "<object>:<event>".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler
{
public:
    // Must be set before the first event arrives, as Note writes through it without a check. The
    // Record helper of the fixture does this.
    std::vector<std::string>* log = nullptr;
    void Note(const char* aWhat) { log->push_back(gameObject().name() + ":" + aWhat); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
};

// A widget-toolkit button: what the UI camera sends.
class WidgetProbe : public Behaviour, public IWidgetEvents
{
public:
    std::vector<std::string> events;
    void OnHover(bool aOver) override { events.push_back(aOver ? "over" : "out"); }
    void OnPress(bool aDown) override { events.push_back(aDown ? "press" : "release"); }
    void OnClick() override { events.push_back("click"); }
    void OnDrag(Vector2) override
    {
        // Folds a run of drag events into one entry, so the expected list doesn't depend on how
        // many moves a drag took.
        if (events.empty() || events.back() != "drag")
            events.push_back("drag");
    }
};

class UiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The screen centre is (400, 300), the point that a position of {0, 0} on the canvas maps
        // to at scale 1. Many presses in the tests go there.
        Screen::SetSize(800, 600);
        AddTweenModule(_engine);
        _ui = &AddUiSystem(_engine);
        _ui->SetReadInput(false);
        _canvas = GameObject::Create("Canvas");
        _canvas->AddComponent<Canvas>();
    }

    // A point-anchored element of aSize at aPosition from its parent's centre.
    GameObject* Element(const char* aName, GameObject* aParent, Vector2 aPosition, Vector2 aSize)
    {
        GameObject* go = GameObject::Create(aName, &aParent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = aPosition;
        rt->sizeDelta = aSize;
        return go;
    }

    // Adding a Recorder also makes the object take hits, even when it has no graphic.
    Recorder* Record(GameObject* aObject)
    {
        auto* r = aObject->AddComponent<Recorder>();
        r->log = &_log;
        return r;
    }

    // A frame lasts 0.02 s. Tests that wait for a tween or for scrolling work out their frame
    // counts from it.
    void Frame(int aCount = 1) { _engine.RunFrames(aCount, 0.02f); }

    Engine _engine;
    UiSystem* _ui = nullptr;
    GameObject* _canvas = nullptr;
    std::vector<std::string> _log;
};

// Builds the box from two opposite corners, the lower-left c[0] and the upper-right c[2]. It
// matches the drawn area for upright rectangles; under rotation it is no bounding box. The object
// must have a RectTransform.
Rect ScreenBox(GameObject* aObject)
{
    Vector3 c[4];
    aObject->GetComponent<RectTransform>()->GetWorldCorners(c);
    return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
}

void ExpectBox(const Rect& aBox, float aX, float aY, float aW, float aH, const char* aWhat)
{
    EXPECT_NEAR(aBox.x, aX, 1e-3f) << aWhat;
    EXPECT_NEAR(aBox.y, aY, 1e-3f) << aWhat;
    EXPECT_NEAR(aBox.width, aW, 1e-3f) << aWhat;
    EXPECT_NEAR(aBox.height, aH, 1e-3f) << aWhat;
}

TEST_F(UiTest, AnchorsFollowAResize)
{
    GameObject* stretched = Element("Panel", _canvas, {}, {});
    // The offsets apply inwards from the anchored edges: 800 - 10 - 10 = 780 wide and 600 - 20 -
    // 20 = 560 high. On the 400x800 screen the same offsets give 380 by 760.
    stretched->GetComponent<RectTransform>()->SetAnchorsAndOffsets({0, 0}, {1, 1}, {10, 20}, {-10, -20});
    GameObject* corner = Element("Close", _canvas, {-60, -40}, {100, 50});
    auto* rt = corner->GetComponent<RectTransform>();
    // Anchored to the upper-right corner, so the centre sits at (800 - 60, 600 - 40). Taking off
    // half the size gives the lower-left corner (690, 535).
    rt->anchorMin = rt->anchorMax = Vector2(1, 1);
    GameObject* child = Element("Icon", stretched, {0, 0}, {20, 20});
    // With both pivot and anchors at the lower-left, a position of {0, 0} puts the icon's corner
    // on its parent's corner.
    child->GetComponent<RectTransform>()->pivot = Vector2(0, 0);
    child->GetComponent<RectTransform>()->anchorMin = child->GetComponent<RectTransform>()->anchorMax = Vector2(0, 0);

    Frame();
    ExpectBox(ScreenBox(stretched), 10, 20, 780, 560, "stretched at 800x600");
    ExpectBox(ScreenBox(corner), 800 - 60 - 50, 600 - 40 - 25, 100, 50, "corner at 800x600");
    ExpectBox(ScreenBox(child), 10, 20, 20, 20, "child at its parent's lower-left");

    Screen::SetSize(400, 800);
    Frame();
    ExpectBox(ScreenBox(stretched), 10, 20, 380, 760, "stretched at 400x800");
    ExpectBox(ScreenBox(corner), 400 - 110, 800 - 65, 100, 50, "corner at 400x800");
}

TEST_F(UiTest, ScalerAndRotationAndScale)
{
    auto* scaler = _canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {400, 300};
    // 1 matches the height: 600 / 300 = 2. The width would give 800 / 400 = 2 as well, so the
    // expected factor is the same for both.
    scaler->matchWidthOrHeight = 1.0f;
    GameObject* box = Element("Box", _canvas, {50, 0}, {100, 100});
    Frame();
    EXPECT_FLOAT_EQ(_canvas->GetComponent<Canvas>()->appliedScaleFactor(), 2.0f);
    // The centre lies 50 units right of the middle, which is 100 pixels, and the 100 unit side
    // becomes 200 pixels. The box therefore runs from x 400 to 600 and from y 200 to 400.
    ExpectBox(ScreenBox(box), 400 + 100 - 100, 300 - 100, 200, 200, "canvas units are two pixels");

    // Half scale leaves a square of 100 pixels around (500, 300). Turned by 45 degrees, its
    // corners reach 70.7 pixels along the axes, so 68 up is inside. The point 48 right and 48 up
    // is 67.9 away towards a flat side that is 50 away, so it is outside, though the unrotated
    // square would contain it.
    box->transform().SetLocalScale(Vector3(0.5f, 0.5f, 1));
    box->transform().SetLocalEulerAngles(Vector3(0, 0, 45));
    Frame();
    EXPECT_EQ(_ui->Raycast({500, 300}), nullptr) << "no input component, no raycast graphic";
    box->AddComponent<Image>();
    EXPECT_EQ(_ui->Raycast({500, 368}), box) << "a rotated square reaches further along its diagonal";
    EXPECT_EQ(_ui->Raycast({548, 348}), nullptr) << "but not into its cut corner";
}

TEST_F(UiTest, AlphaMultipliesDownTheTree)
{
    GameObject* outer = Element("Outer", _canvas, {}, {200, 200});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = Element("Inner", outer, {}, {100, 100});
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* image = Element("Image", inner, {}, {50, 50});
    image->AddComponent<Image>()->color = Color(1, 0, 0, 0.8f);
    GameObject* free = Element("Free", inner, {}, {50, 50});
    auto* freeGroup = free->AddComponent<CanvasGroup>();
    // Cuts the group off from both parents, so its 0.9 is used alone and not multiplied down to
    // 0.225.
    freeGroup->ignoreParentGroups = true;
    freeGroup->alpha = 0.9f;
    free->AddComponent<Image>();
    Frame();
    const auto& items = _ui->BuildDrawList();
    ASSERT_EQ(items.size(), 2u);
    // Outer group, inner group and the image's own colour multiply: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_NEAR(items[0].color.a, 0.2f, 1e-5f);
    EXPECT_NEAR(items[1].color.a, 0.9f, 1e-5f);

    // The image under the faded group drops out of the list. The other one stays because its group
    // ignores its parents.
    outer->GetComponent<CanvasGroup>()->alpha = 0.0f;
    EXPECT_EQ(_ui->BuildDrawList().size(), 1u) << "a fully faded group draws nothing";
    Object::DestroyImmediate(outer);
    Object::DestroyImmediate(free);

    // Widgets: a toast's container fades its backing and its text, under a panel's alpha.
    GameObject* panel = Element("Panel", _canvas, {}, {300, 300});
    panel->AddComponent<UIPanel>()->alpha = 0.5f;
    GameObject* container = Element("Container", panel, {}, {200, 100});
    auto* containerWidget = container->AddComponent<UIWidget>();
    containerWidget->SetAlpha(0.5f);
    GameObject* backing = Element("Backing", container, {}, {200, 100});
    // A widget passes its own alpha on to its children. The label below therefore gets 0.5 * 0.5 *
    // 0.8 = 0.2 without setting an alpha itself.
    backing->AddComponent<UISprite>()->SetAlpha(0.8f);
    GameObject* label = Element("Label", backing, {}, {200, 100});
    label->AddComponent<UILabel>()->text = "Oops!";
    Frame();
    const auto& widgets = _ui->BuildDrawList();
    ASSERT_EQ(widgets.size(), 2u);
    EXPECT_NEAR(widgets[0].color.a, 0.2f, 1e-5f) << "panel x container x own";
    EXPECT_NEAR(widgets[1].color.a, 0.2f, 1e-5f) << "the backing sprite's alpha reaches the label too";
    containerWidget->SetAlpha(0.0f);
    EXPECT_TRUE(_ui->BuildDrawList().empty()) << "a faded-out container hides its contents";
}

TEST_F(UiTest, TopmostElementTakesThePress)
{
    GameObject* back = Element("Back", _canvas, {}, {200, 200});
    // Back covers x 300 to 500 and Front x 350 to 550, so x 480 lies in both and x 320 in Back
    // alone.
    GameObject* front = Element("Front", _canvas, {50, 0}, {200, 200});
    Record(back);
    Record(front);
    Frame();
    EXPECT_EQ(_ui->Raycast({480, 300}), front) << "later siblings draw on top";
    EXPECT_EQ(_ui->Raycast({320, 300}), back);

    // Takes effect for the next hit test without a frame in between.
    back->GetComponent<RectTransform>()->depth = 5;
    EXPECT_EQ(_ui->Raycast({480, 300}), back) << "explicit depth wins over child order";

    GameObject* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 10;
    GameObject* cover = Element("Cover", overlay, {}, {800, 600});
    Record(cover);
    Frame();
    EXPECT_EQ(_ui->Raycast({480, 300}), cover) << "a canvas with a higher order is on top";
    // The cover still fills the screen, but hits now pass through to the canvas below. Back is
    // found there because its depth of 5 still beats Front.
    cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(_ui->Raycast({480, 300}), back) << "a group that blocks nothing lets the press through";

    _ui->PointerDown(0, {480, 300});
    EXPECT_TRUE(_ui->pressHeldByUi());
    _ui->PointerUp(0, {480, 300});
    EXPECT_FALSE(_ui->pressHeldByUi());
    // Enter comes before down even without an earlier move, and exit follows the click because a
    // lifted finger no longer points at anything.
    EXPECT_EQ(_log, (std::vector<std::string>{"Back:enter", "Back:down", "Back:up", "Back:click", "Back:exit"}));

    _ui->PointerDown(1, {10, 10});
    EXPECT_FALSE(_ui->pressHeldByUi()) << "a press on empty screen is the game's";
    _ui->PointerUp(1, {10, 10});
}

TEST_F(UiTest, ClippingPanelCutsHits)
{
    GameObject* panel = Element("Viewport", _canvas, {}, {100, 100});
    panel->AddComponent<RectMask>();
    // The row covers y 330 to 430 and the viewport y 250 to 350, so just the strip from 330 to 350
    // can be hit.
    GameObject* row = Element("Row", panel, {0, 80}, {100, 100});
    Record(row);
    Frame();
    EXPECT_EQ(_ui->Raycast({400, 340}), row) << "inside both";
    EXPECT_EQ(_ui->Raycast({400, 370}), nullptr) << "inside the row, outside the panel";
    const auto& items = _ui->BuildDrawList();
    (void)items;
    Image* img = row->AddComponent<Image>();
    (void)img;
    const auto& drawn = _ui->BuildDrawList();
    // The mask adds no item of its own. The list holds the row's image, which carries the
    // viewport's rectangle as its clip.
    ASSERT_EQ(drawn.size(), 1u);
    ExpectBox(drawn[0].clip, 350, 250, 100, 100, "draws are clipped to the panel");
}

TEST_F(UiTest, ReleaseGoesToThePressedElementAfterItMoved)
{
    GameObject* a = Element("A", _canvas, {}, {100, 100});
    GameObject* b = Element("B", _canvas, {300, 0}, {100, 100});
    Record(a);
    Record(b);
    Frame();
    _ui->PointerDown(0, {400, 300});
    // Swaps what lies under the finger while it is down. ForceLayout applies the new positions at
    // once, so the release is tested against B.
    a->GetComponent<RectTransform>()->anchoredPosition = Vector2(-300, 0);
    b->GetComponent<RectTransform>()->anchoredPosition = Vector2(0, 0);
    _ui->ForceLayout();
    _ui->PointerUp(0, {400, 300});
    EXPECT_EQ(_log, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:exit"}))
        << "B is under the release but never got the press: no up, no click for it; A gets no click";

    _log.clear();
    // A is centred on x 100 since the move above: 400 - 300.
    _ui->PointerDown(0, {100, 300});
    a->SetActive(false);
    _ui->PointerUp(0, {100, 300});
    EXPECT_EQ(_log, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:exit"}))
        << "a hidden pressed element still gets its release";

    _log.clear();
    a->SetActive(true);
    _ui->ForceLayout();
    _ui->PointerDown(0, {100, 300});
    // No frame runs between the destroy and the release, so the dispatcher itself has to notice
    // that the pressed object is gone.
    Object::Destroy(a);
    _ui->PointerUp(0, {100, 300});
    EXPECT_EQ(_log, (std::vector<std::string>{"A:enter", "A:down"})) << "a destroyed one gets nothing";
}

TEST_F(UiTest, ButtonsCallByNameWithArgumentsAndRespectInteractable)
{
    ComponentRegistry registry;
    RegisterUiComponents(registry);
    // The registry is a local of this test, so the current pointer is set back to null at the end
    // and doesn't outlive it.
    ComponentRegistry::SetCurrent(&registry);

    GameObject* go = Element("Play", _canvas, {}, {100, 100});
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    GameObject* menu = GameObject::Create("Menu");
    auto* receiver = menu->AddComponent<Recorder>();
    receiver->log = &_log;
    // Starts at -1, which the callback doesn't send, so the 7 checked below proves that the
    // message arrived with its int argument.
    int level = -1;
    receiver->RegisterMessage("OnPlay", [&](const MessageArg& aArg) {
        if (const int* v = std::get_if<int>(&aArg))
            level = *v;
    });
    Callback call;
    call.target = Ref<GameObject>(menu);
    call.method = "OnPlay";
    call.argument.kind = CallbackArgument::Kind::Int;
    call.argument.intValue = 7;
    // Callbacks stored as data and handlers subscribed in code both hang on the same button, and
    // one click must run both.
    button->onClick.callbacks.push_back(call);
    int codeClicks = 0;
    button->clicked.Subscribe([&] { ++codeClicks; });
    Frame();

    _ui->PointerDown(3, {400, 300});
    EXPECT_TRUE(button->isPressed());
    _ui->PointerUp(3, {400, 300});
    EXPECT_EQ(level, 7);
    EXPECT_EQ(codeClicks, 1);

    button->interactable = false;
    _ui->PointerDown(3, {400, 300});
    _ui->PointerUp(3, {400, 300});
    EXPECT_EQ(codeClicks, 1);
    button->interactable = true;
    // The button's own flag is on again here, so it is the group alone that blocks this click.
    go->AddComponent<CanvasGroup>()->interactable = false;
    _ui->PointerDown(3, {400, 300});
    _ui->PointerUp(3, {400, 300});
    EXPECT_EQ(codeClicks, 1) << "a non-interactable group turns its buttons off";
    ComponentRegistry::SetCurrent(nullptr);
}

TEST_F(UiTest, ToggleFlipsAndShowsItsGraphic)
{
    GameObject* go = Element("Sound", _canvas, {}, {100, 100});
    go->AddComponent<Image>();
    auto* toggle = go->AddComponent<Toggle>();
    GameObject* check = Element("Check", go, {}, {50, 50});
    auto* mark = check->AddComponent<Image>();
    // The press lands at the centre, where the check mark lies over the toggle. With its raycasts
    // off, the hit goes to the toggle's own image.
    mark->raycastTarget = false;
    toggle->graphic = Ref<Graphic>(mark);
    std::vector<bool> changes;
    toggle->onValueChanged.Subscribe([&](bool v) { changes.push_back(v); });
    Frame();
    _ui->PointerDown(0, {400, 300});
    _ui->PointerUp(0, {400, 300});
    // One click leaves the toggle off, so it began switched on. The graphic follows the state by
    // being enabled or disabled.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->enabled());
    // Changes the state and the graphic but skips onValueChanged, so the list still holds just the
    // one false from the click.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark->enabled());
    EXPECT_EQ(changes, (std::vector<bool>{false}));
}

class ScrollTest : public UiTest
{
protected:
    void SetUp() override
    {
        // The base set-up must run first, since it creates the canvas that the view is attached
        // to.
        UiTest::SetUp();
        _view = Element("View", _canvas, {}, {200, 200});
        _view->AddComponent<Image>();
        _view->AddComponent<RectMask>();
        _scroll = _view->AddComponent<ScrollRect>();
        _content = Element("Content", _view, {}, {200, 0});
        auto* crt = _content->GetComponent<RectTransform>();
        // Anchored across the top edge of the view with its pivot at the top, so the content takes
        // the view's width and grows downwards as the layout sets its height.
        crt->anchorMin = Vector2(0, 1);
        crt->anchorMax = Vector2(1, 1);
        crt->pivot = Vector2(0.5f, 1);
        crt->sizeDelta = Vector2(0, 0);
        auto* layout = _content->AddComponent<VerticalLayoutGroup>();
        layout->fitHeightToContent = true;
        layout->spacing = 10;
        for (int i = 0; i < 10; ++i)
        {
            GameObject* row = Element(("Row" + std::to_string(i)).c_str(), _content, {}, {200, 50});
            row->AddComponent<Image>();
            _rows.push_back(row->AddComponent<Button>());
            // i is captured by value, so each handler keeps its own row number after the loop
            // moves on.
            _rows.back()->clicked.Subscribe([this, i] { _clicked.push_back(i); });
        }
        _scroll->content = Ref<RectTransform>(crt);
        // Runs the first layout. Until then the content still has height 0 and the rows are not
        // stacked.
        Frame();
    }

    // The content's top edge measured from the view's centre: 100 at the start of the list, half
    // the view's height of 200, and larger the further the list is scrolled.
    float ContentY() { return _content->transform().localPosition().y; }

    GameObject* _view = nullptr;
    GameObject* _content = nullptr;
    ScrollRect* _scroll = nullptr;
    std::vector<Button*> _rows;
    std::vector<int> _clicked;
};

TEST_F(ScrollTest, LayoutStacksRowsAndFitsTheContent)
{
    // Ten rows of 50 and the nine gaps of 10 between them: 590.
    EXPECT_FLOAT_EQ(_content->GetComponent<RectTransform>()->rect().height, 10 * 50 + 9 * 10);
    // The view covers y 200 to 400, so the first row fills 350 to 400. The second starts a row and
    // a gap lower, at 350 - 60 = 290.
    ExpectBox(ScreenBox(&_rows[0]->gameObject()), 300, 350, 200, 50, "first row at the top of the view");
    ExpectBox(ScreenBox(&_rows[1]->gameObject()), 300, 290, 200, 50, "second row one row and a gap lower");
    EXPECT_NEAR(_scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "the top shows: the end in y-up terms";
}

TEST_F(ScrollTest, ShortTapClicksADragBeyondTheThresholdCancelsIt)
{
    _ui->PointerDown(0, {400, 375});
    _ui->PointerMove(0, {400, 380});
    _ui->PointerUp(0, {400, 380});
    EXPECT_EQ(_clicked, (std::vector<int>{0})) << "5 px is below the threshold: still a tap";

    _ui->PointerDown(0, {400, 375});
    // 15 px is beyond the threshold, so the scroll takes the press over and the button must not
    // click on release, even though it lies under the finger when the drag begins.
    _ui->PointerMove(0, {400, 390});
    EXPECT_TRUE(_scroll->isDragging());
    EXPECT_FALSE(_rows[0]->isPressed()) << "the drag took the press from the button";
    _ui->PointerMove(0, {400, 450});
    _ui->PointerUp(0, {400, 450});
    EXPECT_EQ(_clicked, (std::vector<int>{0}));
    // The 60 px run from 390, where the drag began, to 450. The first 15 px that went into passing
    // the threshold don't move the content.
    EXPECT_NEAR(ContentY(), 100.0f + 60.0f, 1e-3f) << "content follows the finger from where the drag began";
}

TEST_F(ScrollTest, InertiaCarriesOnAndElasticPullsBack)
{
    _ui->PointerDown(0, {400, 300});
    for (int i = 1; i <= 5; ++i)
    {
        // 20 px per frame of 0.02 s gives a speed of 1000 px per second at release. A frame after
        // each move lets the scroll measure it.
        _ui->PointerMove(0, {400, 300.0f + 20.0f * i});
        Frame();
    }
    _ui->PointerUp(0, {400, 400});
    const float released = ContentY();
    Frame(5);
    EXPECT_GT(ContentY(), released + 5.0f) << "the list keeps moving after release";
    _engine.SetTimeScale(0.0f);
    // 6 s of frames at time scale 0. The slowing down must use unscaled time, or the list would
    // still have its speed.
    Frame(300);
    EXPECT_NEAR(_scroll->velocity().y, 0.0f, 1e-3f) << "it comes to rest, also at time scale 0";

    // Past the top edge: springs back to the start.
    _scroll->SetVerticalNormalizedPosition(1.0f);
    // The time scale stays 0 from here on, so the spring below is tested without scaled time as
    // well.
    Frame();
    _ui->PointerDown(0, {400, 300});
    _ui->PointerMove(0, {400, 285}); // the drag starts here
    // 100 px below the point where the drag began. An undamped pull would put the content at 0;
    // the checks ask for something between 10 and 100.
    _ui->PointerMove(0, {400, 185});
    const float pulled = ContentY();
    EXPECT_LT(pulled, 100.0f);
    EXPECT_GT(pulled, 100.0f - 90.0f) << "pulling past the edge is damped";
    _ui->PointerUp(0, {400, 185});
    Frame(100);
    EXPECT_NEAR(ContentY(), 100.0f, 0.5f);

    _scroll->movementType = ScrollRect::MovementType::Clamped;
    _scroll->SetVerticalNormalizedPosition(0.0f);
    Frame();
    // Position 0 is the end of the list. The content can travel 590 - 200 = 390 beyond its resting
    // 100, which makes 490.
    EXPECT_NEAR(ContentY(), 100.0f + 590.0f - 200.0f, 1e-3f) << "scrolled to the end";
}

TEST_F(UiTest, WidgetRootAnchorsAndCamera)
{
    Screen::SetSize(828, 1792);
    GameObject* rootObject = GameObject::Create("UI Root");
    auto* root = rootObject->AddComponent<UIRoot>();
    // The design height equals the screen height at first, so one unit is one pixel: 828 + 20 =
    // 848 and 1792 + 20 = 1812.
    root->manualHeight = 1792;
    rootObject->AddComponent<UICamera>();
    GameObject* view = GameObject::Create("TransitionView", &rootObject->transform());
    auto* widget = view->AddComponent<UISprite>();
    Frame();
    // The four numbers are distances from the target's left, bottom, right and top edges, so
    // negative first ones and positive last ones reach outwards.
    widget->SetAnchor(&rootObject->transform(), -10, -10, 10, 10);
    EXPECT_EQ(widget->width(), 848);
    EXPECT_EQ(widget->height(), 1812);
    ExpectBox(ScreenBox(view), -10, -10, 848, 1812, "covers the root and 10 beyond each edge");

    Screen::SetSize(1080, 2400);
    Frame();
    // The design height stays fixed while the screen grows, so the width in units follows the
    // screen's shape: 1080 * 1792 / 2400 = 806.4, plus the 20 from the anchors.
    EXPECT_EQ(root->activeHeight(), 1792);
    EXPECT_NEAR(widget->rectTransform().rect().height, 1812.0f, 1e-3f) << "still design units";
    EXPECT_NEAR(widget->rectTransform().rect().width, 1080.0f * 1792.0f / 2400.0f + 20.0f, 1e-2f)
        << "anchors resolve again after a resize";

    auto* probe = view->AddComponent<WidgetProbe>();
    Frame();
    _ui->PointerMove(-1, {540, 1200});
    _ui->PointerDown(-1, {540, 1200});
    _ui->PointerUp(-1, {540, 1200});
    // Far outside the screen, so that the pointer leaves the widget and the "out" event comes.
    _ui->PointerMove(-1, {5000, 5000});
    EXPECT_EQ(probe->events, (std::vector<std::string>{"over", "press", "release", "click", "out"}));
    probe->events.clear();
    _ui->PointerDown(-1, {540, 1200});
    // 100 px is a drag, so the release brings no click. There is no "out" either: pointer -1 still
    // hovers over the widget after it is released.
    _ui->PointerMove(-1, {540, 1300});
    _ui->PointerUp(-1, {540, 1300});
    EXPECT_EQ(probe->events, (std::vector<std::string>{"over", "press", "drag", "release"})) << "a drag is no click";
}

TEST_F(UiTest, DispatchRunsBeforeGameHooksAtTimeScaleZero)
{
    struct Poller : Behaviour
    {
        UiSystem* ui = nullptr;
        std::vector<bool> seen;
        // Runs once a frame even at time scale 0 and notes what game code would see at that
        // moment.
        void Update() override { seen.push_back(ui->pressHeldByUi()); }
    };
    GameObject* button = Element("Button", _canvas, {}, {100, 100});
    Record(button);
    auto* poller = GameObject::Create("Draw")->AddComponent<Poller>();
    poller->ui = _ui;
    _engine.SetTimeScale(0.0f);
    // Gives the poller its first entry, before any press. The frame with the touch adds the
    // second, which is the one checked.
    Frame();
    Input::Install(_engine);
    _ui->SetReadInput(true);
    InputEvent touch;
    touch.type = InputEvent::Type::PointerDown;
    touch.pointerId = 1;
    touch.position = {400, 300};
    Input::State().Queue(touch);
    Frame();
    EXPECT_EQ(_log, (std::vector<std::string>{"Button:enter", "Button:down"}));
    ASSERT_EQ(poller->seen.size(), 2u);
    EXPECT_TRUE(poller->seen.back()) << "game hooks of the same frame see the UI holding the press";

    touch.type = InputEvent::Type::PointerUp;
    Input::State().Queue(touch);
    // Three frames, so that a hover brought back in a later frame would show up as an extra enter
    // in the log.
    Frame(3);
    EXPECT_EQ(_log, (std::vector<std::string>{"Button:enter", "Button:down", "Button:up", "Button:click",
                                              "Button:exit"}))
        << "a lifted finger leaves no hover behind (the primary pointer it drove is no mouse)";
}

TEST_F(UiTest, MultiTouchKeepsPressesApart)
{
    GameObject* left = Element("Left", _canvas, {-200, 0}, {100, 100});
    GameObject* right = Element("Right", _canvas, {200, 0}, {100, 100});
    Record(left);
    Record(right);
    Frame();
    // The second finger goes down before the first is lifted. Each release must go to the element
    // its own pointer pressed, and lifting finger 0 must leave the press of finger 1 held.
    _ui->PointerDown(0, {200, 300});
    _ui->PointerDown(1, {600, 300});
    _ui->PointerUp(0, {200, 300});
    EXPECT_TRUE(_ui->IsPressHeldByUi(1));
    EXPECT_FALSE(_ui->IsPressHeldByUi(0));
    _ui->PointerUp(1, {600, 300});
    EXPECT_EQ(_log, (std::vector<std::string>{"Left:enter", "Left:down", "Right:enter", "Right:down", "Left:up",
                                              "Left:click", "Left:exit", "Right:up", "Right:click", "Right:exit"}));
}

TEST_F(UiTest, FillAmountsClampAndTweens)
{
    GameObject* bar = Element("Bar", _canvas, {}, {100, 10});
    auto* image = bar->AddComponent<Image>();
    image->type = Image::Type::Filled;
    struct Case
    {
        float in;
        float out;
    };
    // Below 0, above 1 and NaN are forced into range. The NaN case comes last and leaves the fill
    // at 0, where the tween below starts.
    for (const Case& c : {Case{0.25f, 0.25f}, Case{-1.0f, 0.0f}, Case{3.0f, 1.0f}, Case{std::nanf(""), 0.0f}})
    {
        image->SetFillAmount(c.in);
        EXPECT_EQ(image->fillAmount(), c.out) << c.in;
    }
    DoFillAmount(*image, 1.0f, 0.2f).SetEase(Ease::Linear);
    auto* group = bar->AddComponent<CanvasGroup>();
    DoFade(*group, 0.0f, 0.2f).SetUpdate(true);
    _engine.SetTimeScale(0.0f);
    // 0.1 s is half the fade. Out-quad at 0.5 is 0.75, so alpha has gone from 1 down to 0.25.
    Frame(5);
    EXPECT_EQ(image->fillAmount(), 0.0f) << "scaled fill waits at time scale 0";
    EXPECT_NEAR(group->alpha, 0.25f, 1e-3f) << "unscaled fade half way (out-quad)";
    _engine.SetTimeScale(1.0f);
    // 0.2 s at normal speed gives the scaled fill its full duration, as none of its time had
    // passed before.
    Frame(10);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    EXPECT_EQ(group->alpha, 0.0f);
    Object::Destroy(bar);
    Frame();
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0);
}

} // namespace

namespace
{

// The midpoint of two opposite corners, so it is also right for a rotated rectangle, unlike the
// box it is taken from.
Vector2 ScreenCentre(GameObject* aObject)
{
    const Rect box = ScreenBox(aObject);
    return {box.x + box.width * 0.5f, box.y + box.height * 0.5f};
}

TEST_F(UiTest, MovesThroughTheTransformSurviveLayout)
{
    // Flying coins: world positions of canvas objects are screen pixels, also under a scaled canvas.
    _canvas->GetComponent<Canvas>()->scaleFactor = 2.0f;
    // Under the scale of 2 the position (150, 100) is 300 and 200 pixels from the centre, so the
    // counter sits at (700, 500), where the coin must arrive.
    GameObject* counter = Element("Counter", _canvas, {150, 100}, {20, 20});
    GameObject* container = Element("Coins", _canvas, {-50, 0}, {100, 100});
    Frame();
    // The pool: a coin made and put away at once, then taken out and placed before it was ever laid out.
    GameObject* coin = Element("Coin", container, {}, {10, 10});
    coin->SetActive(false);
    Frame();
    coin->SetActive(true);
    // Set before the coin has been laid out while active. The layout in the next frame has to take
    // this position over and not put the coin back at its anchored place.
    coin->transform().SetPosition(Vector3(100, 200, 0));
    Frame();
    const Vector2 placed = ScreenCentre(coin);
    EXPECT_NEAR(placed.x, 100.0f, 1e-3f);
    EXPECT_NEAR(placed.y, 200.0f, 1e-3f);

    DoMove(coin->transform(), counter->transform().position(), 0.2f).SetUpdate(true);
    // The move takes 10 frames. The two extra ones show that layout leaves the coin where the
    // tween put it.
    Frame(12);
    const Vector2 arrived = ScreenCentre(coin);
    EXPECT_NEAR(arrived.x, 400.0f + 300.0f, 1e-2f);
    EXPECT_NEAR(arrived.y, 300.0f + 200.0f, 1e-2f);

    // Back to the pool and out again somewhere else in one frame.
    coin->SetActive(false);
    Frame();
    coin->SetActive(true);
    coin->transform().SetPosition(Vector3(50, 60, 0));
    // A second frame makes sure that the position survives a further layout pass and doesn't
    // spring back to the counter.
    Frame(2);
    const Vector2 respawned = ScreenCentre(coin);
    EXPECT_NEAR(respawned.x, 50.0f, 1e-3f);
    EXPECT_NEAR(respawned.y, 60.0f, 1e-3f);
}

} // namespace

namespace
{

TEST_F(UiTest, ComponentsAddedOrRemovedAtRunTimeCount)
{
    // Hit tests and drawing remember which UI components an object has; changes must show at once.
    GameObject* go = Element("Slot", _canvas, {}, {100, 100});
    Frame();
    EXPECT_EQ(_ui->Raycast({400, 300}), nullptr) << "a bare rectangle takes no hits";
    auto* image = go->AddComponent<Image>();
    // No frame runs after AddComponent, so a remembered component list must be refreshed by the
    // addition itself.
    EXPECT_EQ(_ui->Raycast({400, 300}), go);
    EXPECT_EQ(_ui->BuildDrawList().size(), 1u);
    // Destroy is carried out at the end of the frame, so hit tests and drawing must skip a
    // component that is already marked.
    Object::Destroy(image);
    EXPECT_EQ(_ui->Raycast({400, 300}), nullptr) << "destroyed, though still listed until the frame ends";
    EXPECT_TRUE(_ui->BuildDrawList().empty());
    Frame();
    EXPECT_EQ(_ui->Raycast({400, 300}), nullptr);
    Record(go);
    EXPECT_EQ(_ui->Raycast({400, 300}), go) << "an input component alone takes hits";
    go->AddComponent<Image>()->color = Color(1, 1, 1, 0.5f);
    go->AddComponent<CanvasGroup>()->alpha = 0.5f;
    const auto& items = _ui->BuildDrawList();
    ASSERT_EQ(items.size(), 1u);
    // The image's 0.5 times the group's 0.5 gives 0.25.
    EXPECT_NEAR(items[0].color.a, 0.25f, 1e-5f) << "a group added later multiplies in";
}

} // namespace

namespace
{

TEST_F(UiTest, AWidgetWhoseRectangleWasDestroyedOnItsOwnTakesANewOne)
{
    GameObject* go = Element("Widget", _canvas, {0, 0}, {40, 20});
    auto* widget = go->AddComponent<UIWidget>();
    Frame();
    EXPECT_EQ(widget->width(), 40);
    // Removes the rectangle but keeps the object and its widget, which would be left with a stale
    // pointer if it stored the address unchecked.
    Object::DestroyImmediate(go->GetComponent<RectTransform>());
    Frame(); // the rectangle's memory is gone now
    // Asking for the rectangle gives a live one that is attached to the object, so GetComponent
    // returns the same one.
    RectTransform& fresh = widget->rectTransform();
    EXPECT_TRUE(fresh.IsAlive());
    EXPECT_EQ(go->GetComponent<RectTransform>(), &fresh);
    widget->SetWidth(64);
    EXPECT_EQ(widget->width(), 64);
    // Sizes come from content: one beyond int's range reads as its end, not an undefined conversion.
    fresh.sizeDelta = {1e30f, -1e30f};
    // A float of 1e30 can't be held by an int, and converting it directly is undefined in C++. The
    // size must be limited to the int range first, at both ends.
    EXPECT_EQ(widget->width(), std::numeric_limits<int>::max());
    EXPECT_EQ(widget->height(), std::numeric_limits<int>::min());
}

} // namespace
