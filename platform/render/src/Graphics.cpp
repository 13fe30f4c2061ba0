#include "platform/render/Graphics.h"

#include "FrameBuilder.h"
#include "Gpu.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/input/SdlInput.h"
#include "platform/io/FileIO.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiPainter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>

namespace platform
{

struct RendererAccess
{
    static bool& Seen(Renderer& aRenderer) { return aRenderer._seenThisFrame; }
    static bool& Visible(Renderer& aRenderer) { return aRenderer._visible; }
};

namespace render_detail
{

const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform float uUnlit;
out vec2 vUv;
out vec4 vColor;
void main()
{
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 n = mat3(model) * aNormal;
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0, 0.0, -1.0);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 lit = mix(uAmbient + uLight * diffuse, vec3(1.0), uUnlit);
    vColor = vec4(aColor.rgb * lit, aColor.a);
    vUv = aUv;
    gl_Position = uViewProj * model * vec4(aPosition, 1.0);
}
)";

const char* const kDynVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main()
{
    oColor = texture(uTexture, vUv) * vColor;
}
)";

struct MeshProgram
{
    GLuint id = 0;
    GLint viewProj = -1;
    GLint lightDir = -1;
    GLint light = -1;
    GLint ambient = -1;
    GLint unlit = -1;
    GLint texture = -1;
};

struct DynProgram
{
    GLuint id = 0;
    GLint viewProj = -1;
    GLint texture = -1;
};

struct ScreenshotRequest
{
    std::filesystem::path path;
    std::int64_t frame = -1;
    bool pending = false;
};

struct VisibilityChange
{
    Ref<GameObject> object;
    bool visible;
};

// UI quads, flushed whenever the texture or the clip changes.
class UiBatch
{
public:
    void Begin(int aWidth, int aHeight);
    void Quad(const std::array<Vector2, 4>& aCorners, const Vector4& aUv, const Color& aColor, const Texture2D* aTexture);
    void PushClip(const Rect& aRect);
    void PopClip();
    int End();
    int drawCalls() const { return _drawCalls; }
    // Text textures may fall out of the font's cache before the batch is flushed.
    void KeepAlive(std::shared_ptr<Texture2D> aTexture) { _alive.push_back(std::move(aTexture)); }

private:
    void Flush();
    void ApplyClip();
    std::vector<DynVertex> _vertices;
    std::vector<Rect> _clips;
    std::vector<std::shared_ptr<Texture2D>> _alive;
    const Texture2D* _texture = nullptr;
    int _width = 0;
    int _height = 0;
    int _drawCalls = 0;
};

struct GraphicsState
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlVideo = false;
    bool sdlVideoHeadless = false;
    bool headless = true;
    std::filesystem::path contentRoot = "content";
    MeshProgram mesh;
    DynProgram dyn;
    GLuint instanceBuffer = 0;
    GLuint dynVao = 0;
    GLuint dynBuffer = 0;
    std::unique_ptr<RenderTexture> screenTarget;
    FrameBuilder builder;
    std::vector<MeshInstance> instanceScratch;
    std::vector<DynVertex> dynScratch;
    std::vector<VisibilityChange> visibilityChanges;
    std::vector<Ref<Component>> hookScratch;
    std::vector<Camera*> cameraScratch;
    FrameStats stats;
    Lighting lighting;
    std::function<void(UiPainter&)> uiHook;
    UiBatch ui;
    ScreenshotRequest screenshot;
    // A requested screenshot could not be written since Initialize.
    bool screenshotFailed = false;
    std::int64_t lastRenderedFrame = -1;
};

GraphicsState& State()
{
    static GraphicsState state;
    return state;
}

namespace
{

void UploadDyn(const DynVertex* aData, std::size_t aCount)
{
    GraphicsState& s = State();
    glBindVertexArray(s.dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.dynBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(aCount * sizeof(DynVertex)), aData, GL_STREAM_DRAW);
}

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
    glVertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(DynVertex, color)));
    glBindVertexArray(0);
}

// Instance attributes 3..7 of the bound mesh VAO, read from the instance buffer at aFirst.
void PointInstances(std::size_t aFirst)
{
    GraphicsState& s = State();
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    constexpr GLsizei stride = sizeof(MeshInstance);
    const std::size_t base = aFirst * sizeof(MeshInstance);
    for (GLuint i = 0; i < 4; ++i)
    {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * sizeof(Vector4)));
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
    const Vector3 dir = glm::length(s.lighting.direction) > 1e-6f ? glm::normalize(s.lighting.direction)
                                                                 : Vector3(0, -1, 0);
    glUniform3f(s.mesh.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(s.mesh.light, s.lighting.light.r, s.lighting.light.g, s.lighting.light.b);
    glUniform3f(s.mesh.ambient, s.lighting.ambient.r, s.lighting.ambient.g, s.lighting.ambient.b);
    glUniform1f(s.mesh.unlit, aUnlit ? 1.0f : 0.0f);
    glUniform1i(s.mesh.texture, 0);
}

void DrawMeshRun(const MeshKey& aKey, std::size_t aFirst, std::size_t aCount)
{
    const gpu::MeshObject* gpuMesh = aKey.mesh->Gpu();
    if (gpuMesh == nullptr || gpuMesh->indexCount == 0 || aCount == 0)
    {
        return;
    }
    glBindVertexArray(gpuMesh->vao);
    PointInstances(aFirst);
    BindTexture(aKey.texture);
    glDrawElementsInstanced(GL_TRIANGLES, gpuMesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(aCount));
    gpu::CountDrawCall(static_cast<std::uint64_t>(gpuMesh->indexCount / 3) * aCount);
}

struct Frustum
{
    std::array<Vector4, 6> planes;

    explicit Frustum(const Matrix4x4& m)
    {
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
    if ((aCamera.cullingMask & (1u << static_cast<unsigned>(layer))) == 0)
    {
        return false;
    }
    return aFrustum.Intersects(aRenderer.bounds());
}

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
    const int w = std::max(1, static_cast<int>(std::lround(r.width)));
    const int h = std::max(1, static_cast<int>(std::lround(r.height)));
    (void)aTargetWidth;
    (void)aTargetHeight;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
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
    const Vector3 camForward = glm::normalize(-Vector3(camToWorld[2]));
    const Frustum frustum(viewProj);

    const auto buildStart = std::chrono::steady_clock::now();
    FrameBuilder& fb = s.builder;
    fb.Begin(view, camPos, camForward);
    const auto& renderers = RenderWorld::Get().renderers;
    for (std::size_t ri = 0; ri < renderers.size(); ++ri)
    {
        Renderer* renderer = renderers[ri];
        if (!Sees(aCamera, frustum, *renderer))
        {
            continue;
        }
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
    s.instanceScratch.clear();
    for (const MeshGroup* group : fb.opaqueGroups)
    {
        s.instanceScratch.insert(s.instanceScratch.end(), group->instances.begin(), group->instances.end());
    }
    const std::size_t opaqueCount = s.instanceScratch.size();
    s.instanceScratch.insert(s.instanceScratch.end(), fb.sortedInstances.begin(), fb.sortedInstances.end());
    s.stats.buildSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - buildStart).count();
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

    if (fb.items.empty())
    {
        glBindVertexArray(0);
        return;
    }
    // See-through: back to front; neighbours that share a texture (or a mesh) merge into one draw.
    s.dynScratch.clear();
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
            ranges.emplace_back(0, 0);
        }
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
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
            DrawMeshRun(item.key, opaqueCount + item.first, j - i);
        }
        else
        {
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
            }
        }
        i = j;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void DispatchVisibility()
{
    GraphicsState& s = State();
    s.visibilityChanges.clear();
    const auto& renderers = RenderWorld::Get().renderers;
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
        for (Component* c : object->GetComponents<Component>())
        {
            if (c->HasHook(hook))
            {
                s.hookScratch.emplace_back(c);
            }
        }
        for (const Ref<Component>& ref : s.hookScratch)
        {
            Component* c = ref.Get();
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

// The cameras that draw to the screen this frame, in ascending depth, into a list kept between frames.
const std::vector<Camera*>& ScreenCameras()
{
    GraphicsState& s = State();
    auto& live = RenderWorld::Get().cameras;
    live.Purge();
    s.cameraScratch.clear();
    for (std::size_t i = 0; i < live.size(); ++i)
    {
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
        for (; j > 0 && c[j - 1]->depth > camera->depth; --j)
        {
            c[j] = c[j - 1];
        }
        c[j] = camera;
    }
    return c;
}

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
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* camera : ScreenCameras())
    {
        DrawCamera(*camera, w, h);
    }
    if (aWithUi && s.uiHook)
    {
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

void Present()
{
    GraphicsState& s = State();
    if (s.headless || s.window == nullptr || !s.screenTarget)
    {
        return;
    }
    s.screenTarget->Bind();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The screen target is bound for reading by Bind; blit it to the window's buffer.
    GLint fbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(fbo));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const int w = s.screenTarget->width();
    const int h = s.screenTarget->height();
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(s.window);
}

bool WriteScreen(const std::filesystem::path& aPath)
{
    GraphicsState& s = State();
    if (!s.screenTarget)
    {
        LogError(aPath.string(), "screenshot not written: nothing has been drawn");
        return false;
    }
    const std::vector<Color32> pixels = s.screenTarget->ReadPixels();
    if (pixels.empty())
    {
        LogError(aPath.string(), "screenshot not written: the screen could not be read");
        return false;
    }
    if (!Graphics::WritePng(aPath, s.screenTarget->width(), s.screenTarget->height(), pixels, false))
    {
        return false;
    }
    LogInfo(aPath.string(), "screenshot written");
    return true;
}

void TakeDueScreenshot(std::int64_t aFrame)
{
    GraphicsState& s = State();
    // Requests without a frame wait for Shutdown.
    if (!s.screenshot.pending || s.screenshot.frame < 0 || aFrame < s.screenshot.frame)
    {
        return;
    }
    s.screenshot.pending = false;
    if (!WriteScreen(s.screenshot.path))
    {
        s.screenshotFailed = true;
    }
}

void PumpEvents(InputState& aInput)
{
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0)
    {
        Engine* engine = Engine::Current();
        switch (e.type)
        {
        case SDL_QUIT:
            if (engine != nullptr)
            {
                engine->RequestQuit();
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (engine != nullptr)
            {
                engine->SetApplicationPause(true);
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (engine != nullptr)
            {
                engine->SetApplicationPause(false);
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            {
                int w = 0;
                int h = 0;
                SDL_GL_GetDrawableSize(State().window, &w, &h);
                Screen::SetSize(w, h);
            }
            else if (engine != nullptr && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            {
                engine->SetApplicationFocus(true);
            }
            else if (engine != nullptr && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            {
                engine->SetApplicationFocus(false);
            }
            SdlInput::Handle(e, aInput);
            break;
        default:
            SdlInput::Handle(e, aInput);
            break;
        }
    }
}

class RenderModule final : public IEngineModule
{
public:
    void Attach(Engine& aEngine) override
    {
        Engine* engine = &aEngine;
        // After tweens and animators, so effects start where this frame's motion put them.
        aEngine.AddStageHook(EngineStage::AfterUpdate, 300, [] {
            auto& systems = RenderWorld::Get().particleSystems;
            systems.Purge();
            // Indexing and a re-check: a system may stop, disable or destroy others while stepping.
            for (std::size_t i = 0; i < systems.size(); ++i)
            {
                ParticleSystem* ps = systems[i];
                if (!ps->IsAlive())
                {
                    continue;
                }
                ps->Simulate(ps->main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
            }
        });
        aEngine.AddStageHook(EngineStage::EndOfFrame, 1000, [engine] {
            GraphicsState& s = State();
            if (!s.screenshot.pending || !Graphics::HasDevice())
            {
                return;
            }
            // Headless engines run no Render stage; draw here so the picture shows this frame. A window's
            // Render stage takes it itself (drawing here too would present the frame twice).
            if (Graphics::IsHeadless() && s.screenshot.frame >= 0 && engine->frameCount() >= s.screenshot.frame)
            {
                Graphics::RenderFrame();
            }
        });
        // After any screenshot above. A windowed run culls as it draws in its Render stage; everywhere else
        // frames are not drawn (or only now and then), so culling runs here for the visibility callbacks.
        aEngine.AddStageHook(EngineStage::EndOfFrame, 2000, [] {
            if (!Graphics::HasDevice() || Graphics::IsHeadless())
            {
                UpdateVisibility();
            }
        });
        aEngine.AddStageHook(EngineStage::Render, StageOrder::Render, [] { Graphics::RenderFrame(); });
    }
};

} // namespace

void UiBatch::Begin(int aWidth, int aHeight)
{
    _width = aWidth;
    _height = aHeight;
    _vertices.clear();
    _clips.clear();
    _texture = nullptr;
    _drawCalls = 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void UiBatch::Flush()
{
    if (_vertices.empty())
    {
        return;
    }
    UseDyn(ScreenMatrix(_width, _height));
    UploadDyn(_vertices.data(), _vertices.size());
    BindTexture(_texture);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    gpu::CountDrawCall(_vertices.size() / 3);
    ++_drawCalls;
    _vertices.clear();
}

void UiBatch::Quad(const std::array<Vector2, 4>& aCorners, const Vector4& aUv, const Color& aColor,
                   const Texture2D* aTexture)
{
    if (aTexture != _texture)
    {
        Flush();
        _texture = aTexture;
    }
    const Color32 c{static_cast<unsigned char>(std::clamp(aColor.r, 0.0f, 1.0f) * 255.0f + 0.5f),
                    static_cast<unsigned char>(std::clamp(aColor.g, 0.0f, 1.0f) * 255.0f + 0.5f),
                    static_cast<unsigned char>(std::clamp(aColor.b, 0.0f, 1.0f) * 255.0f + 0.5f),
                    static_cast<unsigned char>(std::clamp(aColor.a, 0.0f, 1.0f) * 255.0f + 0.5f)};
    const std::array<Vector2, 4> uv{{{aUv.x, aUv.y}, {aUv.z, aUv.y}, {aUv.z, aUv.w}, {aUv.x, aUv.w}}};
    for (int k : {0, 1, 2, 0, 2, 3})
    {
        const auto i = static_cast<std::size_t>(k);
        _vertices.push_back({Vector3(aCorners[i], 0.0f), uv[i], c});
    }
}

void UiBatch::ApplyClip()
{
    if (_clips.empty())
    {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& r = _clips.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(std::floor(r.x)), static_cast<GLint>(std::floor(r.y)),
              std::max(0, static_cast<GLsizei>(std::ceil(r.width))), std::max(0, static_cast<GLsizei>(std::ceil(r.height))));
}

void UiBatch::PushClip(const Rect& aRect)
{
    Flush();
    Rect r = aRect;
    if (!_clips.empty())
    {
        const Rect& p = _clips.back();
        const float x0 = std::max(r.x, p.x);
        const float y0 = std::max(r.y, p.y);
        const float x1 = std::min(r.xMax(), p.xMax());
        const float y1 = std::min(r.yMax(), p.yMax());
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    _clips.push_back(r);
    ApplyClip();
}

void UiBatch::PopClip()
{
    Flush();
    if (!_clips.empty())
    {
        _clips.pop_back();
    }
    ApplyClip();
}

int UiBatch::End()
{
    Flush();
    _clips.clear();
    _alive.clear();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    return _drawCalls;
}

} // namespace render_detail

using render_detail::State;

bool Graphics::Initialize(const GraphicsOptions& aOptions)
{
    auto& s = State();
    if (HasDevice())
    {
        return true;
    }
    s.headless = aOptions.headless;
    s.contentRoot = aOptions.contentRoot;
    if (aOptions.headless)
    {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    else
    {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "", SDL_HINT_DEFAULT);
    }
    // Portrait on a phone unless the app says otherwise (desktops ignore it; there the window's shape is).
    SDL_SetHintWithPriority(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown", SDL_HINT_DEFAULT);
    // Touches arrive as touches; mouse events made up from them would press the pointer twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!s.sdlVideo || s.sdlVideoHeadless != aOptions.headless)
    {
        if (s.sdlVideo)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            s.sdlVideo = false;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        {
            LogError("render", std::string("no video: ") + SDL_GetError());
            return false;
        }
        s.sdlVideo = true;
        s.sdlVideoHeadless = aOptions.headless;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= aOptions.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    s.window = SDL_CreateWindow(aOptions.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, aOptions.width), std::max(1, aOptions.height), flags);
    if (s.window == nullptr)
    {
        LogError("render", std::string("no window: ") + SDL_GetError());
        Shutdown();
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (s.context == nullptr)
    {
        LogError("render", std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
        Shutdown();
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    if (!aOptions.headless)
    {
        SDL_GL_SetSwapInterval(aOptions.vsync ? 1 : 0);
    }
    gpu::OnContextCreated();
    s.mesh.id = gpu::BuildProgram(render_detail::kMeshVertex, render_detail::kFragment, "mesh");
    s.dyn.id = gpu::BuildProgram(render_detail::kDynVertex, render_detail::kFragment, "unlit");
    if (s.mesh.id == 0 || s.dyn.id == 0)
    {
        Shutdown();
        return false;
    }
    s.mesh.viewProj = glGetUniformLocation(s.mesh.id, "uViewProj");
    s.mesh.lightDir = glGetUniformLocation(s.mesh.id, "uLightDir");
    s.mesh.light = glGetUniformLocation(s.mesh.id, "uLight");
    s.mesh.ambient = glGetUniformLocation(s.mesh.id, "uAmbient");
    s.mesh.unlit = glGetUniformLocation(s.mesh.id, "uUnlit");
    s.mesh.texture = glGetUniformLocation(s.mesh.id, "uTexture");
    s.dyn.viewProj = glGetUniformLocation(s.dyn.id, "uViewProj");
    s.dyn.texture = glGetUniformLocation(s.dyn.id, "uTexture");
    glGenBuffers(1, &s.instanceBuffer);
    render_detail::SetupDynVao();

    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    Screen::SetSize(w > 0 ? w : aOptions.width, h > 0 ? h : aOptions.height);
    float ddpi = 0.0f;
    if (!aOptions.headless && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(s.window), &ddpi, nullptr, nullptr) == 0)
    {
        Screen::SetDpi(ddpi);
    }
    Input::SetEventPump(render_detail::PumpEvents);
    LogInfo("render", std::string("OpenGL ES ready: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
                          (aOptions.headless ? " (headless)" : ""));
    return true;
}

bool Graphics::Shutdown()
{
    auto& s = State();
    if (s.screenshot.pending && !HasDevice())
    {
        // Asked for but never possible (no window or GL): say so rather than end as if it were written.
        s.screenshot.pending = false;
        s.screenshotFailed = true;
        LogError(s.screenshot.path.string(), "screenshot not written: no graphics device");
    }
    if (s.screenshot.pending)
    {
        // The end of the run, or a frame the run never reached: the last state is the useful one.
        if (s.screenshot.frame >= 0)
        {
            LogWarning(s.screenshot.path.string(), "the run ended before frame " + std::to_string(s.screenshot.frame) +
                                                       "; writing the last frame");
        }
        s.screenshot.pending = false;
        if (!Screenshot(s.screenshot.path))
        {
            s.screenshotFailed = true;
        }
    }
    Input::SetEventPump({});
    s.screenTarget.reset();
    if (s.context != nullptr)
    {
        if (s.mesh.id != 0)
        {
            glDeleteProgram(s.mesh.id);
        }
        if (s.dyn.id != 0)
        {
            glDeleteProgram(s.dyn.id);
        }
        glDeleteBuffers(1, &s.instanceBuffer);
        glDeleteBuffers(1, &s.dynBuffer);
        glDeleteVertexArrays(1, &s.dynVao);
        SDL_GL_DeleteContext(s.context);
    }
    s.mesh = {};
    s.dyn = {};
    s.instanceBuffer = s.dynBuffer = s.dynVao = 0;
    s.context = nullptr;
    gpu::OnContextDestroyed();
    if (s.window != nullptr)
    {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    // SDL's video stays initialised: quitting it unloads the GL driver, whose own allocations would then
    // read as leaks, and a later Initialize would pay for loading it again.
    s.screenshot = {};
    const bool written = !s.screenshotFailed;
    s.screenshotFailed = false;
    return written;
}

bool Graphics::HasDevice()
{
    return gpu::HasContext();
}

bool Graphics::IsHeadless()
{
    return State().headless;
}

const std::filesystem::path& Graphics::ContentRoot()
{
    return State().contentRoot;
}

void Graphics::SetContentRoot(const std::filesystem::path& aRoot)
{
    State().contentRoot = aRoot;
}

void Graphics::Install(Engine& aEngine)
{
    if (aEngine.GetModule<render_detail::RenderModule>() == nullptr)
    {
        aEngine.AddModule(std::make_unique<render_detail::RenderModule>());
    }
}

void Graphics::RenderFrame()
{
    auto& s = State();
    if (!HasDevice())
    {
        return;
    }
    render_detail::DrawScene(true);
    render_detail::DispatchVisibility();
    Engine* engine = Engine::Current();
    const std::int64_t frame = engine != nullptr ? engine->frameCount() : 0;
    s.lastRenderedFrame = frame;
    render_detail::TakeDueScreenshot(frame);
    render_detail::Present();
}

const FrameStats& Graphics::LastFrameStats()
{
    return State().stats;
}

Lighting& Graphics::lighting()
{
    return State().lighting;
}

void Graphics::SetUiDrawHook(std::function<void(UiPainter&)> aHook)
{
    State().uiHook = std::move(aHook);
}

bool Graphics::Screenshot(const std::filesystem::path& aPath)
{
    if (!HasDevice())
    {
        LogError(aPath.string(), "screenshot not written: no graphics device");
        return false;
    }
    render_detail::DrawScene(true);
    return render_detail::WriteScreen(aPath);
}

void Graphics::RequestScreenshot(const std::filesystem::path& aPath, std::int64_t aFrame)
{
    State().screenshot = {aPath, aFrame, true};
}

bool Graphics::ScreenshotPending()
{
    return State().screenshot.pending;
}

bool Graphics::RequestScreenshotFromArgument(const std::string& aArgument)
{
    const auto at = aArgument.rfind('@');
    if (at == std::string::npos)
    {
        RequestScreenshot(aArgument, -1);
        return !aArgument.empty();
    }
    const std::string frameText = aArgument.substr(at + 1);
    std::int64_t frame = -1;
    const auto [end, error] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), frame);
    if (error != std::errc() || end != frameText.data() + frameText.size() || frame < 0 || at == 0)
    {
        LogError("render", "--screenshot " + aArgument + ": expected FILE or FILE@FRAME with a frame >= 0");
        return false;
    }
    RequestScreenshot(aArgument.substr(0, at), frame);
    return true;
}

std::vector<Color32> Graphics::ReadScreenPixels()
{
    auto& s = State();
    if (!HasDevice() || !s.screenTarget)
    {
        return {};
    }
    return s.screenTarget->ReadPixels();
}

Color32 Graphics::ReadScreenPixel(int aX, int aY)
{
    auto& s = State();
    if (!HasDevice() || !s.screenTarget || aX < 0 || aY < 0 || aX >= s.screenTarget->width() ||
        aY >= s.screenTarget->height())
    {
        return {0, 0, 0, 0};
    }
    s.screenTarget->Bind();
    Color32 c;
    glReadPixels(aX, aY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
    return c;
}

bool Graphics::WritePng(const std::filesystem::path& aPath, int aWidth, int aHeight,
                        const std::vector<Color32>& aPixels, bool aAlpha)
{
    if (aWidth <= 0 || aHeight <= 0 || aPixels.size() != static_cast<std::size_t>(aWidth) * static_cast<std::size_t>(aHeight))
    {
        LogError(aPath.string(), "PNG not written: the pixel count does not match the size");
        return false;
    }
    const int channels = aAlpha ? 4 : 3;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(aWidth) * static_cast<std::size_t>(aHeight) *
                                    static_cast<std::size_t>(channels));
    // PNG rows run top to bottom.
    std::size_t o = 0;
    for (int y = aHeight - 1; y >= 0; --y)
    {
        for (int x = 0; x < aWidth; ++x)
        {
            const Color32& c = aPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(aWidth) + static_cast<std::size_t>(x)];
            bytes[o++] = c.r;
            bytes[o++] = c.g;
            bytes[o++] = c.b;
            if (aAlpha)
            {
                bytes[o++] = c.a;
            }
        }
    }
    std::string error;
    if (!FileIO::WritePng(aPath, aWidth, aHeight, channels, bytes, 0, &error))
    {
        LogError(aPath.string(), "PNG not written: " + error);
        return false;
    }
    return true;
}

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

UiPainter::UiPainter(render_detail::UiBatch& aBatch, int aWidth, int aHeight)
    : _batch(aBatch), _width(aWidth), _height(aHeight)
{
}

void UiPainter::DrawRect(const Rect& aRect, const Color& aColor, const Texture2D* aTexture, const Vector4& aUv)
{
    DrawQuad({{{aRect.x, aRect.y}, {aRect.xMax(), aRect.y}, {aRect.xMax(), aRect.yMax()}, {aRect.x, aRect.yMax()}}},
             aColor, aTexture, aUv);
}

void UiPainter::DrawQuad(const std::array<Vector2, 4>& aCorners, const Color& aColor, const Texture2D* aTexture,
                         const Vector4& aUv)
{
    _batch.Quad(aCorners, aUv, aColor, aTexture);
}

void UiPainter::DrawSprite(const Sprite& aSprite, const Rect& aRect, const Color& aColor)
{
    DrawRect(aRect, aColor, aSprite.texture().get(), aSprite.uv());
}

void UiPainter::DrawText(std::string_view aText, const Font& aFont, const Vector2& aTopLeft, const Color& aColor)
{
    const std::shared_ptr<Texture2D> texture = aFont.RenderText(aText);
    if (!texture)
    {
        return;
    }
    const auto w = static_cast<float>(texture->width());
    const auto h = static_cast<float>(texture->height());
    DrawRect(Rect(aTopLeft.x, aTopLeft.y - h, w, h), aColor, texture.get());
    _batch.KeepAlive(texture);
}

void UiPainter::PushClip(const Rect& aRect)
{
    _batch.PushClip(aRect);
}

void UiPainter::PopClip()
{
    _batch.PopClip();
}

} // namespace platform
