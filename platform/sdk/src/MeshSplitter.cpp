/*
 * Breaks a game object into smaller copies of itself around a world point. Shatter, called
 * directly or through a message, checks the request and passes the point in local space to Split
 * once the scripted answer arrives. Split either cuts a box with planes along its axes or, when
 * two or more pieces are set, hands over to SplitConvex, which builds convex cells with their own
 * colliders and masses. Both paths create the copies beside the original, send it "PostSplit" with
 * the list, and then destroy it.
 */
#include "platform/sdk/MeshSplitter.h"

#include "ServiceLog.h"
#include "platform/core/GameObject.h"
#include "platform/data/FieldVisitor.h"
#include "platform/data/Instantiate.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/ConvexSplit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace platform
{
namespace
{

bool IsFinite(const Vector3& aValue)
{
    return std::isfinite(aValue.x) && std::isfinite(aValue.y) && std::isfinite(aValue.z);
}

std::string PointText(const Vector3& aPoint)
{
    char text[96];
    std::snprintf(text, sizeof text, "%g %g %g", static_cast<double>(aPoint.x), static_cast<double>(aPoint.y),
                  static_cast<double>(aPoint.z));
    return text;
}

} // namespace

MeshSplitter::MeshSplitter() : SdkStandIn("meshSplitter") {}

void MeshSplitter::Awake()
{
    RegisterMessage("Shatter",
                    [this](const MessageArg& aArg)
                    {
                        // The message argument can hold several types; only a Vector3 is accepted
                        // as the point.
                        if (const auto* point = std::get_if<Vector3>(&aArg))
                        {
                            Shatter(*point);
                        }
                        else
                        {
                            Log(LogLevel::Error, Path(), "\"Shatter\" needs a world point; ignored");
                        }
                    });
}

void MeshSplitter::Shatter(const Vector3& aWorldPoint)
{
    Record("Shatter", {{"object", gameObject().Path()}, {"point", PointText(aWorldPoint)}});
    // Checked before a scripted result is taken, so repeated hits during a pending split are
    // recorded but use up no entry.
    if (_splitting)
    {
        return;
    }
    if (!IsFinite(aWorldPoint))
    {
        Log(LogLevel::Error, Path(), "\"Shatter\" at a point that is not finite; ignored");
        return;
    }
    const SdkScript script = NextScript("Shatter");
    if (!script.success)
    {
        Answer(script, [this] { Log(LogLevel::Warning, Path(), "the mesh could not be split"); });
        return;
    }
    // Set only once a split is going ahead; after a scripted failure the object can be shattered
    // again.
    _splitting = true;
    // Converted now rather than in the callback, so the break stays at the struck spot even if the
    // object moves before the answer.
    const Vector3 local = transform().InverseTransformPoint(aWorldPoint);
    Answer(script, [this, local] { Split(local); });
}

void MeshSplitter::Split(const Vector3& aLocalPoint)
{
    // The object may have been destroyed between the request and its answer.
    if (!IsAlive())
    {
        return;
    }
    if (pieces >= 2)
    {
        SplitConvex(aLocalPoint);
        return;
    }
    GameObject& original = gameObject();
    Transform& pose = transform();
    const Vector3 scale = pose.localScale();
    const Vector3 low = center - size * 0.5f;
    const Vector3 high = center + size * 0.5f;

    // The cuts go across the longest sides as the player sees them (local size times scale).
    std::array<int, 3> axes{0, 1, 2};
    const Vector3 extent = glm::abs(size * scale);
    // Longest side first. The stable sort keeps x, y, z order for equal sides, so a cube with one
    // cut is always cut across x.
    std::stable_sort(axes.begin(), axes.end(), [&](int a, int b) { return extent[a] > extent[b]; });
    // Each cut doubles the number of boxes: 1, 2 or 3 cuts give 2, 4 or 8 pieces.
    const int cutCount = std::clamp(cuts, 1, 3);
    const float margin = std::clamp(minPieceFraction, 0.0f, 0.5f);

    // Per axis the bounds of its slabs: {low, high} uncut, {low, cut, high} cut.
    std::array<std::vector<float>, 3> bounds;
    for (int axis = 0; axis < 3; ++axis)
    {
        bounds[axis] = {low[axis], high[axis]};
    }
    for (int i = 0; i < cutCount; ++i)
    {
        const int axis = axes[i];
        const float inset = margin * size[axis];
        // The cut follows the hit point but leaves each side at least the margin's share. With a
        // side from -1 to 1 and a margin of 0.25, the inset is 0.5, so a hit at 0.9 is cut at 0.5.
        // A margin of 0.5 puts the cut in the middle.
        const float cut = std::clamp(aLocalPoint[axis], low[axis] + inset, high[axis] - inset);
        bounds[axis] = {low[axis], cut, high[axis]};
    }

    // This local list hides the member of the same name, which is the piece setting tested above.
    std::vector<Ref<GameObject>> pieces;
    for (std::size_t xi = 0; xi + 1 < bounds[0].size(); ++xi)
    {
        for (std::size_t yi = 0; yi + 1 < bounds[1].size(); ++yi)
        {
            for (std::size_t zi = 0; zi + 1 < bounds[2].size(); ++zi)
            {
                const Vector3 pieceLow{bounds[0][xi], bounds[1][yi], bounds[2][zi]};
                const Vector3 pieceHigh{bounds[0][xi + 1], bounds[1][yi + 1], bounds[2][zi + 1]};
                const Vector3 pieceSize = pieceHigh - pieceLow;
                const Vector3 pieceCenter = (pieceLow + pieceHigh) * 0.5f;
                GameObject* copy = Instantiate(original, pose.parent(), false);
                if (!copy)
                {
                    continue;
                }
                // The copy keeps the box description, so its scale carries the piece's share of each side,
                // and its origin moves so that its box lands on the piece.
                const Vector3 pieceScale = scale * (pieceSize / size);
                copy->transform().SetLocalScale(pieceScale);
                // Subtracting the scaled box center makes up for boxes that are not centred on the
                // origin. With scale 1, size 2 and center 1, the slab from 1.5 to 2 has scale 0.25
                // and center 1.75, so the origin moves by 1.75 - 0.25 = 1.5, and the box center
                // lands at 1.5 + 0.25 = 1.75.
                copy->transform().SetLocalPosition(pose.localPosition() +
                                                   pose.localRotation() * (scale * pieceCenter - pieceScale * center));
                // Numbered by copies made, so a failed Instantiate leaves no gap in the names.
                copy->SetName(original.name() + "_" + std::to_string(pieces.size()));
                pieces.emplace_back(copy);
            }
        }
    }
    // Sent before the original is destroyed, so its handlers can still pass state on to the
    // pieces.
    original.SendMessage("PostSplit", pieces);
    Object::Destroy(&original);
}

void MeshSplitter::SplitConvex(const Vector3& aLocalPoint)
{
    GameObject& original = gameObject();
    Transform& pose = transform();
    ConvexSolid solid;
    // A convex mesh collider gives the true outline; without one, or when its hull is empty, the
    // configured box is used.
    if (const auto* mesh = original.GetComponent<MeshCollider>(); mesh && mesh->convex)
    {
        solid = ConvexSolid::Hull(mesh->vertices);
    }
    if (solid.empty())
    {
        solid = ConvexSolid::Box(center - size * 0.5f, center + size * 0.5f);
    }
    // The cells are cut as the player sees the object (its scale applied), so a thin pane breaks across
    // its face rather than into layers; the pieces go back to local space after.
    Vector3 scale = pose.localScale();
    if (std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f || std::abs(scale.z) < 1e-6f)
    {
        // The cells are divided by this scale later, so a side scaled to almost zero would blow up
        // the result. Cutting then happens in unscaled space on all axes.
        scale = Vector3(1.0f);
    }
    for (auto& face : solid.faces)
    {
        for (Vector3& v : face)
        {
            v *= scale;
        }
    }
    // Measured in the same scaled space as the cell volumes, so that their ratio gives a valid
    // share of the mass.
    const float whole = solid.Volume();
    const auto* body = original.GetComponent<Rigidbody>();
    const float mass = body ? body->mass() : 0.0f;
    std::vector<ConvexPiece> cells =
        platform::SplitConvex(solid, aLocalPoint * scale, pieces, static_cast<std::uint32_t>(seed));
    for (ConvexPiece& cell : cells)
    {
        for (auto& face : cell.solid.faces)
        {
            for (Vector3& v : face)
            {
                v /= scale;
            }
        }
        cell.centroid /= scale;
    }

    std::vector<Ref<GameObject>> made;
    for (ConvexPiece& cell : cells)
    {
        GameObject* copy = Instantiate(original, pose.parent(), false);
        if (!copy)
        {
            continue;
        }
        // No new scale is set, unlike in Split: the size of the piece lies in its hull, and only
        // the origin moves to the cell's centroid.
        copy->transform().SetLocalPosition(pose.localPosition() +
                                           pose.localRotation() * (pose.localScale() * cell.centroid));
        copy->SetName(original.name() + "_" + std::to_string(made.size()));
        for (Collider* collider : copy->GetComponents<Collider>())
        {
            // Solid colliders still have the shape of the whole object and give way to the hull
            // added below; triggers are kept.
            if (!collider->isTrigger())
            {
                Object::DestroyImmediate(collider);
            }
        }
        std::vector<Vector3> hull = cell.solid.Vertices();
        for (Vector3& v : hull)
        {
            v -= cell.centroid;
        }
        auto* shape = copy->AddComponent<MeshCollider>();
        shape->SetConvex(true);
        shape->SetMesh(std::move(hull), {});
        if (auto* pieceBody = copy->GetComponent<Rigidbody>(); pieceBody && whole > 0.0f)
        {
            // Mass is shared by volume: a cell of 2 out of 8 from a body of mass 10 gets 2.5. The
            // lower limit keeps tiny slivers above zero.
            pieceBody->SetMass(std::max(mass * cell.volume / whole, 1e-6f));
        }
        if (auto* splitter = copy->GetComponent<MeshSplitter>())
        {
            // The piece's own shape is now its collider's hull, centred on its origin.
            splitter->center = Vector3(0.0f);
            for (auto& face : cell.solid.faces)
            {
                for (Vector3& v : face)
                {
                    v -= cell.centroid;
                }
            }
            // Moves the faces out of the cell, so this must stay after the hull vertices have been
            // taken from it.
            splitter->_pieceSolid = std::move(cell.solid);
        }
        made.emplace_back(copy);
    }
    original.SendMessage("PostSplit", made);
    Object::Destroy(&original);
}

void MeshSplitter::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("size", size);
    aVisitor.Field("center", center);
    aVisitor.Field("cuts", cuts);
    aVisitor.Field("minPieceFraction", minPieceFraction);
    aVisitor.Field("pieces", pieces);
    aVisitor.Field("seed", seed);
    // Checked after the visitor has run, so values it has just written are covered. Size and
    // center are replaced together, since one bad value makes the whole box unusable.
    if (!IsFinite(size) || size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f || !IsFinite(center))
    {
        Log(LogLevel::Error, "MeshSplitter", "box size must be positive and finite; the unit box is used");
        size = Vector3(1.0f);
        center = Vector3(0.0f);
    }
    if (cuts < 1 || cuts > 3)
    {
        Log(LogLevel::Error, "MeshSplitter", "cuts must be 1 to 3; clamped");
        cuts = std::clamp(cuts, 1, 3);
    }
    // 0 selects the box cuts. Any other value outside the range is clamped, so 1 or -3 becomes 2
    // and 100 becomes 64.
    if (pieces != 0 && (pieces < 2 || pieces > 64))
    {
        Log(LogLevel::Error, "MeshSplitter", "pieces must be 0 or 2 to 64; clamped");
        pieces = std::clamp(pieces, 2, 64);
    }
}

} // namespace platform
