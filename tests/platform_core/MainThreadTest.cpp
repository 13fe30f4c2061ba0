/*
 * Checks that MainThread callbacks run once each even when one of them drains the queue itself or
 * throws. Post queues a callback and Drain runs what is queued, returning how many it ran, while
 * the fixture's map tallies runs by label. The queue outlives a single test, so SetUp drains until
 * nothing is left, including whatever a leftover callback posts.
 */
#include "platform/core/MainThread.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

namespace
{

struct MainThreadDrain : ::testing::Test
{
    void SetUp() override
    {
        while (platform::MainThread::Drain() > 0)
        {
        }
    }
    std::map<std::string, int> runs;
    auto Count(const std::string& aName)
    {
        // The name is captured by copy, because the temporary string behind the reference is gone
        // before the callback runs.
        return [this, aName] { ++runs[aName]; };
    }
};

TEST_F(MainThreadDrain, ACallbackThatDrainsAgainRunsEveryCallbackOnce)
{
    using platform::MainThread;
    MainThread::Post([this] {
        ++runs["A"];
        MainThread::Post(Count("D"));
        EXPECT_EQ(MainThread::Drain(), 1) << "the inner drain runs what was posted since";
    });
    MainThread::Post(Count("B"));
    MainThread::Post(Count("C"));
    // A, B and C make 3; D was already counted by the inner drain.
    EXPECT_EQ(MainThread::Drain(), 3);
    MainThread::Drain();
    MainThread::Drain();
    EXPECT_EQ(runs, (std::map<std::string, int>{{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}}));
}

TEST_F(MainThreadDrain, AThrowingCallbackRunsOnceAndTheRestRunOnTheNextDrain)
{
    using platform::MainThread;
    MainThread::Post([this] {
        ++runs["A"];
        throw std::runtime_error("A failed");
    });
    MainThread::Post(Count("B"));
    EXPECT_THROW(MainThread::Drain(), std::runtime_error);
    MainThread::Post(Count("C"));
    EXPECT_EQ(MainThread::Drain(), 2) << "B, then the later C";
    EXPECT_EQ(MainThread::Drain(), 0);
    EXPECT_EQ(runs, (std::map<std::string, int>{{"A", 1}, {"B", 1}, {"C", 1}}));
}

} // namespace
