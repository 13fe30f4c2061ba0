// Text box, text popup and the object that switches itself off on start.
#include "../support/MetaFixture.h"

#include "meta/widgets/DeactivateOnStart.h"
#include "meta/widgets/TextBox.h"
#include "meta/widgets/TextPopup.h"

using namespace metatest;
using platform::GameObject;

namespace
{

using TextWidgetsTest = MetaTest;

// Runs each of three small widgets on a bare object with its fields wired by hand, and checks what
// calls, messages or a first frame do to the object's active state.
TEST_F(TextWidgetsTest, TextBoxRunsItsHideCallbackAtEveryHide)
{
    GameObject* object = GameObject::Create("Box");
    auto* text = object->AddComponent<platform::Text>();
    auto* box = object->AddComponent<TextBox>();
    box->Text2 = text;
    int hides = 0;
    // The calls chain on the box, and the callback is in place before the box is shown.
    box->SetData("Not enough coins").OnHide([&] { ++hides; }).Show();
    EXPECT_EQ(text->GetText(), "Not enough coins");
    EXPECT_TRUE(object->activeSelf());
    box->OnClickOkButton();
    EXPECT_FALSE(object->activeSelf());
    box->Hide();
    // One from the OK click and one from Hide on a box already hidden: Hide runs the callback
    // without looking at the state.
    EXPECT_EQ(hides, 2);
}

TEST_F(TextWidgetsTest, TextPopupPlaysTheStateNamedLikeItsTextAndHidesAtTheEnd)
{
    GameObject* object = GameObject::Create("Popup");
    object->SetActive(false);
    auto* text = object->AddComponent<platform::Text>();
    auto* anim = object->AddComponent<platform::Animator>();
    auto* popup = object->AddComponent<TextPopup>();
    popup->Text = text;
    popup->_anim = anim;
    popup->Show("+5");
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(text->GetText(), "+5");
    EXPECT_FLOAT_EQ(anim->speed(), 1.0f);
    // Stands in for the end of the animation; the handler is found by its name, so renaming it
    // would break the call without a compile error.
    object->SendMessage("OnEndAnim");
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FLOAT_EQ(anim->speed(), 0.0f);
}

TEST_F(TextWidgetsTest, DeactivateOnStartTable)
{
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<DeactivateOnStart>();
    GameObject* on = GameObject::Create("On");
    on->AddComponent<DeactivateOnStart>()->Deactivate = false;
    EXPECT_TRUE(off->activeSelf()) << "nothing before its first frame";
    Frames(1);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(on->activeSelf());
}

} // namespace
