/*
 * Answers whether a pen point lies in an allowed or a refused area of the level. Each controller
 * gathers its areas in Start and sets a flag when it finds none; the queries read that flag first
 * and otherwise test the areas until one contains the point. Areas are held by Ref, so one
 * destroyed since is skipped.
 */
#include "gameplay/draw/AreaDrawControllers.h"

#include "gameplay/draw/DrawAreas.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

using namespace platform;

void AreaDrawController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("FullScreenNoteback", FullScreenNoteback);
    aVisitor.Field("FullScreenNoteback2", FullScreenNoteback2);
    aVisitor.Field("FogNoteback", FogNoteback);
}

void AreaDrawController::Start()
{
    _listAreaDraw.clear();
    for (AreaDraw* area : gameObject().engine().FindObjectsOfType<AreaDraw>())
        _listAreaDraw.emplace_back(area);
    // Decided once: if all collected areas are destroyed later, the flag stays false and each
    // point is refused.
    _drawEverywhere = _listAreaDraw.empty();
    if (_drawEverywhere)
        for (const Ref<GameObject>* backdrop : {&FullScreenNoteback, &FullScreenNoteback2, &FogNoteback})
            if (GameObject* go = backdrop->Get())
                go->SetActive(true);
}

bool AreaDrawController::GetInsideAreaDraw(const Vector2& aPoint) const
{
    // Before Start has run the flag is false and the list empty, so the answer is false.
    if (_drawEverywhere)
        return true;
    for (const Ref<AreaDraw>& area : _listAreaDraw)
        if (const AreaDraw* a = area.Get(); a && a->Contains(aPoint))
            return true;
    return false;
}

void AreaNonDrawController::Start()
{
    _listAreaNonDraw.clear();
    for (AreaNonDraw* area : gameObject().engine().FindObjectsOfType<AreaNonDraw>())
        _listAreaNonDraw.emplace_back(area);
    _nonDrawAbsent = _listAreaNonDraw.empty();
}

bool AreaNonDrawController::GetInsideNonDrawArea(const Vector2& aPoint) const
{
    if (_nonDrawAbsent)
        return false;
    for (const Ref<AreaNonDraw>& area : _listAreaNonDraw)
        if (const AreaNonDraw* a = area.Get(); a && a->Contains(aPoint))
            return true;
    return false;
}
