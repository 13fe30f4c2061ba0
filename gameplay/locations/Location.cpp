/*
 * Runs the eggs of one stage from collection to the last death. Initialize must come first, since
 * it fills the list that Activate dresses, counts and listens for. While active, two things run
 * side by side: a voice timer that re-arms itself, and a handler for Egg::EVENT_DIE that shrinks
 * the list and the count. The last death, Deactivate and OnDestroy each end the listening.
 */
#include "gameplay/locations/Location.h"

#include "actors/eggs/Egg.h"
#include "actors/movers/ShakeTransform.h"
#include "actors/shooting/Catapult.h"
#include "gameplay/locations/IShootingLocations.h"
#include "shell/config/GameConfig.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/audio/AudioSource.h>
#include <platform/core/GameObject.h>
#include <platform/core/Random.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/render/Camera.h>

#include <algorithm>

using namespace platform;

namespace
{
// A null result is legal, so callers must test it before use. The voice timer asks the registry
// directly instead, and so gives no warning when there is no sequencer.
IShootingLocations* ShootingLevel()
{
    IShootingLocations* level = ManagerControllers::GetController<IShootingLocations>();
    if (!level)
        A::Warning("Location: the level has no shooting sequencer; deaths are only counted", "[Location]");
    return level;
}
} // namespace

void Location::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("LocationIndex", LocationIndex);
    aVisitor.Field("NoEggs", NoEggs);
    aVisitor.Field("PauseVoice", PauseVoice);
    aVisitor.Field("Voices", Voices);
}

void Location::Initialize()
{
    ActiveObject::Initialize();
    A::Log("Location Initialize");
    if (Camera* framing = GetComponentInChildren<Camera>(true))
        framing->SetEnabled(false);
    gameObject().SetActive(true);
    _charactersList.clear();
    for (Egg* egg : GetComponentsInChildren<Egg>(true))
        _charactersList.emplace_back(egg);
    // Replaces the editor value with what was actually found.
    NoEggs = _charactersList.empty();
    gameObject().SetActive(false);
}

void Location::Activate()
{
    ActiveObject::Activate();
    gameObject().SetActive(true);
    Egg* first = _charactersList.empty() ? nullptr : _charactersList.front().Get();
    // The first egg's face count decides where the shared index wraps. With 4 faces there, FaceID
    // 3 is followed by 0; an egg with only 3 faces given FaceID 3 shows FaceFor(3, 3) = 0.
    _facesCount = first ? static_cast<int>(first->Faces.size()) : 0;
    for (const Ref<Egg>& held : _charactersList)
        if (Egg* egg = held.Get())
        {
            egg->Init();
            // The shared index stays inside this egg's faces, whatever the first egg had.
            egg->ShowFace(FaceFor(FaceID, static_cast<int>(egg->Faces.size())));
            FaceID = _facesCount > 0 ? (FaceID + 1) % _facesCount : 0;
        }
    _countOnLocation = static_cast<int>(_charactersList.size());
    if (_charactersList.empty())
        return; // no faces, no voices, nothing to count
    PlayNextVoice();
    // Zero means not subscribed. The test keeps a repeated Activate from adding a second handler,
    // which would count each death twice.
    if (_dieSubscription == 0)
        _dieSubscription = Egg::EVENT_DIE.Subscribe(this, [this](Egg* aEgg) { OnCharacterDied(aEgg); });
}

void Location::PlayNextVoice()
{
    // (0, 0) or a reversed range means this location stays silent.
    if (!(PauseVoice.y > 0.0f) || PauseVoice.y < PauseVoice.x || Voices.empty())
        return;
    // Each call arms one delay, and its callback ends by calling PlayNextVoice again. Once the
    // level has failed, the callback returns before that call, which ends the chain for good. A
    // PauseVoice of (2, 5) waits between 2 and 5 seconds; (-1, 3) draws from 0 to 3.
    voicePause = Delay::Second(*this, Random::Range(std::max(PauseVoice.x, 0.0f), PauseVoice.y), [this] {
        if (IShootingLocations* level = ManagerControllers::GetController<IShootingLocations>();
            level && level->IsLevelFailActive())
            return;
        const std::string& voice = Voices[static_cast<std::size_t>(Random::Range(0, static_cast<int>(Voices.size())))];
        // Only a living egg cries: pick among those still standing.
        std::vector<int> living;
        for (int i = 0; i < static_cast<int>(_charactersList.size()); ++i)
            if (Egg* egg = _charactersList[static_cast<std::size_t>(i)].Get(); egg && !egg->HasDied())
                living.push_back(i);
        // With no living egg the index is -1: nothing plays this time, but the next pause is still
        // armed.
        const int index = living.empty() ? -1 : living[static_cast<std::size_t>(Random::Range(0, static_cast<int>(living.size())))];
        A::Log("PlayNextVoice _countOnLocation = " + std::to_string(_countOnLocation) + "  rndEgg = " +
               std::to_string(index) + "   LocationIndex = " + std::to_string(LocationIndex));
        if (index >= 0)
            if (Egg* egg = _charactersList[static_cast<std::size_t>(index)].Get())
            {
                egg->PlayCry(GameConfig::Current().PrefSound == "_fan" ? 0.5f : 1.0f);
                egg->PlaySoundIdle(voice);
            }
        PlayNextVoice();
    });
}

// Egg::EVENT_DIE is shared by all eggs, and each raise lowers the count without checking that the
// egg was in this list. Only the location being played should therefore be subscribed.
void Location::OnCharacterDied(Egg* aEgg)
{
    if (Camera* main = Camera::main())
        if (ShakeTransform* shaker = main->GetComponent<ShakeTransform>())
            shaker->Shake();
    // The egg leaves the list before the level is told, so Characters() no longer holds it in the
    // callbacks below.
    _charactersList.erase(std::remove_if(_charactersList.begin(), _charactersList.end(),
                                         [aEgg](const Ref<Egg>& held) { return held.Get() == aEgg; }),
                          _charactersList.end());
    _countOnLocation -= 1;
    IShootingLocations* level = ShootingLevel();
    const Vector3 at = aEgg ? aEgg->transform().position() + Vector3(0, 2.5f, 0) : transform().position();
    if (level)
        level->ShowIncomePopup(at);
    // The voice timer and the subscription are ended before the level hears of the last death, so
    // whatever it does in reply finds this location already finished.
    if (_countOnLocation <= 0)
    {
        if (voicePause.IsRunning())
            StopRoutine(voicePause);
        NoEggs = true;
        StopListening();
        if (level)
            level->AllLocationCharacterslDied(aEgg);
    }
    // Raised last, so listeners see the lowered count and, after the last death, NoEggs set.
    if (!EventCharacterDied.Empty())
        EventCharacterDied.Raise();
}

void Location::StopListening()
{
    if (_dieSubscription != 0)
        Egg::EVENT_DIE.Unsubscribe(_dieSubscription);
    // Clearing the id makes repeated calls harmless, which matters because several end paths lead
    // here.
    _dieSubscription = 0;
}

void Location::PlayLiveEggsLaugh()
{
    for (const Ref<Egg>& held : _charactersList)
        if (Egg* egg = held.Get(); egg && !egg->HasDied())
        {
            egg->PlaySoundIdle("Smeh_1");
            egg->PlayLaugh();
        }
}

Transform* Location::GetCatapultLocated() const
{
    CatapultLocated* marker = GetComponentInChildren<CatapultLocated>(true);
    return marker ? &marker->transform() : nullptr;
}

void Location::Deactivate()
{
    ActiveObject::Deactivate();
    // The voice callback and the death handler both capture this, so both are ended before the
    // component is destroyed.
    StopAllRoutines();
    StopListening();
    Object::Destroy(this);
}

void Location::OnDestroy()
{
    StopListening();
}
