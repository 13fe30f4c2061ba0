/*
 * Collects what one camera draws: solid meshes grouped by mesh, texture and lighting, and
 * see-through items in a list to be sorted. Begin empties the lists, AddMesh and AddTriangles fill
 * them, and Finish puts the see-through items in drawing order. Groups stay in the map between
 * frames so that their instance storage is reused, until ForgetUnused removes the empty ones.
 */
#include "FrameBuilder.h"

#include <algorithm>

namespace platform::render_detail
{

RenderWorld& RenderWorld::Get()
{
    static RenderWorld world;
    return world;
}

void FrameBuilder::Begin(const Matrix4x4& aView, const Vector3& aCameraPosition, const Vector3& aCameraForward,
                         std::size_t aRendererRoom)
{
    // One mesh's list holds at most one instance per renderer; beyond a generous bound it grows as usual.
    constexpr std::size_t kMaxRoom = 256;
    _rendererRoom = std::min(aRendererRoom, kMaxRoom);
    for (auto& [key, group] : _groups)
    {
        group.instances.clear();
    }
    opaqueGroups.clear();
    items.clear();
    sortedInstances.clear();
    dynVertices.clear();
    _cameraPosition = aCameraPosition;
    _forward = aCameraForward;
    // Rows of the view matrix are the camera axes in world space (z flipped by the GL convention).
    _right = glm::normalize(Vector3(aView[0][0], aView[1][0], aView[2][0]));
    _up = glm::normalize(Vector3(aView[0][1], aView[1][1], aView[2][1]));
}

// Call it once a frame has been filled: straight after Begin every group is empty and would go.
// The pointers in opaqueGroups stay good, since a listed group has at least one instance.
void FrameBuilder::ForgetUnused()
{
    std::erase_if(_groups, [](const auto& aEntry) { return aEntry.second.instances.empty(); });
}

float FrameBuilder::Depth(const Vector3& aPoint) const
{
    return glm::dot(aPoint - _cameraPosition, _forward);
}

void FrameBuilder::AddMesh(const Mesh& aMesh, const Texture2D* aTexture, bool aUnlit, const Matrix4x4& aModel,
                           const Color& aColor, int aSortingOrder)
{
    const MeshKey key{&aMesh, aTexture, aUnlit};
    const MeshInstance instance{aModel, aColor.ToVec4()};
    if (aColor.a >= 0.999f)
    {
        MeshGroup& group = _groups[key];
        if (group.instances.empty())
        {
            if (group.instances.capacity() < _rendererRoom)
            {
                group.instances.reserve(_rendererRoom);
            }
            group.key = key;
            // An empty list means this is the group's first use since Begin, so it is listed once.
            // The pointer survives later insertions, because an unordered_map does not move its
            // elements when it grows.
            opaqueGroups.push_back(&group);
        }
        group.instances.push_back(instance);
        return;
    }
    SortedItem item;
    item.order = aSortingOrder;
    // The fourth column is the model's origin, so the mesh sorts by that point and not by its
    // nearest surface.
    item.depth = Depth(Vector3(aModel[3]));
    item.isMesh = true;
    item.key = key;
    item.first = static_cast<std::uint32_t>(sortedInstances.size());
    item.count = 1;
    sortedInstances.push_back(instance);
    items.push_back(item);
}

// The returned pointer is good until the next call, whose resize may move the vertices; the item
// keeps an index for that reason.
DynVertex* FrameBuilder::AddTriangles(const Texture2D* aTexture, std::uint32_t aCount, int aSortingOrder,
                                      const Vector3& aCenter)
{
    SortedItem item;
    item.order = aSortingOrder;
    item.depth = Depth(aCenter);
    item.isMesh = false;
    item.key = MeshKey{nullptr, aTexture, true};
    item.first = static_cast<std::uint32_t>(dynVertices.size());
    item.count = aCount;
    items.push_back(item);
    dynVertices.resize(dynVertices.size() + aCount);
    return dynVertices.data() + item.first;
}

// Lower sorting orders come first and, within one order, the farther item. Equal items keep the
// order they were added in, since std::merge takes from the left run on a tie.
void FrameBuilder::Finish()
{
    // Stable merge sort into a buffer kept between frames: std::stable_sort takes a new buffer each frame.
    const auto before = [](const SortedItem& a, const SortedItem& b) {
        if (a.order != b.order)
        {
            return a.order < b.order;
        }
        return a.depth > b.depth;
    };
    const std::size_t n = items.size();
    if (n < 2)
    {
        return;
    }
    sortScratch.resize(n);
    SortedItem* from = items.data();
    SortedItem* to = sortScratch.data();
    // Sorted runs double in length on each pass, and the buffers swap roles. Five items take
    // passes of width 1, 2 and 4, which leaves the result in sortScratch, so it is copied back.
    for (std::size_t width = 1; width < n; width *= 2)
    {
        for (std::size_t low = 0; low < n; low += 2 * width)
        {
            const std::size_t mid = std::min(low + width, n);
            const std::size_t high = std::min(low + 2 * width, n);
            std::merge(from + low, from + mid, from + mid, from + high, to + low, before);
        }
        std::swap(from, to);
    }
    if (from != items.data())
    {
        std::copy(from, from + n, items.data());
    }
}

} // namespace platform::render_detail
