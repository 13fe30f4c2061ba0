// The add-heart popup drawn headless at half a phone's size (screenshots/add_heart_popup.png beside the test
// executable, for a person to look at); the pixel reads catch a popup that draws wrong.
#include "tests/support/Screenshots.h"
#include "../support/WinScreenFixture.h"

#include "meta/hearts/AddHeartPopupController.h"
#include "shell/registry/UIManager.h"
#include "shell/timing/PauseStack.h"

#include <platform/data/Instantiate.h>
#include <platform/render/Camera.h>
#include <platform/render/Graphics.h>
#include <platform/ui/UiPainting.h>

#include <filesystem>

using namespace metatest;

namespace
{

using shots::kHeight;
using shots::kWidth;

class ChallengeScreenShot : public WinScreenTest
{
protected:
    void SetUp() override
    {
        platform::GraphicsOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        options.contentRoot = std::filesystem::path(GAME_SOURCE_DIR) / "content";
        ASSERT_TRUE(platform::Graphics::Initialize(options)) << "no headless GL ES 3.0 context";
        WinScreenTest::SetUp();
        PauseStack::ResetForTests();
        platform::Graphics::Install(*engine);
        platform::InstallUiPainter();
        platform::GameObject* cam = platform::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<platform::Camera>()->backgroundColor = platform::Color(0.55f, 0.8f, 0.95f, 1.0f);
    }
    void TearDown() override
    {
        platform::Graphics::SetUiDrawHook({});
        PauseStack::ResetForTests();
        platform::Time::SetTimeScale(1.0f);
        WinScreenTest::TearDown();
        platform::Graphics::Shutdown();
    }
    void Draw(int aFrames = 10)
    {
        for (int i = 0; i < aFrames; ++i)
        {
            engine->RequestRender();
            engine->RunFrame(1.0f / 60.0f);
        }
    }
};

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
    Draw();
    EXPECT_TRUE(shots::Save("add_heart_popup"));
    EXPECT_GT(shots::CountNear(0, 0, kWidth, kHeight, {240, 80, 74, 255}, 40), 1500) << "the red heart";
    EXPECT_GT(shots::CountNear(0, 0, kWidth, kHeight, {76, 194, 90, 255}, 40), 1500) << "the green add button";
}

} // namespace
