// Location: the root of one stage of a multi-stage level. The location sequencer numbers it (SetIndex);
// in a drawing level it is the parent of the lines drawn while it is current.
// Initialize switches off a camera among its descendants (a designer's framing camera) and collects its
// eggs (inactive ones too), leaving the object inactive. Activate shows it. Deactivate removes the
// component itself; its objects (eggs, props, art, lines) stay in the scene, and the sequencer keeps its
// root, so nothing holds the removed component.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <string>
#include <vector>

class Egg;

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

    void Initialize() override;
    void Activate() override;
    void Deactivate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    std::vector<platform::Ref<Egg>> _charactersList;
};
