/*
 * Draws a key counter as a row of cells, each switching between an open and a closed object to
 * match the count.
 */
#include "meta/popups/KeyBar.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

#include <algorithm>

void KeyCell::Open(bool aOpen)
{
    if (platform::GameObject* go = KeyOpen.Get())
        go->SetActive(aOpen);
    if (platform::GameObject* go = KeyClose.Get())
        go->SetActive(!aOpen);
}

void KeyCell::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("KeyOpen", KeyOpen);
    aVisitor.Field("KeyClose", KeyClose);
}

void KeyBar::AddKey(int aCount)
{
    // With 3 cells and KeysCount 2, AddKey(2) gives 3 and AddKey(-5) gives 0; a bar without cells
    // stays at 0.
    KeysCount = std::clamp(KeysCount + aCount, 0, static_cast<int>(KeyCells.size()));
    for (std::size_t i = 0; i < KeyCells.size(); ++i)
        if (KeyCell* cell = KeyCells[i].Get())
            cell->Open(static_cast<int>(i) < KeysCount);
}

void KeyBar::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("KeyCells", KeyCells);
    aVisitor.Field("KeysCount", KeysCount);
}
