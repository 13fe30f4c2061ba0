/*
 * Draws the scene's cameras into an off-screen target and works out which renderers came into or
 * went out of view. For each camera, renderers that pass the layer and frustum test are collected
 * into the shared FrameBuilder; opaque groups are then drawn instanced, followed by the blended
 * items in sorted order. Culling sets a seen flag on each renderer, and DispatchVisibility later
 * compares it with the last known state, calls the hooks and clears it, so it must run after all
 * cameras of the frame. The scratch lists, GL names and statistics live in GraphicsState and are
 * reused from frame to frame.
 */
#include "platform/render/Graphics.h"

#include "GraphicsState.h"
#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <time.h>

namespace platform
{

// Opens two private flags of Renderer to the culling code here: Seen gathers this frame's result
// over all cameras, Visible holds the state last reported to the hooks.
struct RendererAccess
{
    static bool& Seen(Renderer& aRenderer) { return aRenderer._seenThisFrame; }
    static bool& Visible(Renderer& aRenderer) { return aRenderer._visible; }
};

namespace render_detail
{

// Replaces the whole store of the dynamic buffer, so draws already issued from the old contents
// are unaffected. Leaves dynVao bound.
void UploadDyn(const DynVertex* aData, std::size_t aCount)
{
    GraphicsState& s = State();
    glBindVertexArray(s.dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.dynBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(aCount * sizeof(DynVertex)), aData, GL_STREAM_DRAW);
}

// Binds to unit 0, the unit that UseMesh and UseDyn give their sampler. A null texture becomes the
// white one, so an untextured draw never samples what the draw before it left bound.
void BindTexture(const Texture2D* aTexture)
{
    glActiveTexture(GL_TEXTURE0);
    const Texture2D* t = aTexture != nullptr ? aTexture : Texture2D::White().get();
    glBindTexture(GL_TEXTURE_2D, t->GpuId());
}

void UseDyn(const Matrix4x4& aViewProj)
{
    GraphicsState& s = State();
    glUseProgram(s.dyn.id);
    glUniformMatrix4fv(s.dyn.viewProj, 1, GL_FALSE, &aViewProj[0][0]);
    glUniform1i(s.dyn.texture, 0);
}

// Makes the vertex array and buffer for dynamic vertices; BuildDeviceObjects calls it at start-up
// and again after a context loss. The buffer has to be bound before the attribute pointers are
// set, because each pointer records the buffer bound at that moment. UploadDyn can then refill
// that buffer without setting the layout again.
void SetupDynVao()
{
    GraphicsState& s = State();
    glGenVertexArrays(1, &s.dynVao);
    glGenBuffers(1, &s.dynBuffer);
    glBindVertexArray(s.dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.dynBuffer);
    constexpr GLsizei stride = sizeof(DynVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, uv)));
    glEnableVertexAttribArray(7);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(DynVertex, color)));
    glBindVertexArray(0);
}

namespace
{

// The build's own CPU time: a wall clock also counted whatever the machine ran meanwhile, so a busy
// machine showed the build as spikes.
double ThreadCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1.0e-9 * static_cast<double>(now.tv_nsec);
}

// Instance attributes 3..7 of the bound mesh VAO, read from the instance buffer at aFirst.
void PointInstances(std::size_t aFirst)
{
    // ES 3.0 has no instanced draw that takes a first instance, so the start is put into the
    // attribute pointers: with aFirst 10, every pointer begins 10 * sizeof(MeshInstance) bytes
    // further on. This changes the bound vertex array, so the mesh's own must be bound first.
    GraphicsState& s = State();
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    constexpr GLsizei stride = sizeof(MeshInstance);
    const std::size_t base = aFirst * sizeof(MeshInstance);
    // Attributes 3 to 6 are four vectors of four floats at the very start of MeshInstance; moving
    // those fields breaks the offsets.
    for (GLuint i = 0; i < 4; ++i)
    {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * sizeof(Vector4)));
        // A divisor of 1 steps the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(3 + i, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
    glVertexAttribDivisor(7, 1);
}

void UseMesh(const Matrix4x4& aViewProj, bool aUnlit)
{
    GraphicsState& s = State();
    glUseProgram(s.mesh.id);
    glUniformMatrix4fv(s.mesh.viewProj, 1, GL_FALSE, &aViewProj[0][0]);
    // Normalising a zero vector would give NaN and spoil the lighting, so a direction of almost no
    // length is replaced by straight down.
    const Vector3 dir = glm::length(s.lighting.direction) > 1e-6f ? glm::normalize(s.lighting.direction)
                                                                 : Vector3(0, -1, 0);
    glUniform3f(s.mesh.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(s.mesh.light, s.lighting.light.r, s.lighting.light.g, s.lighting.light.b);
    glUniform3f(s.mesh.ambient, s.lighting.ambient.r, s.lighting.ambient.g, s.lighting.ambient.b);
    glUniform1f(s.mesh.unlit, aUnlit ? 1.0f : 0.0f);
    glUniform1i(s.mesh.texture, 0);
}

// Draws aCount instances that already lie in the instance buffer from index aFirst on. For a
// headless run and a mesh of 1000 triangles, InstancesPerSubmit gives 4096 / 1000 = 4, so 10
// instances go out as 4, 4 and 2, yet the statistics count one draw of 10000 triangles.
void DrawMeshRun(const MeshKey& aKey, std::size_t aFirst, std::size_t aCount)
{
    const gpu::MeshObject* gpuMesh = aKey.mesh->Gpu();
    if (gpuMesh == nullptr || gpuMesh->indexCount == 0 || aCount == 0)
    {
        return;
    }
    glBindVertexArray(gpuMesh->vao);
    BindTexture(aKey.texture);
    const auto perInstance = static_cast<std::uint64_t>(gpuMesh->indexCount / 3);
    // One draw call; a headless run hands a long one to the software driver in parts.
    const std::size_t part = InstancesPerSubmit(perInstance, aCount);
    for (std::size_t done = 0; done < aCount; done += part)
    {
        const std::size_t n = std::min(part, aCount - done);
        PointInstances(aFirst + done);
        glDrawElementsInstanced(GL_TRIANGLES, gpuMesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(n));
        QueueTriangles(perInstance * n);
    }
    gpu::CountDrawCall(perInstance * aCount);
}

// The six clip planes of a view-projection matrix, in world space. A point is inside when -w <= x
// <= w in clip space, and likewise for y and z, so each plane is the matrix's last row plus or
// minus another row. The planes are not normalised: Intersects needs only the sign of a sum whose
// terms all scale alike.
struct Frustum
{
    std::array<Vector4, 6> planes;

    explicit Frustum(const Matrix4x4& m)
    {
        // glm indexes by column first, so a row is gathered across the four columns.
        const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    }

    bool Intersects(const Bounds& b) const
    {
        for (const Vector4& p : planes)
        {
            const Vector3 n(p);
            // How far the box reaches along the plane's normal. The box is rejected once even that
            // reach leaves it behind one plane: for normal (1, 0, 0) and w 1, a centre at x = -3
            // with extent 1 gives -3 + 1 + 1 = -1 and is out, while extent 2 gives 0 and stays. A
            // box near a frustum corner can pass although it lies outside, which costs a draw but
            // loses nothing visible.
            const float r = glm::dot(b.extents, glm::abs(n));
            if (glm::dot(n, b.center) + p.w + r < 0.0f)
            {
                return false;
            }
        }
        return true;
    }
};

// Whether aCamera sees aRenderer: its layer is in the culling mask and its bounds reach into the frustum.
bool Sees(const Camera& aCamera, const Frustum& aFrustum, const Renderer& aRenderer)
{
    const int layer = aRenderer.gameObject().layer();
    // Layer 3 tests bit value 8 of the mask.
    if ((aCamera.cullingMask & (1u << static_cast<unsigned>(layer))) == 0)
    {
        return false;
    }
    return aFrustum.Intersects(aRenderer.bounds());
}

} // namespace

// Maps pixels to clip space with the origin at the bottom left: (0, 0) goes to (-1, -1) and
// (aWidth, aHeight) to (1, 1).
Matrix4x4 ScreenMatrix(int aWidth, int aHeight)
{
    return glm::ortho(0.0f, static_cast<float>(aWidth), 0.0f, static_cast<float>(aHeight), -1.0f, 1.0f);
}

// Draws aCamera into the framebuffer bound now, whose size is aTargetWidth x aTargetHeight.
void DrawCamera(Camera& aCamera, int aTargetWidth, int aTargetHeight)
{
    GraphicsState& s = State();
    const Rect r = aCamera.pixelRect();
    const int x = static_cast<int>(std::lround(r.x));
    const int y = static_cast<int>(std::lround(r.y));
    // At least one pixel, so a camera with an empty rectangle still gives a valid viewport.
    const int w = std::max(1, static_cast<int>(std::lround(r.width)));
    const int h = std::max(1, static_cast<int>(std::lround(r.height)));
    (void)aTargetWidth;
    (void)aTargetHeight;
    glViewport(x, y, w, h);
    // glClear ignores the viewport; without the scissor a camera covering part of the target would
    // wipe the rest. It stays on when this function returns, and DrawScene and RenderCamera turn
    // it off.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // Clearing depth obeys the depth mask, so writes must be on before the clears below.
    glDepthMask(GL_TRUE);
    if (aCamera.clearFlags == CameraClearFlags::SolidColor)
    {
        const Color c = aCamera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    else if (aCamera.clearFlags == CameraClearFlags::Depth)
    {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    const Matrix4x4 view = aCamera.worldToCameraMatrix();
    const Matrix4x4 viewProj = aCamera.projectionMatrix() * view;
    const Matrix4x4 camToWorld = glm::inverse(view);
    const Vector3 camPos(camToWorld[3]);
    // A camera looks along its negative Z axis, hence the minus on the third column; the fourth
    // column is its position.
    const Vector3 camForward = glm::normalize(-Vector3(camToWorld[2]));
    const Frustum frustum(viewProj);

    const double buildStart = ThreadCpuSeconds();
    FrameBuilder& fb = s.builder;
    const auto& renderers = RenderWorld::Get().renderers;
    fb.Begin(view, camPos, camForward, renderers.capacity());
    for (std::size_t ri = 0; ri < renderers.size(); ++ri)
    {
        Renderer* renderer = renderers[ri];
        if (!Sees(aCamera, frustum, *renderer))
        {
            continue;
        }
        // Set and never cleared here, so being seen by one camera is enough. The count below, by
        // contrast, rises once for each camera that sees the renderer.
        RendererAccess::Seen(*renderer) = true;
        ++s.stats.visibleRenderers;
        renderer->Collect(fb, aCamera);
    }
    fb.Finish();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    // Opaque: one instanced draw per mesh, texture and lighting.
    // Sized before filling, for the frame and for one instance per renderer the scene has room for:
    // inserting group by group into a list that was just big enough grows it to the exact size, so every
    // ball that joined the scene would allocate again, and objects coming into view would too.
    std::size_t instanceCount = fb.sortedInstances.size();
    for (const MeshGroup* group : fb.opaqueGroups)
    {
        instanceCount += group->instances.size();
    }
    // Clearing keeps the capacity, which is what lets later frames fill the list without
    // allocating.
    s.instanceScratch.clear();
    const std::size_t instanceRoom = std::max(instanceCount, renderers.capacity());
    if (instanceRoom > s.instanceScratch.capacity())
    {
        // Grows at least twofold: with a capacity of 100 and a need of 101 it reserves 200.
        s.instanceScratch.reserve(std::max(instanceRoom, 2 * s.instanceScratch.capacity()));
    }
    // The draw loop below walks the groups in this same order to find where each one starts, so
    // the two loops must stay in step.
    for (const MeshGroup* group : fb.opaqueGroups)
    {
        s.instanceScratch.insert(s.instanceScratch.end(), group->instances.begin(), group->instances.end());
    }
    // The sorted instances begin here in the shared buffer. With opaque groups of 3 and 5
    // instances this is 8, and sorted instance 2 lies at index 10.
    const std::size_t opaqueCount = s.instanceScratch.size();
    s.instanceScratch.insert(s.instanceScratch.end(), fb.sortedInstances.begin(), fb.sortedInstances.end());
    // Added up over the frame's cameras; DrawScene sets it back to zero. Uploading and drawing are
    // not in it.
    s.stats.buildSeconds += ThreadCpuSeconds() - buildStart;
    if (!s.instanceScratch.empty())
    {
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceScratch.size() * sizeof(MeshInstance)),
                     s.instanceScratch.data(), GL_STREAM_DRAW);
    }
    std::size_t first = 0;
    for (const MeshGroup* group : fb.opaqueGroups)
    {
        UseMesh(viewProj, group->key.unlit);
        DrawMeshRun(group->key, first, group->instances.size());
        first += group->instances.size();
    }

    // Nothing see-through: depth writes are still on and blending still off, so there is no state
    // to put back.
    if (fb.items.empty())
    {
        glBindVertexArray(0);
        return;
    }
    // See-through: back to front; neighbours that share a texture (or a mesh) merge into one draw.
    s.dynScratch.clear();
    // One entry per item, giving its first vertex in dynScratch and its vertex count. The list is
    // static so that its memory is kept between calls.
    std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges = *[] {
        static std::vector<std::pair<std::uint32_t, std::uint32_t>> r;
        r.clear();
        return &r;
    }();
    for (const SortedItem& item : fb.items)
    {
        if (!item.isMesh)
        {
            ranges.emplace_back(static_cast<std::uint32_t>(s.dynScratch.size()), item.count);
            s.dynScratch.insert(s.dynScratch.end(), fb.dynVertices.begin() + item.first,
                                fb.dynVertices.begin() + item.first + item.count);
        }
        else
        {
            // A mesh item has no dynamic vertices, but it needs an entry so that ranges[i] still
            // belongs to items[i].
            ranges.emplace_back(0, 0);
        }
    }
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still tested against the opaque depth but write none, so they
    // cannot hide each other.
    glDepthMask(GL_FALSE);
    if (!s.dynScratch.empty())
    {
        UploadDyn(s.dynScratch.data(), s.dynScratch.size());
    }
    std::size_t i = 0;
    while (i < fb.items.size())
    {
        const SortedItem& item = fb.items[i];
        std::size_t j = i + 1;
        if (item.isMesh)
        {
            // Sorted instances are contiguous in item order, so a run of one mesh is one range.
            while (j < fb.items.size() && fb.items[j].isMesh && fb.items[j].key == item.key &&
                   fb.items[j].first == fb.items[j - 1].first + 1)
            {
                ++j;
            }
            UseMesh(viewProj, item.key.unlit);
            // item.first counts within the sorted instances, so the opaque ones ahead of them in
            // the buffer are added.
            DrawMeshRun(item.key, opaqueCount + item.first, j - i);
        }
        else
        {
            // Vertices were copied in item order, so neighbouring items are also neighbours in the
            // buffer. Items of 6, 6 and 12 vertices with one texture become a single draw of 24
            // vertices, or 8 triangles.
            std::uint32_t count = ranges[i].second;
            while (j < fb.items.size() && !fb.items[j].isMesh && fb.items[j].key.texture == item.key.texture)
            {
                count += ranges[j].second;
                ++j;
            }
            if (count > 0)
            {
                UseDyn(viewProj);
                glBindVertexArray(s.dynVao);
                BindTexture(item.key.texture);
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(ranges[i].first), static_cast<GLsizei>(count));
                gpu::CountDrawCall(count / 3);
                QueueTriangles(count / 3);
            }
        }
        i = j;
    }
    // Leaves depth writes on and blending off for whatever draws next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Works in two passes: first it updates every flag and notes the changes, then it calls the hooks.
// A hook may therefore alter the scene without disturbing the walk over the renderers.
void DispatchVisibility()
{
    GraphicsState& s = State();
    s.visibilityChanges.clear();
    const auto& renderers = RenderWorld::Get().renderers;
    // Room for every renderer the scene has listed, and for a few hooks: pooled balls coming into view
    // allocate nothing.
    constexpr std::size_t kHookRoom = 16;
    s.visibilityChanges.reserve(renderers.capacity());
    s.hookScratch.reserve(kHookRoom);
    s.componentScratch.reserve(kHookRoom);
    for (std::size_t ri = 0; ri < renderers.size(); ++ri)
    {
        Renderer* renderer = renderers[ri];
        bool& seen = RendererAccess::Seen(*renderer);
        bool& visible = RendererAccess::Visible(*renderer);
        if (seen != visible)
        {
            visible = seen;
            s.visibilityChanges.push_back({Ref<GameObject>(&renderer->gameObject()), seen});
        }
        // Cleared for the next frame, whose cameras must mark the renderer again for it to stay
        // visible.
        seen = false;
    }
    for (const VisibilityChange& change : s.visibilityChanges)
    {
        GameObject* object = change.object.Get();
        if (object == nullptr)
        {
            continue;
        }
        // The hooks may add, remove or destroy components; call through handles taken first.
        s.hookScratch.clear();
        const ComponentHook hook = change.visible ? HookOnBecameVisible : HookOnBecameInvisible;
        s.componentScratch.clear();
        object->GetComponents<Component>(s.componentScratch);
        for (Component* c : s.componentScratch)
        {
            if (c->HasHook(hook))
            {
                s.hookScratch.emplace_back(c);
            }
        }
        for (const Ref<Component>& ref : s.hookScratch)
        {
            Component* c = ref.Get();
            // Checked just before each call, because an earlier hook may have destroyed or
            // disabled this component.
            if (c == nullptr || !c->isActiveAndEnabled())
            {
                continue;
            }
            if (change.visible)
            {
                c->OnBecameVisible();
            }
            else
            {
                c->OnBecameInvisible();
            }
        }
    }
}

namespace
{

// The cameras that draw to the screen this frame, in ascending depth, into a list kept between frames.
const std::vector<Camera*>& ScreenCameras()
{
    GraphicsState& s = State();
    auto& live = RenderWorld::Get().cameras;
    live.Purge();
    s.cameraScratch.clear();
    for (std::size_t i = 0; i < live.size(); ++i)
    {
        // Cameras with a target texture are left out; RenderCamera draws those on request.
        if (live[i]->targetTexture == nullptr)
        {
            s.cameraScratch.push_back(live[i]);
        }
    }
    // Insertion sort: stable, a handful of cameras, and unlike std::stable_sort no buffer per frame.
    auto& c = s.cameraScratch;
    for (std::size_t i = 1; i < c.size(); ++i)
    {
        Camera* camera = c[i];
        std::size_t j = i;
        // Strictly greater, so cameras of equal depth keep their list order. Depths 2, 0, 1 become
        // 0, 2, 1 and then 0, 1, 2.
        for (; j > 0 && c[j - 1]->depth > camera->depth; --j)
        {
            c[j] = c[j - 1];
        }
        c[j] = camera;
    }
    return c;
}

} // namespace

// Culling without drawing, for frames that draw nothing (headless runs, no device): the visibility
// callbacks then follow the cameras just as when frames are drawn.
void UpdateVisibility()
{
    RenderWorld::Get().Purge();
    const auto& renderers = RenderWorld::Get().renderers;
    for (Camera* camera : ScreenCameras())
    {
        const Frustum frustum(camera->projectionMatrix() * camera->worldToCameraMatrix());
        for (std::size_t ri = 0; ri < renderers.size(); ++ri)
        {
            if (Sees(*camera, frustum, *renderers[ri]))
            {
                RendererAccess::Seen(*renderers[ri]) = true;
            }
        }
    }
    DispatchVisibility();
}

// Binds the screen target, making it anew when the screen size has changed or when a shutdown or
// context loss has dropped it. False means it could not be bound and nothing should be drawn.
bool EnsureScreenTarget()
{
    GraphicsState& s = State();
    const int w = Screen::width();
    const int h = Screen::height();
    if (!s.screenTarget || s.screenTarget->width() != w || s.screenTarget->height() != h)
    {
        s.screenTarget = std::make_unique<RenderTexture>(w, h, 24);
    }
    return s.screenTarget->Bind();
}

void DrawScene(bool aWithUi)
{
    GraphicsState& s = State();
    // The counters start again here and are copied to the statistics at the end, after the UI, so
    // its draws are included.
    gpu::FrameDrawCalls() = 0;
    gpu::FrameTriangles() = 0;
    s.stats.visibleRenderers = 0;
    s.stats.buildSeconds = 0.0;
    RenderWorld::Get().Purge();
    if (!EnsureScreenTarget())
    {
        return;
    }
    const int w = Screen::width();
    const int h = Screen::height();
    glViewport(0, 0, w, h);
    // The scissor has to be off for this clear to reach the whole target, including parts that no
    // camera covers.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* camera : ScreenCameras())
    {
        DrawCamera(*camera, w, h);
    }
    if (aWithUi && s.uiHook)
    {
        // The last camera may have left a smaller viewport; the UI covers the full screen.
        glViewport(0, 0, w, h);
        s.ui.Begin(w, h);
        UiPainter painter(s.ui, w, h);
        s.uiHook(painter);
        s.ui.End();
    }
    glDisable(GL_SCISSOR_TEST);
    s.stats.drawCalls = gpu::FrameDrawCalls();
    s.stats.triangles = gpu::FrameTriangles();
}

} // namespace render_detail

// Draws one camera outside the normal frame, into its texture or else the screen target. The frame
// counters are not reset and no hooks are called; renderers it sees stay marked until the next
// DispatchVisibility.
void Graphics::RenderCamera(Camera& aCamera)
{
    if (!HasDevice())
    {
        return;
    }
    if (aCamera.targetTexture != nullptr)
    {
        if (!aCamera.targetTexture->Bind())
        {
            return;
        }
        render_detail::DrawCamera(aCamera, aCamera.targetTexture->width(), aCamera.targetTexture->height());
    }
    else
    {
        if (!render_detail::EnsureScreenTarget())
        {
            return;
        }
        render_detail::DrawCamera(aCamera, Screen::width(), Screen::height());
    }
    glDisable(GL_SCISSOR_TEST);
}

} // namespace platform
