// Set-up for the analytics tests: the kit fixture plus fresh SDK stand-ins, a ready analytics SDK (unless a
// test says otherwise), a fixed UA answer, and helpers to build the service, make the kit ready and read
// what reached the analytics and attribution stand-ins.
#pragma once

#include "KitStatics.h"
#include "KitFixture.h"

#include <publisher_kit/DataService.h>
#include <publisher_kit/analytics/AdEvents.h>
#include <publisher_kit/analytics/AnalyticsService.h>
#include <publisher_kit/analytics/ConsentEvents.h>
#include <publisher_kit/analytics/CpaAnalyticsEvent.h>
#include <publisher_kit/analytics/CpaEventsService.h>
#include <publisher_kit/analytics/FirebaseEventBuilder.h>
#include <publisher_kit/analytics/GameEvents.h>
#include <publisher_kit/analytics/LevelEvents.h>
#include <publisher_kit/analytics/SessionEvents.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using Params = std::vector<std::pair<std::string, std::string>>;

inline std::string ParameterText(const platform::AnalyticsParameter& aParameter)
{
    if (const auto* text = std::get_if<std::string>(&aParameter.value))
        return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&aParameter.value))
        return std::to_string(*integer) + "i";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.9gf", std::get<double>(aParameter.value));
    return buffer;
}

// Parameters as name/value texts; integers end in "i" and floats in "f", so the kinds are checked too.
inline Params ParamsOf(const platform::AnalyticsEvent& aEvent)
{
    Params out;
    for (const auto& parameter : aEvent.parameters)
        out.emplace_back(parameter.name, ParameterText(parameter));
    return out;
}

class AnalyticsTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        platform::Sdk::ResetStandIns();
        FirebaseEventBuilder::ResetForTests();
        FirebaseEventBuilder::MarkFirebaseReady();
        Flintbox::SetUAService(std::make_shared<UAService>([] { return std::nullopt; }));
        // The publisher client as after its start-up, so its events reach the plugin stand-in.
        Kit().client.currentState = Tolvaren::State::Initialized;
        Kit().client.tolvarenSavePath = (dataDir / "TolvarenSettings.json").string();
    }

    void TearDown() override
    {
        service.reset();
        ResetKitFacade();
        Flintbox::SetUAService(nullptr);
        FirebaseEventBuilder::ResetForTests();
        platform::Sdk::ResetStandIns();
        KitTest::TearDown();
    }

    AnalyticsService& MakeService(std::vector<CpaEvent> aCpaEvents = {})
    {
        service = std::make_shared<AnalyticsService>(aCpaEvents, "cur-7", "init-3");
        return *service;
    }

    void MarkKitReady() { Flintbox::MarkInitialized({nullptr, nullptr, service, nullptr}); }

    // Lets the attribution stand-in answer its start (it becomes enabled).
    void RunFrames(int aFrames = 2)
    {
        for (int i = 0; i < aFrames; ++i)
            engine->RunFrame(0.05f);
    }

    platform::AnalyticsStandIn& analyticsSdk() { return platform::Sdk::StandIns().analytics; }
    platform::AttributionStandIn& attributionSdk() { return platform::Sdk::StandIns().attribution; }

    std::vector<std::string> EventNames()
    {
        std::vector<std::string> names;
        for (const auto& event : analyticsSdk().Events())
            names.push_back(event.name);
        return names;
    }

    // The value of aName in the analytics event at aIndex ("" when absent).
    std::string Param(std::size_t aIndex, const std::string& aName)
    {
        for (const auto& [name, value] : ParamsOf(analyticsSdk().Events().at(aIndex)))
            if (name == aName)
                return value;
        return "";
    }

    std::vector<std::string> AttributionTokens()
    {
        std::vector<std::string> tokens;
        for (const auto& call : attributionSdk().Calls())
            if (call.call == "TrackEvent")
                tokens.emplace_back(call.Arg("eventToken"));
        return tokens;
    }

    std::shared_ptr<AnalyticsService> service;
};
