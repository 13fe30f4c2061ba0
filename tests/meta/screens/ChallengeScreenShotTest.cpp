// The add-heart popup drawn headless at half a phone's size (screenshots/add_heart_popup.png beside the test
// executable, for a person to look at); the pixel reads catch a popup that draws wrong.
#include "tests/meta/support/ShotFixture.h"

#include "meta/hearts/AddHeartPopupController.h"
#include "shell/registry/UIManager.h"

#include <platform/data/Instantiate.h>

#include <filesystem>

using namespace metatest;

namespace
{

using ChallengeScreenShot = ShotTest;

TEST_F(ChallengeScreenShot, AddHeartPopup)
{
    auto* manager = UiRoot().gameObject().AddComponent<UIManager>();
    platform::GameObject* root =
        platform::Instantiate(Content().LoadTemplate("templates/meta/AddHeartPopup"), &UiRoot());
    ASSERT_NE(root, nullptr);
    auto* popup = root->GetComponent<AddHeartPopupController>();
    ASSERT_NE(popup, nullptr);
    manager->Initialize();
    manager->OnFlintbodInitialized();
    popup->SetData(nullptr, 2).Show();
    Draw(10);
    EXPECT_TRUE(shots::Save("add_heart_popup"));
    EXPECT_GT(shots::CountNear(0, 0, kWidth, kHeight, {240, 80, 74, 255}, 40), 1500) << "the red heart";
    EXPECT_GT(shots::CountNear(0, 0, kWidth, kHeight, {76, 194, 90, 255}, 40), 1500) << "the green add button";
}

} // namespace
