// Shared set-up for the meta-game's tests: the headless world with the tween, animator and UI modules,
// the game's statics reset, a recording ads double behind the kit facade, and a
// recording double of the sound-effect player.
#pragma once

#include "meta/MetaComponents.h"
#include "tests/support/FakeAdsService.h"
#include "tests/support/GameStatics.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/RecordingSounds.h"

#include <publisher_kit/Flintbox.h>
#include <publisher_kit/PublisherKitComponents.h>

#include <platform/anim/Animator.h>
#include <platform/audio/AudioComponents.h>
#include <platform/render/RenderComponents.h>
#include <platform/sdk/SdkStandIn.h>
#include <platform/sdk/VideoPlayer.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Random.h>
#include <platform/core/Time.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/prefs/PlayerPrefs.h>
#include <platform/prefs/PreferenceStore.h>
#include <platform/tween/TweenModule.h>
#include <platform/ui/Canvas.h>
#include <platform/ui/RectTransform.h>
#include <platform/ui/UiSystem.h>
#include <platform/ui/Graphic.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace metatest
{

using FakeAds = FakeAdsService;

class MetaTest : public ::testing::Test, protected HeadlessWorld
{
protected:
    void SetUp() override
    {
        ResetGameStatics();
        platform::SdkCallLog::SetFileEnabled(false);
        With(platform::AddTweenModule).With(platform::AddAnimatorModule);
        ui = &platform::AddUiSystem(*engine);
        ui->SetReadInput(false);
        platform::Random::InitState(1234);
        soundPlayer = &RecordingSounds::Install();
    }

    void TearDown() override
    {
        engine.reset();
        ResetGameStatics();
    }

    // The kit reports ready with the recording ads double.
    void KitReady()
    {
        Flintbox::Services services;
        services.ads = ads;
        Flintbox::MarkInitialized(std::move(services));
    }

    // The game's content folder with the platform's and the meta-game's components.
    platform::ContentLibrary& Content()
    {
        if (!library)
        {
            Register({platform::RegisterUiComponents, platform::RegisterAnimComponents,
                      platform::RegisterAudioComponents, platform::RegisterRenderComponents,
                      platform::RegisterSdkComponents, RegisterPublisherKitComponents, RegisterMetaComponents});
            LoadContent();
        }
        return *library;
    }

    void Frames(int aCount, float aDelta = 1.0f / 60.0f) { engine->RunFrames(aCount, aDelta); }
    // Runs frames of aDelta until aSeconds of unscaled time have passed.
    void Seconds(float aSeconds, float aDelta = 1.0f / 60.0f)
    {
        const int frames = static_cast<int>(aSeconds / aDelta + 0.5f);
        Frames(frames, aDelta);
    }

    platform::GameObject* Canvas()
    {
        platform::GameObject* canvas = platform::GameObject::Create("Canvas");
        canvas->AddComponent<platform::Canvas>();
        canvas->AddComponent<platform::RectTransform>();
        return canvas;
    }

    int CountSound(const std::string& aName) const { return soundPlayer->Count(aName); }
    const std::vector<std::string>& Sounds() const { return soundPlayer->played; }

    platform::UiSystem* ui = nullptr;
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    RecordingSounds* soundPlayer = nullptr; // lives as long as the test's scene
};

} // namespace metatest
