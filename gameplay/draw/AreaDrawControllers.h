// AreaDrawController and AreaNonDrawController: the allowed-area and refused-area tests of the drawing.
//
// Both collect their areas on their first frame (Start) from the active objects of the scene. A level
// without AreaDraw allows drawing everywhere and switches its full-screen backdrops on; a level without
// AreaNonDraw refuses nothing. They implement IActiveObject only so that ManagerControllers lists them.
#pragma once

#include "shell/registry/IActiveObject.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <vector>

class AreaDraw;
class AreaNonDraw;

class AreaDrawController : public platform::Behaviour, public IActiveObject
{
public:
    platform::Ref<platform::GameObject> FullScreenNoteback;
    platform::Ref<platform::GameObject> FullScreenNoteback2;
    platform::Ref<platform::GameObject> FogNoteback;

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
    void Initialize() override {}
    void Activate() override {}
    void Deactivate() override {}

    // True when drawing is allowed everywhere or aPoint lies in a collected area.
    bool GetInsideAreaDraw(const platform::Vector2& aPoint) const;

private:
    bool _drawEverywhere = false;
    std::vector<platform::Ref<AreaDraw>> _listAreaDraw;
};

class AreaNonDrawController : public platform::Behaviour, public IActiveObject
{
public:
    void Start() override;
    void Initialize() override {}
    void Activate() override {}
    void Deactivate() override {}

    bool GetInsideNonDrawArea(const platform::Vector2& aPoint) const;

private:
    bool _nonDrawAbsent = false;
    std::vector<platform::Ref<AreaNonDraw>> _listAreaNonDraw;
};
