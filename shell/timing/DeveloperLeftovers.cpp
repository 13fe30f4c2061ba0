/*
 * Both Start methods leave a delayed log on their own component, so destroying it first drops the
 * message.
 */
#include "shell/timing/DeveloperLeftovers.h"

#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/core/Log.h>

void Test::Start()
{
    A::Log("Test 1");
    Delay::Second(*this, 1.0f, [] { A::Log("Test 2"); });
}

void Test2::Start()
{
    Delay::Second(*this, 2.0f, [] { platform::LogWarning("Test2", "Not implemented!"); });
}
