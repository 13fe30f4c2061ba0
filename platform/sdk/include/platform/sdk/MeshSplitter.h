#pragma once

// The mesh-splitting package that breaks glass: a component on a box-shaped object that, told where it
// broke, replaces the object with pieces.
//
// The box is the object's local box of `size` around `center` (a unit cube mesh and its default box
// collider: size 1, centre 0). The message "Shatter" with a world point (Vector3) cuts it through that
// point across its `cuts` longest sides (1 to 3, so 2, 4 or 8 pieces); a cut is kept at least
// `minPieceFraction` of the side away from either face, so no piece is a sliver. On a later frame, never
// inside the message: every piece is a copy of the broken object (every registered component with its
// editor fields, the splitter included, and the children), placed and scaled to its part of the box, under
// the same parent; then the message "PostSplit" goes to the broken object with the pieces
// (std::vector<Ref<GameObject>>, in order of increasing local x, then y, then z), and the broken object
// is destroyed. A second "Shatter" before that frame is ignored; so is a point that is not finite.
//
// With `pieces` of 2 or more the object is instead broken as a convex solid: the hull of its convex
// MeshCollider when it has one, else the box. Up to `pieces` convex pieces cut from the break point (seeded
// by `seed`, so the same hit on the same object breaks the same way) each become a copy placed at the
// piece's centre, with the object's own colliders replaced by one convex MeshCollider of the piece (the
// hull vertices in the piece's local space), and a body mass that is the piece's share of the volume.
// The message contract is the same; the piece at the break point comes first.
// Render meshes are left to the receiver of "PostSplit": the piece's collider holds the shape, and the
// piece's splitter its faces (PieceSolid), so the receiver need not build the hull again.
//
// Copies are made through the current component registry (platform/data Instantiate); a component type
// that is not registered is missing from the pieces. Every "Shatter" is recorded in the SDK call log
// ("meshSplitter"). Main thread only.

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/sdk/ConvexSplit.h"
#include "platform/sdk/SdkStandIn.h"

namespace platform
{

class MeshSplitter : public Behaviour, public SdkStandIn
{
public:
    // ---- editor fields ----
    Vector3 size{1.0f};
    Vector3 center{0.0f};
    int cuts = 2;
    float minPieceFraction = 0.15f;
    int pieces = 0; // 0: the box slabs of `cuts`; 2 to 64: convex pieces
    int seed = 1;

    MeshSplitter();

    // What the "Shatter" message does.
    void Shatter(const Vector3& aWorldPoint);
    bool IsSplitting() const { return _splitting; }
    // On a convex piece: its solid in its own space (centred on its origin), the faces of its collider's
    // hull. Empty on an object that was not cut as a convex solid. Not an editor field: a copy has none.
    const ConvexSolid& PieceSolid() const { return _pieceSolid; }

    void Awake() override;
    void VisitFields(FieldVisitor& aVisitor) override;

private:
    void Split(const Vector3& aLocalPoint);
    void SplitConvex(const Vector3& aLocalPoint);

    bool _splitting = false;
    ConvexSolid _pieceSolid;
};

} // namespace platform
