// Set-up for the ads tests: the kit fixture plus fresh SDK stand-ins, a data service whose record the
// test edits, an analytics double that records what was tracked, and a kit object to host routines.
#pragma once

#include "KitStatics.h"
#include "KitFixture.h"
#include "../support/RecordingAnalytics.h"

#include <publisher_kit/AdsService.h>
#include <publisher_kit/ApplovinMax.h>

#include <platform/core/GameObject.h>
#include <platform/core/Time.h>

#include <string>
#include <typeindex>
#include <vector>

class TestDataService : public IDataService
{
public:
    RemoteGameConfig record;
    std::string version = "test-1";
    int32_t session = 1;
    bool firstStart = false;

    const std::string& InitialConfigVersion() const override { return version; }
    const std::string& CurrentConfigVersion() const override { return version; }
    int32_t SessionSerialNumber() const override { return session; }
    bool IsFirstGameStart() const override { return firstStart; }
    const ::AdConfig& AdConfig() const override { return record.adConfig; }
    const FlintboxConfig& GameConfig() const override { return record; }
    const std::vector<CpaEvent>& CpaEvents() const override { return record.cpaEvents; }
    const ::SessionTracking& SessionTracking() const override { return record.sessionTracking; }
    const ::AnrWatchdogConfig& AnrWatchdogConfig() const override { return record.anrWatchdog; }
    const ::CmpConfig& CmpConfig() const override { return record.cmp; }
};

// A plain component to host routines and the ad slots.
class KitHost : public platform::Component
{
};

class AdsTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        platform::Sdk::ResetStandIns();
        settingsText = R"({"android":{"googlePlay":{"tolvarenGameId":"egg-test","applovin":{"sdkKey":"key",)"
                       R"("adUnitBanner":"banner-1","adUnitInterstitial":"inter-1","adUnitRewarded":"reward-1"}}}})";
        ResetKitFacade();
        data = std::make_shared<TestDataService>();
        analytics = std::make_shared<RecordingAnalytics>();
        kitObject = platform::GameObject::Create("Flintbox");
        host = kitObject->AddComponent<KitHost>();
    }

    void TearDown() override
    {
        engine.reset();
        platform::Sdk::ResetStandIns();
        KitTest::TearDown();
    }

    platform::MediationStandIn& mediation() { return platform::Sdk::StandIns().mediation; }
    platform::ConsentStandIn& consent() { return platform::Sdk::StandIns().consent; }

    // The kit as its start-up leaves it, with the doubles above as its services.
    void MarkKitReady(std::shared_ptr<IAdsService> aAds = nullptr)
    {
        Flintbox::MarkInitialized({std::move(aAds), data, analytics, nullptr, platform::Ref<platform::Component>(host)});
    }

    // Adds the ad slots and runs frames until both fullscreen units are loaded.
    ApplovinMax* StartSlots()
    {
        auto* slots = kitObject->AddComponent<ApplovinMax>();
        EXPECT_TRUE(RunUntil([] { return ApplovinMax::IsInterstitialReady() && ApplovinMax::IsRewardedAdReady(); }, 20));
        return slots;
    }

    void Frames(int aCount, float aDelta = 0.05f)
    {
        for (int i = 0; i < aCount; ++i)
            engine->RunFrame(aDelta);
    }

    std::shared_ptr<TestDataService> data;
    std::shared_ptr<RecordingAnalytics> analytics;
    platform::GameObject* kitObject = nullptr;
    KitHost* host = nullptr;
};
