/*
 * Watches a level's target eggs from setup to the choice of outcome. Activate collects the eggs,
 * readies them, arms the voice countdown and subscribes to the death event. After that Update
 * drives the idle cries, while OnEggEventDie shrinks _listEggs and picks an outcome once the list
 * is empty. Both paths reach the level through Flow(), and the good eggs' controller is asked
 * before a win is started.
 */
#include "actors/eggs/EggController.h"

#include "actors/base/ActorServices.h"
#include "actors/eggs/Egg.h"
#include "actors/eggs/EggGoodController.h"
#include "actors/eggs/IHatProvider.h"
#include "actors/movers/ShakeTransform.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/ZilRandom.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Random.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>
#include <publisher_kit/FlintboxConfig.h>

#include <algorithm>

using namespace platform;

void PauseSoundItem::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("PrefSound", PrefSound);
    aVisitor.Field("StartPauseVoice", StartPauseVoice);
    aVisitor.Field("PauseVoice", PauseVoice);
}

void EggController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("PauseVoiceList", PauseVoiceList);
    aVisitor.Field("Voices", Voices);
}

// Looks the flow up again whenever the handle reads null, so a flow that appears after Activate is
// still found; the flag keeps the warning to one per controller.
IEggLevelFlow* EggController::Flow()
{
    if (!_flow)
        _flow.Reset(FindEggLevelFlow());
    if (!_flow && !_warnedNoFlow)
    {
        _warnedNoFlow = true;
        LogWarning("actors", "EggController: the level has no egg level flow; egg deaths decide nothing");
    }
    return _flow.Get();
}

void EggController::Activate()
{
    _shaker.Reset(FindCameraShaker());
    _flow.Reset(FindEggLevelFlow());
    IHatProvider* hats = GetComponent<IHatProvider>();

    _listEggs.clear();
    for (Egg* egg : gameObject().engine().FindObjectsOfType<Egg>())
        _listEggs.emplace_back(egg);
    _facesCount = _listEggs.empty() ? 0 : static_cast<int>(_listEggs.front()->Faces.size());
    if (_listEggs.empty())
        LogWarning("actors", "EggController: the level has no target egg");

    const std::string& prefSound = ActorServices::Config().GetPrefSound();
    _startPauseVoice = {5.0f, 5.0f};
    _pauseVoice = {6.0f, 11.0f};
    // Without a match the defaults stand. The scan does not stop at a match, so of two items with
    // the same PrefSound the later one wins.
    for (const PauseSoundItem& item : PauseVoiceList)
        if (item.PrefSound == prefSound)
        {
            _startPauseVoice = item.StartPauseVoice;
            _pauseVoice = item.PauseVoice;
        }

    for (const Ref<Egg>& ref : _listEggs)
    {
        Egg* egg = ref.Get();
        if (!egg)
            continue;
        egg->Init();
        // Each egg wraps the shared index into its own faces (ShowFace), so an egg with fewer faces
        // than the first never reads past its list.
        egg->ShowFace(FaceID);
        egg->SetHat(hats ? hats->GetNextHat() : nullptr);
        // With 3 faces and FaceID at 2, the next eggs get 2, 0, 1. The index is static and carries
        // over into the next Activate; the zero test avoids a modulo by zero.
        FaceID = _facesCount > 0 ? (FaceID + 1) % _facesCount : 0;
    }

    PlayNextVoice(ZilRandom::Range(_startPauseVoice));
    // Dropping the previous subscription first keeps a repeated Activate from handling one death
    // twice.
    Egg::EVENT_DIE.Unsubscribe(_dieSubscription);
    _dieSubscription = Egg::EVENT_DIE.Subscribe(this, [this](Egg* aEgg) { OnEggEventDie(aEgg); });
}

void EggController::PlayNextVoice(float aSeconds)
{
    _voiceDelay.Set(aSeconds);
}

void EggController::Update()
{
    if (_voiceDelay.Tick(Time::deltaTime()))
        OnVoice();
}

void EggController::OnVoice()
{
    // Returns without arming the countdown again, so the idle voices stop here until PlayNextVoice
    // is called.
    if (IEggLevelFlow* flow = Flow(); flow && flow->IsLevelFailActive())
        return;
    if (!Voices.empty() && !_listEggs.empty())
    {
        const std::string& voice = Voices[static_cast<size_t>(Random::Range(0, static_cast<int>(Voices.size())))];
        const Ref<Egg>& ref = _listEggs[static_cast<size_t>(Random::Range(0, static_cast<int>(_listEggs.size())))];
        if (Egg* egg = ref.Get())
        {
            egg->PlayCry(ActorServices::Config().GetPrefSound() == "_fan" ? kFanCrySpeed : 1.0f);
            egg->PlaySoundIdle(voice);
        }
    }
    PlayNextVoice(ZilRandom::Range(_pauseVoice));
}

void EggController::OnEggEventDie(Egg* aEgg)
{
    if (ShakeTransform* shaker = _shaker.Get())
        shaker->Shake();
    // Raw() matches the dying egg whether or not its handle already reads null; the second test
    // also drops other eggs that are gone, so an empty list really means no target is left.
    std::erase_if(_listEggs, [aEgg](const Ref<Egg>& aRef) { return aRef.Raw() == aEgg || !aRef; });

    IEggLevelFlow* flow = Flow();
    if (!_listEggs.empty())
    {
        if (flow)
            flow->StartTestLevelFail();
        return;
    }

    _voiceDelay.Cancel();
    Egg::EVENT_DIE.Unsubscribe(_dieSubscription);
    _dieSubscription = 0;

    EggGoodController* good = ManagerControllers::GetController<EggGoodController>();
    if (!good)
        good = gameObject().engine().FindObjectOfType<EggGoodController>();
    // Has to come before the LiveCount test: with one good egg dead and another alive, the count
    // is still above zero and would start the win test.
    if (good && good->HasDied())
        return;
    if (good && good->LiveCount() > 0)
    {
        if (flow)
            flow->StartTestLevelWin();
        return;
    }
    if (!flow)
        return;
    flow->StopLevelForWin();
    // The flow is fetched again when the delay ends, since the pointer taken now may no longer be
    // valid by then.
    ActorServices::DelaySeconds(*this, kWinDelay, [this] {
        if (IEggLevelFlow* f = Flow())
            f->ActivateLevelWin();
    });
}

void EggController::PlayLiveEggsLaugh()
{
    for (const Ref<Egg>& ref : _listEggs)
        if (Egg* egg = ref.Get(); egg && !egg->HasDied())
        {
            ActorServices::PlaySound("Smeh_" + std::to_string(Random::Range(1, 9)));
            egg->PlayLaugh();
        }
}

void EggController::OnDestroy()
{
    Egg::EVENT_DIE.Unsubscribe(_dieSubscription);
    _dieSubscription = 0;
}
