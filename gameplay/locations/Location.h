// Location: the root of one stage of a multi-stage level. The location sequencer numbers it (SetIndex);
// in a drawing level it is the parent of the lines drawn while it is current. In a shooting level it owns
// its target eggs while it is current: Activate gives them faces (the face index runs on across locations,
// kept inside each egg's own face count), lets a living one cry after a random pause in PauseVoice (none
// when the range is (0, 0)), and every egg death shakes the camera, pays a coin popup and counts down;
// the last death reports to the level (IShootingLocations).
// Initialize switches off a camera among its descendants (a designer's framing camera) and collects its
// eggs (inactive ones too), leaving the object inactive. Activate shows it. Deactivate removes the
// component itself; its objects (eggs, props, art, lines) stay in the scene, and the sequencer keeps its
// root, so nothing holds the removed component.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>

#include <string>
#include <vector>

class Egg;
namespace platform
{
class Transform;
}

class Location : public ActiveObject
{
public:
    // Raised after every egg death the current location handles.
    static inline platform::Event<> EventCharacterDied;
    // The face handed to the next egg; shared by all locations for the whole run.
    static inline int FaceID = 0;

    int LocationIndex = 0;
    bool NoEggs = false;
    platform::Vector2 PauseVoice{0.0f, 0.0f};
    std::vector<std::string> Voices{"Dyh_1", "Dyh_2", "Dyh_3", "Dyh_4"};

    void SetIndex(int aIndex) { LocationIndex = aIndex; }
    const std::vector<platform::Ref<Egg>>& Characters() const { return _charactersList; }

    int CountOnLocation() const { return _countOnLocation; }
    // The face an egg with aCount faces shows for the shared index aFaceId; 0 without faces.
    static int FaceFor(int aFaceId, int aCount) { return aCount > 0 ? ((aFaceId % aCount) + aCount) % aCount : 0; }

    void Initialize() override;
    void Activate() override;
    void Deactivate() override;
    void PlayLiveEggsLaugh();
    platform::Transform* GetCatapultLocated() const;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void PlayNextVoice();
    void OnCharacterDied(Egg* aEgg);
    void StopListening();

    std::vector<platform::Ref<Egg>> _charactersList;
    int _facesCount = 0;
    int _countOnLocation = 0;
    platform::RoutineHandle voicePause;
    platform::EventSubscription _dieSubscription = 0;
};
