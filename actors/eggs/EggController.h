// EggController: watches the level's target eggs. At Activate it gives each egg its face (the shared
// FaceID, kept for the whole run) and its hat, and starts the idle crying voices. At each target egg's
// death: target eggs remain -> the settle test restarts in fail mode; last one with good eggs alive ->
// the settle test decides the win; last one and no good eggs -> the win edge 1 s later; a good egg had
// died -> nothing (the fail edge runs). The level's side is IEggLevelFlow.
#pragma once

#include "actors/base/Countdown.h"
#include "actors/eggs/IEggLevelFlow.h"
#include "shell/registry/IActiveObject.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <string>
#include <vector>

class Egg;
class IHatProvider;
class ShakeTransform;

// Voice timings for one remote sound suffix.
struct PauseSoundItem
{
    std::string PrefSound;
    platform::Vector2 StartPauseVoice{5.0f, 5.0f};
    platform::Vector2 PauseVoice{6.0f, 11.0f};
    void VisitFields(platform::FieldVisitor& aVisitor);
};

class EggController : public platform::Behaviour, public IActiveObject
{
public:
    static constexpr float kWinDelay = 1.0f;
    static constexpr float kFanCrySpeed = 0.3f;

    // Index of the face the next egg gets; lives for the whole run of the app, never saved.
    static inline int FaceID = 0;

    // ---- editor fields ----
    std::vector<PauseSoundItem> PauseVoiceList;
    std::vector<std::string> Voices{"Dyh_1", "Dyh_2", "Dyh_3", "Dyh_4"};

    const std::vector<platform::Ref<Egg>>& ListEggs() const { return _listEggs; }

    // Only Activate carries behaviour; the level flow calls nothing else.
    void Initialize() override {}
    void Activate() override;
    void Deactivate() override {}

    // 0.5 s after a fail: every living egg laughs.
    void PlayLiveEggsLaugh();
    void PlayNextVoice(float aSeconds);
    bool HasPendingVoice() const { return _voiceDelay.Running(); }
    platform::Vector2 PauseVoice() const { return _pauseVoice; }
    platform::Vector2 StartPauseVoice() const { return _startPauseVoice; }

    void Update() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnVoice();
    void OnEggEventDie(Egg* aEgg);
    IEggLevelFlow* Flow();

    std::vector<platform::Ref<Egg>> _listEggs;
    platform::Ref<IEggLevelFlow> _flow;
    platform::Ref<ShakeTransform> _shaker;
    Countdown _voiceDelay;
    platform::EventSubscription _dieSubscription = 0;
    platform::Vector2 _pauseVoice{6.0f, 11.0f};
    platform::Vector2 _startPauseVoice{5.0f, 5.0f};
    int _facesCount = 0;
    bool _warnedNoFlow = false;
};

// The challenge levels' copy: the same watch over the target eggs, found under its own type; the level's
// side is the challenge level's IEggLevelFlow.
class HardEggController : public EggController
{
};
