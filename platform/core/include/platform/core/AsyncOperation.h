// Progress of something that finishes on a later frame (scene loads and unloads, resource loads).
//
// The producer (main thread) advances progress and calls MarkDone once; consumers poll isDone / progress,
// subscribe to completed, or wait in a routine with `co_await Wait::For(op)`. Hold operations by shared_ptr:
// a waiting routine keeps its operation alive.
#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>

namespace platform
{

class AsyncOperation
{
public:
    virtual ~AsyncOperation() = default;

    // In [0, 1]. Scene loads stop at 0.9 until allowSceneActivation is set.
    float progress = 0.0f;
    // Set once, by MarkDone; never goes back to false.
    bool isDone = false;
    // Whether the operation succeeded; false after a failed load (the error was logged).
    bool succeeded = true;
    // Scene activation gate; producers that have no gate ignore it.
    bool allowSceneActivation = true;
    // Higher runs first among queued operations of one producer.
    int priority = 0;
    // Text of the failure, empty on success.
    std::string error;

    // Raised once, right after isDone becomes true (handlers may start new operations).
    Event<AsyncOperation&> completed;

    // Producer side: sets progress to 1, isDone, succeeded = aSucceeded, raises completed.
    void MarkDone(bool aSucceeded = true, std::string aError = {})
    {
        if (isDone)
            return;
        succeeded = aSucceeded;
        error = std::move(aError);
        progress = 1.0f;
        isDone = true;
        completed.Raise(*this);
    }
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

} // namespace platform
