// TubeRagdoll: a tube of the bubble levels shown closed while golden keys beside it (under its parent)
// remain to be taken, and open once the last is taken.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <vector>

namespace platform
{
class MeshRenderer;
}
class GoldKey;

// Shows a tube closed while golden keys beside it remain to be taken.
class TubeRagdoll : public ActiveObject
{
public:
    std::vector<platform::Ref<platform::MeshRenderer>> ListMeshes;
    platform::Color MatOpen = platform::Color::white();
    platform::Color MatClose = platform::Color(0.3f, 0.3f, 0.3f, 1.0f);

    int KeysCount() const { return _keysCount; }
    bool IsOpen() const { return _open; }

    void Initialize() override;
    void SetOpen();
    void SetClose();

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnKey(GoldKey* aKey);
    void Paint(const platform::Color& aColor);

    int _keysCount = 0;
    bool _open = false;
};
