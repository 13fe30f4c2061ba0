// A headless engine whose frame runs ZilEngine::Execute from an Update hook, as the boot object does, on a
// fresh root scenario.
#pragma once

#include "framework/ZilEngine.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

class ZilDriver : public platform::Component
{
public:
    void Update() override { ZilEngine::Execute(); }
};

class FrameFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZilEngine::SetScenario(&root);
        platform::GameObject::Create("Driver")->AddComponent<ZilDriver>();
    }
    void TearDown() override { ZilEngine::SetScenario(nullptr); }

    void Frame(float aDelta) { engine.RunFrame(aDelta); }

    platform::Engine engine;
    ZilScenario root{"Systems"};
};
