#include <publisher_kit/wallet/ZBDController.h>

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/sdk/Sdk.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
class WalletPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::Sdk::ResetStandIns();
        platform::SdkCallLog::SetFileEnabled(false);
        sdk().SetBalance(5000);
        sdk().SetGamerTag("egg_fan");
        auto* root = platform::GameObject::Create("Wallet");
        panel = root->AddComponent<ZBDController>();
        const auto label = [root](const char* aName) {
            return platform::GameObject::Create(aName, &root->transform())->AddComponent<platform::UILabel>();
        };
        // These start inactive, so a later activeSelf() proves that the panel itself opened them.
        const auto object = [root](const char* aName) {
            auto* o = platform::GameObject::Create(aName, &root->transform());
            o->SetActive(false);
            return o;
        };
        // The panel was added before its widgets existed. No frame runs until the fields below are
        // filled.
        panel->BitcoinsCount_V1 = label("Count");
        panel->BitcoinAmount = label("Amount");
        panel->SlideAmount = label("SlideAmount");
        panel->ErrorText = label("ErrorText");
        panel->SuccessText = label("SuccessText");
        panel->CashOut_Panel = object("CashOut");
        panel->ErrorPanel = object("Error");
        panel->SuccessPanel = object("Success");
        panel->Slider = platform::GameObject::Create("Slider", &root->transform())->AddComponent<WalletSlider>();
        panel->GamerTagInputField =
            platform::GameObject::Create("Tag", &root->transform())->AddComponent<WalletTextInput>();
        panel->WithdrawlButton =
            platform::GameObject::Create("Withdraw", &root->transform())->AddComponent<platform::Button>();
    }
    void TearDown() override { platform::Sdk::ResetStandIns(); }

    platform::InGameAdsStandIn& sdk() { return platform::Sdk::StandIns().inGameAds; }
    void Frames(int aCount)
    {
        for (int i = 0; i < aCount; ++i)
            engine.RunFrame(0.05f);
    }

    platform::Engine engine;
    ZBDController* panel = nullptr;
};
} // namespace

TEST_F(WalletPanelTest, CashOutRoundTripLeavesTheWithdrawButtonUsableAfterEachAnswer)
{
    // Frames alone must not make the panel ready; that takes Initialize on the SDK and then more
    // frames.
    Frames(2);
    EXPECT_FALSE(panel->IsSdkReady()) << "waits for the SDK";
    sdk().Initialize("game-key");
    Frames(2);
    ASSERT_TRUE(panel->IsSdkReady());
    EXPECT_EQ(panel->BitcoinsCount_V1->text, "5000");
    EXPECT_EQ(panel->BitcoinAmount->text, "5000");

    panel->CashOutBitcoin();
    EXPECT_TRUE(panel->CashOut_Panel->activeSelf());
    EXPECT_EQ(panel->GamerTagInputField->text(), "egg_fan");
    EXPECT_EQ(panel->Slider->minValue, 1.0f);
    EXPECT_EQ(panel->Slider->maxValue, 5000.0f);
    EXPECT_TRUE(panel->Slider->interactable);
    // The slider opens at its maximum, so the whole balance is offered first.
    EXPECT_EQ(panel->SlideAmount->text, "Withdraw 5000");
    panel->Slider->SetValue(3.0f);
    // Called by the test itself, so the label check does not rely on SetValue raising the change.
    panel->SliderUpdated();
    EXPECT_EQ(panel->SlideAmount->text, "Withdraw 3");

    // A failed cash-out: error panel, the button usable again.
    sdk().QueueScript("CashOut", platform::SdkScript::Now(false));
    platform::LogCapture log;
    panel->ClickWithdraw();
    EXPECT_FALSE(panel->WithdrawlButton->interactable) << "unusable while the cash-out is on its way";
    // The slider stands at 3, and CashOutAmount turns that into 3 * 1000 = 3000.
    EXPECT_EQ(sdk().LastCall("CashOut")->Arg("amountSats"), "3000");
    // The answer is delivered while frames run, not inside ClickWithdraw, which is why the button
    // could be seen disabled just before.
    Frames(2);
    EXPECT_TRUE(panel->WithdrawlButton->interactable);
    EXPECT_TRUE(panel->ErrorPanel->activeSelf());
    EXPECT_EQ(panel->ErrorText->text, "Withdrawal failed");
    EXPECT_TRUE(log.Contains("zbd op callback success=false, gamerTag=egg_fan, balanceSats=5000", platform::LogLevel::Warning));

    // A successful one.
    panel->ClickWithdraw();
    // The single scripted failure is used up, so this cash-out succeeds with the slider still at
    // 3.
    Frames(2);
    EXPECT_TRUE(panel->WithdrawlButton->interactable);
    EXPECT_TRUE(panel->SuccessPanel->activeSelf());
    EXPECT_FALSE(panel->CashOut_Panel->activeSelf());
    EXPECT_EQ(panel->SuccessText->text, "Withdrawal sent");
    // 5000 - 3000 = 2000, and the slider's label follows the new balance.
    EXPECT_EQ(panel->BitcoinAmount->text, "2000");
    EXPECT_EQ(panel->BitcoinsCount_V1->text, "2000");
    EXPECT_EQ(panel->SlideAmount->text, "Withdraw 2000");

    // An update notification writes the count only.
    sdk().SetBalance(2500);
    sdk().SimulateWalletUpdate(500);
    // The count shows the new balance of 2500, not the 500 passed with the notification, while the
    // amount stays at 2000.
    Frames(2);
    EXPECT_EQ(panel->BitcoinsCount_V1->text, "2500");
    EXPECT_EQ(panel->BitcoinAmount->text, "2000");
}

TEST_F(WalletPanelTest, EmptyWalletAndEmptyGamerTag)
{
    sdk().SetBalance(0);
    sdk().SetGamerTag("");
    sdk().Initialize("game-key");
    Frames(3);
    panel->CashOutBitcoin();
    // With nothing to withdraw the slider is switched off and its maximum is 0, below the minimum
    // of 1 used for a filled wallet.
    EXPECT_FALSE(panel->Slider->interactable);
    EXPECT_EQ(panel->Slider->maxValue, 0.0f);
    EXPECT_EQ(panel->SlideAmount->text, "Withdraw 0");
    panel->checkGamerTagFieal();
    EXPECT_TRUE(panel->ErrorPanel->activeSelf());
    panel->GamerTagInputField->SetText("tag");
    // Hands the typed tag to the SDK. The check that follows then finds a tag and closes the error
    // panel that the empty one opened.
    panel->EditGamerTag();
    EXPECT_EQ(sdk().GamerTag(), "tag");
    panel->checkGamerTagFieal();
    EXPECT_FALSE(panel->ErrorPanel->activeSelf());
}

TEST(WalletCashOutAmount, WholeUnitsTimesAThousandAndNothingForBadValues)
{
    // The fraction is dropped before multiplying: 2.9 becomes 2 and then 2000, not 2900.
    EXPECT_EQ(ZBDController::CashOutAmount(2.9f), 2000u);
    EXPECT_EQ(ZBDController::CashOutAmount(1.0f), 1000u);
    EXPECT_EQ(ZBDController::CashOutAmount(0.0f), 0u);
    EXPECT_EQ(ZBDController::CashOutAmount(-3.0f), 0u);
    // Converting infinity or NaN to an integer is undefined in C++, so both have to be caught
    // beforehand and give 0.
    EXPECT_EQ(ZBDController::CashOutAmount(std::numeric_limits<float>::infinity()), 0u);
    EXPECT_EQ(ZBDController::CashOutAmount(std::nanf("")), 0u);
    // 3.0e38 is finite but far above the roughly 1.8e19 that 64 bits can hold. Unlike infinity it
    // must still give an amount above 0.
    EXPECT_LE(ZBDController::CashOutAmount(3.0e38f), std::numeric_limits<std::uint64_t>::max());
    EXPECT_GT(ZBDController::CashOutAmount(3.0e38f), 0u);
}
