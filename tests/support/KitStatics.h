// The publisher kit's process state back to a fresh process: ResetKitStatics() is the one call a kit
// fixture makes (the game layers' fixtures call ResetGameStatics() of GameStatics.h, which includes it).
// The parts, for a test that restarts one of them mid-way: the facade (not started), the client (no
// identity, no applied remote configuration), the remote configuration alone.
#pragma once

#include <publisher_kit/KitState.h>
#include <publisher_kit/analytics/FirebaseEventBuilder.h>

inline void ResetKitFacade() { Kit().facade = KitState::Facade{}; }
inline void ResetKitRemote() { Kit().remote = KitState::RemoteConfig{}; }
inline void ResetKitClient()
{
    Kit().client = KitState::Client{};
    ResetKitRemote();
}

inline void ResetKitStatics()
{
    ResetKitFacade();
    ResetKitClient();
    FirebaseEventBuilder::ResetForTests();
}
