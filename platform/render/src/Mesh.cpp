/*
 * Holds triangle meshes on the CPU, builds the primitive shapes and uploads meshes to OpenGL on
 * demand. The shape functions fill a Builder, whose Finish moves the arrays into a new Mesh, and
 * Mesh::Primitive caches one mesh per type. Each setter raises _version, and Gpu() compares that
 * number and the context generation with its stored object to decide whether to upload again.
 * Index lists are not checked when set, so the code that reads them skips triangles pointing past
 * the vertices.
 */
#include "platform/render/Mesh.h"

#include "Gpu.h"

#include <array>
#include <cmath>

namespace platform
{
namespace
{

constexpr float kPi = 3.14159265358979f;

// v, n and uv run in parallel: Add appends to all three and returns the shared index. Finish moves
// the arrays out, so a Builder makes one mesh.
struct Builder
{
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> t;

    std::uint32_t Add(Vector3 aPos, Vector3 aNormal, Vector2 aUv)
    {
        v.push_back(aPos);
        n.push_back(aNormal);
        uv.push_back(aUv);
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // Corners go around the edge, and the quad is split along the line from a to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        t.insert(t.end(), {a, b, c, a, c, d});
    }
    std::shared_ptr<Mesh> Finish(std::string aName)
    {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = std::move(aName);
        mesh->SetVertices(std::move(v));
        mesh->SetNormals(std::move(n));
        mesh->SetUv(std::move(uv));
        mesh->SetTriangles(std::move(t));
        return mesh;
    }
};

std::shared_ptr<Mesh> MakeCube()
{
    // Each face has four vertices of its own, 24 in all, because corners shared between faces
    // could not keep flat normals.
    Builder b;
    const std::array<Vector3, 6> normals{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    for (const Vector3& nrm : normals)
    {
        // Two axes spanning the face.
        const Vector3 u = std::abs(nrm.y) > 0.5f ? Vector3(1, 0, 0) : glm::cross(Vector3(0, 1, 0), nrm);
        // For the normal (1, 0, 0), u is (0, 0, -1) and w is (0, 1, 0), so the texture stands
        // upright on the side faces. The top and bottom need a fixed u, since their cross product
        // with the y axis would be zero.
        const Vector3 w = glm::cross(nrm, u);
        const Vector3 c = nrm * 0.5f;
        const auto i0 = b.Add(c - u * 0.5f - w * 0.5f, nrm, {0, 0});
        const auto i1 = b.Add(c + u * 0.5f - w * 0.5f, nrm, {1, 0});
        const auto i2 = b.Add(c + u * 0.5f + w * 0.5f, nrm, {1, 1});
        const auto i3 = b.Add(c - u * 0.5f + w * 0.5f, nrm, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
    return b.Finish("Cube");
}

// A surface of revolution around y: aProfile(t) for t in [0, 1] from bottom to top gives (radius, y).
template <class Profile>
std::shared_ptr<Mesh> MakeLathe(std::string aName, int aRings, int aSegments, Profile aProfile)
{
    Builder b;
    // Both counts must be at least 1 because they are divisors. A sphere with 16 rings and 24
    // segments has 17 * 25 = 425 vertices and 768 triangles.
    std::vector<Vector2> ring(static_cast<std::size_t>(aRings) + 1);
    for (int r = 0; r <= aRings; ++r)
    {
        ring[static_cast<std::size_t>(r)] = aProfile(static_cast<float>(r) / static_cast<float>(aRings));
    }
    for (int r = 0; r <= aRings; ++r)
    {
        const Vector2 p = ring[static_cast<std::size_t>(r)];
        // Profile normal from the neighbours' slope.
        const Vector2 prev = ring[static_cast<std::size_t>(std::max(r - 1, 0))];
        const Vector2 next = ring[static_cast<std::size_t>(std::min(r + 1, aRings))];
        Vector2 tangent = next - prev;
        // The tangent is turned a quarter to point outward: a profile going straight up, (0, 1),
        // gives (1, 0). Neighbours at the same point have no slope, so straight outward is used.
        Vector2 pn = glm::length(tangent) > 1e-6f ? glm::normalize(Vector2(tangent.y, -tangent.x)) : Vector2(1, 0);
        // At the two ends only one neighbour exists and its slope would tilt the normal, so they
        // point straight down and up.
        if (r == 0)
        {
            pn = {0, -1};
        }
        else if (r == aRings)
        {
            pn = {0, 1};
        }
        // The last column repeats the first position with u = 1. Without it, the final segment
        // would run the texture backwards from 23/24 to 0.
        for (int s = 0; s <= aSegments; ++s)
        {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(aSegments);
            const float ca = std::cos(a);
            const float sa = std::sin(a);
            b.Add({p.x * ca, p.y, p.x * sa}, glm::normalize(Vector3(pn.x * ca, pn.y, pn.x * sa)),
                  {static_cast<float>(s) / static_cast<float>(aSegments), static_cast<float>(r) / static_cast<float>(aRings)});
        }
    }
    // Vertex s of ring r is at r * stride + s. With 24 segments, ring 2 and s = 3 give 53, and the
    // vertex above it is 78.
    const auto stride = static_cast<std::uint32_t>(aSegments + 1);
    for (int r = 0; r < aRings; ++r)
    {
        for (int s = 0; s < aSegments; ++s)
        {
            const auto i0 = static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            b.Quad(i0, i0 + 1, i0 + 1 + stride, i0 + stride);
        }
    }
    return b.Finish(std::move(aName));
}

void AddDisc(Builder& b, float aY, float aRadius, int aSegments, float aNormalY)
{
    // The cap has vertices of its own so that its flat normal doesn't mix with the side's. The rim
    // follows the centre directly, so triangle s uses centre + 1 + s and the one after it. The rim
    // has aSegments + 1 points, which keeps the last triangle in range.
    const auto centre = b.Add({0, aY, 0}, {0, aNormalY, 0}, {0.5f, 0.5f});
    for (int s = 0; s <= aSegments; ++s)
    {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(aSegments);
        b.Add({aRadius * std::cos(a), aY, aRadius * std::sin(a)}, {0, aNormalY, 0},
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < aSegments; ++s)
    {
        b.t.insert(b.t.end(), {centre, centre + 1 + static_cast<std::uint32_t>(s), centre + 2 + static_cast<std::uint32_t>(s)});
    }
}

std::shared_ptr<Mesh> MakeCylinder()
{
    constexpr int kSegments = 24;
    Builder b;
    for (int s = 0; s <= kSegments; ++s)
    {
        const float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
        const Vector3 n(std::cos(a), 0, std::sin(a));
        const float u = static_cast<float>(s) / kSegments;
        // Bottom and top vertices alternate, so even indices are at the bottom and odd ones at the
        // top. Segment s therefore joins 2s and 2s + 1 to 2s + 2 and 2s + 3.
        b.Add({0.5f * n.x, -1.0f, 0.5f * n.z}, n, {u, 0});
        b.Add({0.5f * n.x, 1.0f, 0.5f * n.z}, n, {u, 1});
    }
    for (std::uint32_t s = 0; s < kSegments; ++s)
    {
        b.Quad(s * 2, s * 2 + 2, s * 2 + 3, s * 2 + 1);
    }
    AddDisc(b, 1.0f, 0.5f, kSegments, 1.0f);
    AddDisc(b, -1.0f, 0.5f, kSegments, -1.0f);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MakeQuad()
{
    Builder b;
    const Vector3 n(0, 0, -1);
    const auto i0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    const auto i1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    const auto i2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    const auto i3 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> MakePrimitive(PrimitiveType aType)
{
    switch (aType)
    {
    case PrimitiveType::Cube:
        return MakeCube();
    case PrimitiveType::Sphere:
        return MakeLathe("Sphere", 16, 24, [](float t) {
            // t becomes an angle from -pi/2 to pi/2, so the radius is 0 at both poles and 0.5 at t
            // = 0.5.
            const float a = kPi * (t - 0.5f);
            return Vector2(0.5f * std::cos(a), 0.5f * std::sin(a));
        });
    case PrimitiveType::Capsule:
        // Two hemispheres of radius 0.5 joined by a cylinder, 2 tall in all.
        return MakeLathe("Capsule", 18, 24, [](float t) {
            // t = 0.5 takes the upper half, so ring 9 of 18 lies at y = 0.5. The straight wall is
            // the band up to it from ring 8, at y of about -0.59.
            if (t < 0.5f)
            {
                const float a = kPi * (t / 0.5f - 1.0f) * 0.5f; // -pi/2 .. 0
                return Vector2(0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a));
            }
            const float a = kPi * ((t - 0.5f) / 0.5f) * 0.5f; // 0 .. pi/2
            return Vector2(0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        });
    case PrimitiveType::Cylinder:
        return MakeCylinder();
    case PrimitiveType::Quad:
        return MakeQuad();
    case PrimitiveType::Egg:
        // An egg curve: a sphere stretched to 1 tall whose widest ring sits below the middle.
        return MakeLathe("Egg", 20, 24, [](float t) {
            const float a = kPi * (t - 0.5f);
            const float y = 0.5f * std::sin(a);
            // The last factor widens the lower half, where the sine is negative, and narrows the
            // upper. At y = -0.25 the radius is about 0.378, at y = 0.25 about 0.315.
            const float r = 0.4f * std::cos(a) * (1.0f - 0.18f * std::sin(a));
            return Vector2(r, y);
        });
    }
    return MakeCube();
}

} // namespace

std::string_view PrimitiveTypeName(PrimitiveType aType)
{
    switch (aType)
    {
    case PrimitiveType::Cube:
        return "Cube";
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Quad:
        return "Quad";
    case PrimitiveType::Egg:
        return "Egg";
    }
    // A value without a case is named after the cube, the shape Primitive falls back to.
    return "Cube";
}

Mesh::Mesh() = default;
Mesh::~Mesh() = default;

// The GPU object is left out, so the copy uploads buffers of its own on its first Gpu() call and
// later edits to either mesh don't affect the other.
Mesh::Mesh(const Mesh& aOther)
    : name(aOther.name), _vertices(aOther._vertices), _normals(aOther._normals), _uv(aOther._uv),
      _triangles(aOther._triangles), _bounds(aOther._bounds)
{
}

const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveType aType)
{
    // Filled on first request and shared by all callers, so editing a returned mesh changes that
    // primitive everywhere. The size has to grow with the enumeration, or a new type would come
    // back as the cube.
    static std::array<std::shared_ptr<Mesh>, 6> cache;
    // A value outside the enumeration (a cast, a bad file) falls back to the cube rather than index past.
    const auto index = static_cast<std::size_t>(aType);
    if (index >= cache.size())
    {
        return Primitive(PrimitiveType::Cube);
    }
    auto& slot = cache[index];
    if (!slot)
    {
        slot = MakePrimitive(aType);
    }
    return slot;
}

void Mesh::SetVertices(std::vector<Vector3> aVertices)
{
    _vertices = std::move(aVertices);
    // Bounds depend on positions alone, so the other setters don't recompute them.
    RecalculateBounds();
    ++_version;
}

void Mesh::SetNormals(std::vector<Vector3> aNormals)
{
    _normals = std::move(aNormals);
    ++_version;
}

void Mesh::SetUv(std::vector<Vector2> aUv)
{
    _uv = std::move(aUv);
    ++_version;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> aTriangles)
{
    _triangles = std::move(aTriangles);
    ++_version;
}

void Mesh::RecalculateNormals()
{
    std::vector<Vector3> normals(_vertices.size(), Vector3(0.0f));
    // One or two leftover indices at the end are ignored. Writing the test as i + 2 also avoids
    // the unsigned wrap that size() - 2 would have on an empty list.
    for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3)
    {
        const auto a = _triangles[i];
        const auto b = _triangles[i + 1];
        const auto c = _triangles[i + 2];
        if (a >= _vertices.size() || b >= _vertices.size() || c >= _vertices.size())
        {
            continue;
        }
        // Left unnormalized on purpose of weighting: its length is twice the triangle's area, so
        // larger triangles count for more. Legs of 2 and 2 at a right angle add a length of 4,
        // legs of 1 and 1 add 1. Its direction follows the order of the indices.
        const Vector3 n = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
    {
        // Vertices that no triangle uses, or whose normals cancel out, point up, because
        // normalizing a zero vector gives NaN.
        n = glm::length(n) > 1e-12f ? glm::normalize(n) : Vector3(0, 1, 0);
    }
    _normals = std::move(normals);
    ++_version;
}

void Mesh::RecalculateBounds()
{
    if (_vertices.empty())
    {
        _bounds = Bounds();
        return;
    }
    Vector3 lo = _vertices.front();
    Vector3 hi = lo;
    for (const Vector3& v : _vertices)
    {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Bounds takes a centre and a full size: an axis from -1 to 3 gives centre 1 and size 4.
    _bounds = Bounds((lo + hi) * 0.5f, hi - lo);
}

const gpu::MeshObject* Mesh::Gpu() const
{
    // Without a context there is nothing to upload to, so callers must be ready for null.
    if (!gpu::HasContext())
    {
        return nullptr;
    }
    if (_gpu && _gpu->generation == gpu::ContextGeneration() && _gpu->version == _version)
    {
        return _gpu.get();
    }
    // A new context generation needs new GL names, as the old ones belonged to the earlier
    // context. If only the version changed, the existing names are kept and refilled below.
    if (!_gpu || _gpu->generation != gpu::ContextGeneration())
    {
        _gpu = std::make_unique<gpu::MeshObject>();
        _gpu->generation = gpu::ContextGeneration();
        glGenVertexArrays(1, &_gpu->vao);
        glGenBuffers(1, &_gpu->vertexBuffer);
        glGenBuffers(1, &_gpu->indexBuffer);
    }
    // Position, normal and uv are interleaved, 8 floats per vertex. Normals and uv may be shorter
    // than the vertex list, in which case defaults fill the gap.
    std::vector<float> data;
    data.reserve(_vertices.size() * 8);
    for (std::size_t i = 0; i < _vertices.size(); ++i)
    {
        const Vector3 n = i < _normals.size() ? _normals[i] : Vector3(0, 0, -1);
        const Vector2 uv = i < _uv.size() ? _uv[i] : Vector2(0, 0);
        data.insert(data.end(), {_vertices[i].x, _vertices[i].y, _vertices[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // Indices past the vertex list would read outside the buffer; drop their triangles.
    std::vector<std::uint32_t> indices;
    indices.reserve(_triangles.size());
    for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3)
    {
        if (_triangles[i] < _vertices.size() && _triangles[i + 1] < _vertices.size() &&
            _triangles[i + 2] < _vertices.size())
        {
            indices.insert(indices.end(), {_triangles[i], _triangles[i + 1], _triangles[i + 2]});
        }
    }
    // The vertex array has to be bound first, because it records the index buffer and the
    // attribute pointers set below.
    glBindVertexArray(_gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, _gpu->vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _gpu->indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // 32 bytes per vertex, with the normal at byte 12 and the uv at byte 24. Locations 0, 1 and 2
    // must match the mesh vertex shader.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Unbound so that a later index buffer binding can't change this mesh's vertex array.
    glBindVertexArray(0);
    // Counts only the indices kept above, so it can be lower than the size of _triangles.
    _gpu->indexCount = static_cast<GLsizei>(indices.size());
    _gpu->version = _version;
    return _gpu.get();
}

} // namespace platform
