// The UI element base, the button trigger, the resize handler and the widget tweens.
#include "../support/ScreenFixture.h"

#include "shell/ui/PreloaderView.h"
#include "shell/ui/UIButtonTrigger.h"
#include "shell/ui/UIElement.h"
#include "shell/ui/WidgetTweens.h"

#include <platform/core/Time.h>

#include <gtest/gtest.h>

using namespace platform;
using shelltest::ScreenWorld;

namespace
{

// Exercises the UI building blocks in a ScreenWorld: anchoring and activation of UIElement, screen
// size reports, button events and scaling, widget tweens and label size. Button tests create their
// button with MakeButton and call its OnPress, OnHover and OnClick directly, so no pointer input
// is simulated; Counter tallies the events that come out. Values set at a call are checked before
// a frame runs, while layout and tweens need frames first.
struct Counter
{
    int over = 0, out = 0, down = 0, up = 0, click = 0;
    // The handlers capture this, so a Counter must stay at the same address for as long as the
    // button can raise events. A second Attach to the same button would count each event twice.
    void Attach(UIButtonTrigger& aButton)
    {
        aButton.EventOver.Subscribe([this] { ++over; });
        aButton.EventOut.Subscribe([this] { ++out; });
        aButton.EventDown.Subscribe([this] { ++down; });
        aButton.EventUp.Subscribe([this] { ++up; });
        aButton.EventClick.Subscribe([this] { ++click; });
    }
};

// The object's name matters: the missing-label warning checked further down quotes it as `Play`.
UIButtonTrigger* MakeButton(ScreenWorld& aWorld)
{
    GameObject* go = GameObject::Create("Play", &aWorld.uiRoot->transform());
    go->AddComponent<UISprite>();
    return go->AddComponent<UIButtonTrigger>();
}

} // namespace

TEST(UIElement, AnchorCoversTheRootWithTenUnitsEachSideAndRoundsTiesToEven)
{
    ScreenWorld world;
    GameObject* go = GameObject::Create("View", &world.uiRoot->transform());
    go->AddComponent<UIWidget>();
    auto* view = go->AddComponent<UIElement>();
    // The offsets go left, top, right, bottom, with positive values pointing right and up. Against
    // a root of 828 x 1792, -10 and 10 give a width of 828 + 20 = 848, and 10 and -10 give a
    // height of 1792 + 20 = 1812. Equal margins on opposite sides leave the centre at zero.
    view->SetAnchor(world.uiRoot->transform(), -10, 10, 10, -10);
    world.Frame();
    const RectTransform* rt = RectTransform::Of(*go);
    EXPECT_FLOAT_EQ(rt->size().x, 848.0f);
    EXPECT_FLOAT_EQ(rt->size().y, 1812.0f);
    EXPECT_NEAR(go->transform().localPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(go->transform().localPosition().y, 0.0f, 1e-3f);

    struct Case
    {
        float in;
        int out;
    };
    // The ties are the interesting cases: 2.5 goes down to 2 but 3.5 goes up to 4, so plain
    // rounding away from zero would fail on 2.5 and -2.5. The last two are ordinary values that go
    // to the nearest integer.
    for (Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{-3.5f, -4}, Case{2.4f, 2}, Case{-0.6f, -1}})
        EXPECT_EQ(RoundToEven(c.in), c.out) << c.in;
    // Each side gets a tie, which shows that SetAnchor rounds the same way. The whole offsets are
    // stored at the call, so no frame is needed before reading them.
    view->SetAnchor(world.uiRoot->transform(), 2.5f, -3.5f, -2.5f, 3.5f);
    EXPECT_EQ(go->GetComponent<UIWidget>()->leftAnchor.absolute, 2);
    EXPECT_EQ(go->GetComponent<UIWidget>()->topAnchor.absolute, -4);
    EXPECT_EQ(go->GetComponent<UIWidget>()->rightAnchor.absolute, -2);
    EXPECT_EQ(go->GetComponent<UIWidget>()->bottomAnchor.absolute, 4);
}

TEST(UIElement, ActiveReadsTrueOnAFreshElementOfAnInactiveObject)
{
    ScreenWorld world;
    GameObject* go = GameObject::Create("Hidden", &world.uiRoot->transform());
    go->SetActive(false);
    go->AddComponent<UIWidget>();
    auto* element = go->AddComponent<UIElement>();
    EXPECT_TRUE(element->Active());
    // Active() already reads true here while the object is inactive. A setter that returned early
    // on an equal value would leave the object hidden, so the call has to reach the object
    // regardless.
    element->SetActive(true);
    EXPECT_TRUE(go->activeSelf());
    element->SetActive(false);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(element->Active());
}

TEST(ResizeScreenHandler, ReportsUiUnitsOnTheFirstFrameAndAfterEveryChangeButSkipsAnEmptySurface)
{
    // 1792 / 2400 = 0.7466667; ceil(0.7466667 * 1080) = 807.
    const auto r = ResizeScreenHandler::Compute(1792, 1080, 2400, 828);
    EXPECT_FLOAT_EQ(r.width, 807.0f);
    EXPECT_FLOAT_EQ(r.height, 1792.0f);
    EXPECT_FLOAT_EQ(r.scale, 807.0f / 828.0f);

    ScreenWorld world;
    std::vector<Vector2> reports;
    world.resize->OnResizeEvent([&](Vector2 aSize, float) { reports.push_back(aSize); });
    // The empty size is set before the first frame, so the handler never sees a usable surface
    // until the later SetSize.
    Screen::SetSize(0, 0);
    world.Frames(3);
    EXPECT_TRUE(reports.empty()) << "a 0 x 0 surface is not reported";
    EXPECT_FLOAT_EQ(world.resize->Width(), 828.0f) << "the defaults stand until a real report";
    Screen::SetSize(1080, 2400);
    world.Frame();
    // The second frame has the same size as the first and must add no report, hence exactly one
    // entry below.
    world.Frame();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FLOAT_EQ(reports[0].x, 807.0f);
    EXPECT_FLOAT_EQ(world.resize->Scale(), 807.0f / 828.0f);
    // At the design size the factor is 1792 / 1792 = 1, so the width is 828 and the scale 828 /
    // 828 = 1.
    Screen::SetSize(828, 1792);
    world.Frame();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FLOAT_EQ(reports[1].x, 828.0f);
    EXPECT_FLOAT_EQ(world.resize->Scale(), 1.0f);
}

TEST(UIButtonTrigger, ADisabledButtonSwallowsHoverPressAndClick)
{
    ScreenWorld world;
    UIButtonTrigger* button = MakeButton(world);
    Counter counter;
    counter.Attach(*button);
    button->OnPress(true);
    // 0.2 s is longer than the 0.1 s shrink, so the button rests at 0.9 before it is disabled. Any
    // later change of scale must then come from the ignored release.
    world.Run(0.2f);
    EXPECT_NEAR(button->Scale(), 0.9f, 1e-4f);
    button->SetIsDisabled(true);
    EXPECT_FLOAT_EQ(button->Alpha(), 0.5f);
    button->OnHover(true);
    button->OnPress(false);
    button->OnClick();
    button->OnHover(false);
    world.Run(0.5f);
    EXPECT_EQ(counter.down, 1);
    EXPECT_EQ(counter.up + counter.click + counter.over + counter.out, 0);
    EXPECT_NEAR(button->Scale(), 0.9f, 1e-4f) << "the release of a disabled button does not animate";

    button->SetIsDisabled(false);
    EXPECT_FLOAT_EQ(button->Alpha(), 1.0f);
    // Calls made while disabled are dropped, not kept for later: after enabling, out and click
    // each reach exactly one, from these two calls alone.
    button->OnHover(false);
    button->OnClick();
    EXPECT_EQ(counter.out, 1);
    EXPECT_EQ(counter.click, 1);
}

TEST(UIButtonTrigger, AQuickReleaseGrowsBackFromWhereTheShrinkStood)
{
    ScreenWorld world;
    UIButtonTrigger* button = MakeButton(world);
    button->OnPress(true);
    world.Frames(3, 0.02f); // 0.06 s of the 0.1 s shrink
    const float mid = button->Scale();
    EXPECT_LT(mid, 1.0f);
    EXPECT_GT(mid, 0.9f);
    button->OnPress(false);
    world.Frame(0.02f);
    // A shrink still running would be smaller after one more frame, so a scale no lower than mid
    // shows that the release stopped it. The 0.0001 only absorbs float error.
    EXPECT_GE(button->Scale(), mid - 1e-4f) << "the shrink stopped where it stood";
    world.Run(0.3f, 0.02f);
    EXPECT_NEAR(button->Scale(), 1.0f, 1e-4f);
}

TEST(UIButtonTrigger, LoadingShowsThePreloaderHidesTheIconAndKeepsTheEvents)
{
    ScreenWorld world;
    UIButtonTrigger* button = MakeButton(world);
    GameObject* icon = GameObject::Create("Icon", &button->transform());
    button->icon = icon->AddComponent<UISprite>();
    GameObject* spinner = GameObject::Create("Spinner", &button->transform());
    spinner->AddComponent<UIWidget>();
    button->preloader = spinner->AddComponent<PreloaderView>();
    Counter counter;
    counter.Attach(*button);
    button->SetIsLoading(true);
    EXPECT_TRUE(spinner->activeSelf());
    EXPECT_FALSE(icon->activeSelf());
    // Unlike a disabled button, a loading one still passes its click on; a caller that wants to
    // block input while loading has to disable it as well.
    button->OnClick();
    EXPECT_EQ(counter.click, 1);
    button->SetIsLoading(false);
    EXPECT_FALSE(spinner->activeSelf());
    EXPECT_TRUE(icon->activeSelf());

    // No label is assigned to this button, so Caption() gives an empty string and SetCaption logs
    // a warning instead of failing.
    EXPECT_EQ(button->Caption(), "");
    button->SetCaption("Next");
    EXPECT_EQ(world.console.Warnings("Button `Play` has no assigned label!"), 1);
}

TEST(WidgetTweens, AFromAlphaHoldsAtOnceThroughTheCallersDelay)
{
    ScreenWorld world;
    GameObject* go = GameObject::Create("W", &world.uiRoot->transform());
    auto* widget = go->AddComponent<UISprite>();
    // SetDelay is chained after DoAlpha has returned, so the start value cannot wait for the delay
    // to end; otherwise the widget would show its old alpha for the first 0.25 s.
    UIWidgetExtension::DoAlpha(*widget, 0.0f, 1.0f, 0.25f).SetDelay(0.25f);
    EXPECT_FLOAT_EQ(widget->alpha(), 0.0f) << "the start value is set at the call";
    world.Frames(5, 0.05f);
    EXPECT_NEAR(widget->alpha(), 0.0f, 1e-4f);
    world.Frames(2, 0.05f);
    EXPECT_GT(widget->alpha(), 0.0f);
    // Eleven steps of 0.05 s make 0.55 s, past the 0.25 s delay plus the 0.25 s fade.
    world.Frames(4, 0.05f);
    EXPECT_FLOAT_EQ(widget->alpha(), 1.0f);

    UIWidgetExtension::DoScale(*widget, Vector3(0.5f), Vector3(1.0f), 0.1f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 0.5f);
    UIWidgetExtension::DoPosition(*widget, Vector3(0, -100, 0), Vector3(0, 0, 0), 0.1f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, -100.0f);
    // 0.15 s covers both 0.1 s tweens, which run side by side on the same widget, one on its scale
    // and one on its position.
    world.Frames(3, 0.05f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.0f);
    EXPECT_NEAR(go->transform().localPosition().y, 0.0f, 1e-3f);

    // A button's alpha goes through its Alpha property.
    UIButtonTrigger* button = MakeButton(world);
    UIButtonTriggerExtension::DoAlpha(*button, 0.2f, 0.8f, 0.1f);
    EXPECT_FLOAT_EQ(button->Alpha(), 0.2f);
    world.Frames(3, 0.05f);
    EXPECT_FLOAT_EQ(button->Alpha(), 0.8f);
}

TEST(UILabel, DrawsAtItsFontSizeTimesTheCanvasScale)
{
    // A 414 x 896 screen shows the 1792-unit design at half size: a 60-unit label is 30 pixels, and 15
    // while its widget is scaled to one half.
    ScreenWorld world(ScreenWorld::Content(), 414, 896);
    GameObject* go = GameObject::Create("Caption", &world.uiRoot->transform());
    auto* label = go->AddComponent<UILabel>();
    label->text = "RESTART";
    label->fontSize = 60;
    world.Frame();
    auto pixelsOf = [&] {
        // The label is found by the address of its text, not by the words, so another label with
        // the same caption cannot match. If it is not drawn at all, the -1 fails the size check.
        for (const UiDrawItem& item : world.ui->BuildDrawList())
            if (item.kind == UiDrawItem::Kind::Text && item.text == &label->text)
                return item.fontPixels;
        return -1.0f;
    };
    EXPECT_NEAR(pixelsOf(), 30.0f, 0.01f);
    go->transform().SetLocalScale(Vector3(0.5f));
    // The new scale is given a frame before the draw list is built again: 60 units x 0.5 for the
    // canvas x 0.5 for the widget = 15.
    world.Frame();
    EXPECT_NEAR(pixelsOf(), 15.0f, 0.01f);
}
