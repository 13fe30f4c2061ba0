#include "Module.h"

#include <platform/net/Http.h>

#include <chrono>
#include <thread>

namespace game::modules
{
extern const Module net{
    .name = "net",
    // Cancels what is in flight and joins the workers, so exit never waits for a transfer.
    .shutdown = [] {
        platform::net::Shutdown();
        return true;
    },
    .afterHeadlessFrame = [] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (platform::net::Running() > 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    },
};
} // namespace game::modules
