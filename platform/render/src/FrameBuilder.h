// What renderers hand to the frame: mesh instances and unlit triangles, collected per camera.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform
{
class Renderer;
class Camera;
class ParticleSystem;

namespace render_detail
{

// Vertex colours: each channel clamped to [0, 1] and rounded to the nearest byte.
inline Color32 ToColor32(const Color& aColor)
{
    auto c = [](float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {c(aColor.r), c(aColor.g), c(aColor.b), c(aColor.a)};
}

struct DynVertex
{
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

struct MeshInstance
{
    Matrix4x4 model;
    Vector4 color;
};

struct MeshKey
{
    const Mesh* mesh;
    const Texture2D* texture;
    bool unlit;
    bool operator==(const MeshKey&) const = default;
};

struct MeshKeyHash
{
    std::size_t operator()(const MeshKey& k) const noexcept
    {
        return std::hash<const void*>{}(k.mesh) ^ (std::hash<const void*>{}(k.texture) * 31u) ^ (k.unlit ? 7u : 0u);
    }
};

struct MeshGroup
{
    MeshKey key;
    std::vector<MeshInstance> instances;
};

// A see-through item, sorted back to front within its sorting order.
struct SortedItem
{
    int order = 0;
    float depth = 0.0f;
    bool isMesh = false;
    MeshKey key{};
    std::uint32_t first = 0; // into sortedInstances or dynVertices
    std::uint32_t count = 0;
};

class FrameBuilder
{
public:
    // aRendererRoom: how many renderers the scene has room for; a mesh's list is sized for them when it
    // first appears, so objects coming into view in play (a pool's balls) allocate nothing.
    void Begin(const Matrix4x4& aView, const Vector3& aCameraPosition, const Vector3& aCameraForward,
               std::size_t aRendererRoom = 0);

    // aColor's alpha below 1 sorts it with the see-through items.
    void AddMesh(const Mesh& aMesh, const Texture2D* aTexture, bool aUnlit, const Matrix4x4& aModel,
                 const Color& aColor, int aSortingOrder);
    // Space for aCount unlit vertices (a triangle list) of one see-through item; fill them all.
    DynVertex* AddTriangles(const Texture2D* aTexture, std::uint32_t aCount, int aSortingOrder,
                            const Vector3& aCenter);

    // Camera basis for billboards.
    const Vector3& cameraPosition() const { return _cameraPosition; }
    const Vector3& cameraRight() const { return _right; }
    const Vector3& cameraUp() const { return _up; }
    const Vector3& cameraForward() const { return _forward; }

    // Sorted see-through items after Finish.
    void Finish();

    // Drops the batches the last frame did not fill: their meshes and textures may be gone, and each
    // keeps room for a level's worth of instances.
    void ForgetUnused();

    std::vector<MeshGroup*> opaqueGroups;
    std::vector<SortedItem> items;
    std::vector<SortedItem> sortScratch; // the merge sort's second buffer, kept between frames
    std::vector<MeshInstance> sortedInstances;
    std::vector<DynVertex> dynVertices;

private:
    float Depth(const Vector3& aPoint) const;

    std::unordered_map<MeshKey, MeshGroup, MeshKeyHash> _groups;
    std::size_t _rendererRoom = 0;
    Vector3 _cameraPosition{0.0f};
    Vector3 _forward{0, 0, 1};
    Vector3 _right{1, 0, 0};
    Vector3 _up{0, 1, 0};
};

// The scene's live cameras and renderers (enabled, active), kept by their OnEnable / OnDisable. Entries
// carry the object's handle and are checked before use, so an entry whose component went away without
// OnDisable (an engine torn down early) is dropped instead of followed.
template <class T>
class LiveList
{
public:
    void Add(T* aItem) { _items.push_back({aItem, aItem, aItem->handle()}); }
    void Remove(T* aItem)
    {
        for (std::size_t i = 0; i < _items.size(); ++i)
        {
            if (_items[i].item == aItem)
            {
                _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    // Drops entries whose component no longer resolves; call before reading items().
    void Purge()
    {
        _items.erase(std::remove_if(_items.begin(), _items.end(),
                                    [](const Entry& e) { return Object::Resolve(e.handle) != e.object; }),
                     _items.end());
    }
    std::size_t size() const { return _items.size(); }
    // At least the most items the list held at once (a level's pools were all listed as they were made).
    std::size_t capacity() const { return _items.capacity(); }
    T* operator[](std::size_t aIndex) const { return _items[aIndex].item; }
    void Clear() { _items.clear(); }

private:
    struct Entry
    {
        T* item;
        const Object* object;
        ObjectHandle handle;
    };
    std::vector<Entry> _items;
};

struct RenderWorld
{
    LiveList<Renderer> renderers;
    LiveList<Camera> cameras; // in enable order
    LiveList<ParticleSystem> particleSystems;
    void Purge()
    {
        renderers.Purge();
        cameras.Purge();
        particleSystems.Purge();
    }
    static RenderWorld& Get();
};

} // namespace render_detail
} // namespace platform
