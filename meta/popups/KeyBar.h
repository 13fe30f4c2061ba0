// KeyBar and KeyCell: the chest popup's keys (never saved). AddKey clamps to [0, cells] and shows the
// first KeysCount cells open.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>

#include <vector>

namespace platform
{
class GameObject;
}

class KeyCell : public platform::Behaviour
{
public:
    platform::Ref<platform::GameObject> KeyOpen;
    platform::Ref<platform::GameObject> KeyClose;

    void Open(bool aOpen);
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class KeyBar : public platform::Behaviour
{
public:
    std::vector<platform::Ref<KeyCell>> KeyCells;
    int KeysCount = 0;

    void AddKey(int aCount);
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
