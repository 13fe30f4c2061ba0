// A triangle mesh and the primitive shapes every level is built from.
//
// Primitive sizes: cube 1 x 1 x 1; sphere diameter 1; capsule and cylinder diameter 1, height 2, along y;
// quad 1 x 1 in the xy plane facing -z (towards the default camera); egg 0.8 wide and 1 tall along y,
// fuller at the bottom. All centred on the origin. Primitives are shared: do not modify them; copy first.
// Changing vertices or triangles through the setters bumps the version so the GPU copy is refreshed.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

namespace gpu
{
struct MeshObject;
}

enum class PrimitiveType
{
    Cube,
    Sphere,
    Capsule,
    Cylinder,
    Quad,
    Egg,
};

std::string_view PrimitiveTypeName(PrimitiveType aType);

class Mesh
{
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh& aOther);
    Mesh& operator=(const Mesh&) = delete;

    static const std::shared_ptr<Mesh>& Primitive(PrimitiveType aType);

    std::string name;

    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<Vector3>& normals() const { return _normals; }
    const std::vector<Vector2>& uv() const { return _uv; }
    const std::vector<std::uint32_t>& triangles() const { return _triangles; }
    void SetVertices(std::vector<Vector3> aVertices);
    void SetNormals(std::vector<Vector3> aNormals);
    void SetUv(std::vector<Vector2> aUv);
    // Three indices per triangle. Both faces are drawn, so winding does not matter; normals face outwards.
    void SetTriangles(std::vector<std::uint32_t> aTriangles);
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return _bounds; }
    std::uint64_t version() const { return _version; }

    // The GL buffers, uploading first when needed; null without a device.
    const gpu::MeshObject* Gpu() const;

private:
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<std::uint32_t> _triangles;
    Bounds _bounds;
    std::uint64_t _version = 1;
    mutable std::unique_ptr<gpu::MeshObject> _gpu;
};

} // namespace platform
