// BaseButton: press feedback, the click sound and the static down / up signals that pause drawing.
#include "../support/MetaFixture.h"

#include "meta/widgets/BaseButton.h"

#include <platform/core/Transform.h>

using namespace metatest;
using platform::GameObject;

namespace
{

// Drives one button through press, release, hiding and destruction, and counts what it raises on
// the static down and up signals. The signals belong to the class, not to the button, so the
// fixture subscribes in SetUp and takes both handlers off again in TearDown. The tests that expect
// a reaction run a frame before pressing, since the button ignores a press before its first frame.
// They then let time pass until the scale tween is over and read the scale through the object's
// transform.
class BaseButtonTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        downSub = BaseButton::EventDown.Subscribe([this] { ++downs; });
        upSub = BaseButton::EventUp.Subscribe([this] { ++ups; });
        canvas = Canvas();
        object = GameObject::Create("Button", &canvas->transform());
        object->AddComponent<platform::RectTransform>();
        // A rest scale other than 1 shows that the swell multiplies the button's own scale: 2.0
        // times 1.1 gives 2.2, and the release goes back to 2.0.
        object->transform().SetLocalScale(platform::Vector3(2.0f));
        button = object->AddComponent<BaseButton>();
    }
    void TearDown() override
    {
        BaseButton::EventDown.Unsubscribe(downSub);
        BaseButton::EventUp.Unsubscribe(upSub);
        MetaTest::TearDown();
    }

    float Scale() const { return object->transform().localScale().x; }

    int downs = 0;
    int ups = 0;
    platform::EventSubscription downSub = 0;
    platform::EventSubscription upSub = 0;
    GameObject* canvas = nullptr;
    GameObject* object = nullptr;
    BaseButton* button = nullptr;
};

TEST_F(BaseButtonTest, PressSwellsInRealTimeAndReleaseShrinksBackWithOneSignalEach)
{
    Frames(1);
    platform::Time::SetTimeScale(0.0f); // a modal popup holds the game's time
    button->Press();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    Seconds(0.2f);
    EXPECT_NEAR(Scale(), 2.2f, 1e-4f) << "1.1 times the first-frame scale";
    button->Release();
    Seconds(0.2f);
    EXPECT_NEAR(Scale(), 2.0f, 1e-4f);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(CountSound("ButtonTap"), 1);
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(BaseButtonTest, PressBeforeTheFirstFrameIsIgnored)
{
    button->Press();
    button->Release();
    EXPECT_EQ(downs, 0);
    // The release is silent too, because no accepted press came before it; a lone up would break
    // the pairing of the two signals.
    EXPECT_EQ(ups, 0);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(BaseButtonTest, MutedButtonPlaysNoSound)
{
    button->MuteSound = true;
    Frames(1);
    button->Press();
    button->Release();
    // Muting touches the sound alone, so the up signal still arrives.
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(CountSound("ButtonTap"), 0);
}

// The fault: a button that goes away while held must still release drawing and its scale.
TEST_F(BaseButtonTest, HiddenOrDestroyedWhileHeldRaisesUpOnceAndRestoresScale)
{
    Frames(1);
    button->Press();
    Seconds(0.05f); // mid-swell
    object->SetActive(false);
    EXPECT_EQ(ups, 1);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    button->Release(); // the pointer's late release to the hidden button
    EXPECT_EQ(ups, 1);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Scale(), 2.0f) << "no swell tween left running";

    object->SetActive(true);
    Frames(1);
    button->Press();
    EXPECT_EQ(downs, 2);
    platform::Object::Destroy(object);
    Frames(1); // removed at the end of the frame
    // One up came from the hiding and one from the destruction, which matches the two presses.
    EXPECT_EQ(ups, 2);
}

TEST_F(BaseButtonTest, PointerPressAndReleaseThroughTheUi)
{
    // The rect spans 0 to 50 on both axes before scaling, so a pointer at (10, 10) lands on it.
    object->GetComponent<platform::RectTransform>()->SetAnchorsAndOffsets({0, 0}, {0, 0}, {0, 0}, {50, 50});
    object->AddComponent<platform::Image>();
    Frames(2);
    ui->PointerDown(0, {10, 10});
    EXPECT_EQ(downs, 1);
    ui->PointerUp(0, {10, 10});
    EXPECT_EQ(ups, 1);
}

} // namespace
