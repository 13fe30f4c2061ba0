#pragma once

#include "TempDir.h"
#include <gtest/gtest.h>
#include <platform/core/MainThread.h>
#include <platform/io/DataFolder.h>
#include <platform/sdk/Sdk.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Fresh stand-ins, an empty call log and a private data folder per test. A "frame" is one drain of the
// main-thread queue, as the engine does at the start of each frame.
class SdkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(_temp.Path().empty());
        platform::DataFolder::Set(_dir);
        platform::SdkCallLog::SetFile({});
        platform::SdkCallLog::SetFileEnabled(true);
        platform::SdkCallLog::SetCapacity(platform::SdkCallLog::kUnbounded); // tests count every call
        platform::SdkCallLog::Clear();
        Frames(10); // nothing left over from other tests
        platform::Sdk::ResetStandIns();
    }
    void TearDown() override
    {
        platform::Sdk::ResetStandIns();
        Frames(10);
        platform::SdkCallLog::SetFileEnabled(false); // its buffer goes out while the folder is there
        platform::SdkCallLog::SetCapacity(platform::SdkCallLog::kDefaultCapacity);
        platform::DataFolder::Set({});
    }

    static void Frames(int aCount)
    {
        for (int i = 0; i < aCount; ++i)
        {
            platform::MainThread::Drain();
        }
    }
    // Frames run until aDone() holds; returns how many it took, or -1 after aLimit.
    template <typename F> static int FramesUntil(F aDone, int aLimit = 20)
    {
        for (int frame = 1; frame <= aLimit; ++frame)
        {
            platform::MainThread::Drain();
            if (aDone())
            {
                return frame;
            }
        }
        return -1;
    }

    platform::SdkStandIns& StandIns() { return platform::Sdk::StandIns(); }

    TempDir _temp;
    std::filesystem::path _dir = _temp.Path();
};
