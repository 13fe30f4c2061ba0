// Handing work back to the main thread.
//
// Post may be called from any thread (including the main thread). Posted callbacks run on the main thread,
// in posting order, when the current engine drains the queue at the start of the next frame (stage 1 of the
// frame order in Engine.h). A callback posted while the queue drains runs on the following frame.
// Callbacks must not block; they may post again, touch objects, raise events, destroy things.
#pragma once

#include <functional>

namespace platform
{

class MainThread
{
public:
    static void Post(std::function<void()> aWork);

    // Runs what has been posted so far; returns how many ran. The engine calls this; tests may too.
    static int Drain();

    // Number of callbacks waiting.
    static size_t Pending();

    // The thread that created the first engine (or called MarkCurrentThreadAsMain) is the main thread.
    static bool IsMainThread();
    static void MarkCurrentThreadAsMain();
};

} // namespace platform
