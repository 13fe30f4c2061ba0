#include "platform/render/Graphics.h"

#include "GraphicsState.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/SceneManager.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <memory>

#if defined(__GLIBC__) || defined(__ANDROID__)
#include <malloc.h>
#endif

// Start-up, shut-down and the frame: the window (platform/window) holds the context; the passes live in
// GraphicsCamera.cpp, GraphicsUi.cpp and GraphicsScreenshots.cpp.

namespace platform
{

namespace render_detail
{

GraphicsState& State()
{
    static GraphicsState state;
    return state;
}

namespace
{

// The software driver bins a whole submission's triangles in memory before it rasterises any of them,
// and keeps that memory at the size of the largest submission it has seen. Flushing every few thousand
// triangles keeps it small instead of growing with the busiest level played. Only headless: on a phone's
// tiled GPU a flush inside a frame would cost a tile store and load each time.
constexpr std::uint64_t kHeadlessFlushTriangles = 4096;
// Each draw also leaves its own state (shader inputs, textures, constants) in that submission, whatever
// its size: the win screen's UI, many small draws, left 2 to 3 MB of it behind for the rest of the run.
constexpr std::uint32_t kHeadlessFlushDraws = 16;

void Present()
{
    GraphicsState& s = State();
    if (s.headless)
    {
        // No swap hands a headless frame to the driver: without a flush the software driver keeps every
        // drawn frame's commands queued, and a run that draws each frame grows by hundreds of MB.
        glFlush();
        s.unflushedTriangles = 0;
        s.unflushedDraws = 0;
        return;
    }
    if (!Window::IsOpen() || !s.screenTarget)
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
    Window::SwapBuffers();
}

// After a scene load, what only the scenes gone before it used is let go: fonts, texts, textures and the
// frame's batches. What the new scene shares with the old stays, so replaying a level reads nothing again.
// Texts and textures go at once, before the new scene's first draw uploads its own: holding the old ones
// over that draw raises the driver's memory for good. The batches and the heap trim wait for the frame
// after that draw: the trim is the dear part, and there it runs in the level's start frame, which is slow
// anyway, and after the first draw has reused the freed pages rather than faulted in new ones.
void ReleaseUnusedPictures()
{
    Font::ReleaseUnusedFonts();
    Font::ReleaseUnusedTexts();
    Material::ReleaseUnusedTextures();
    Texture2D::UnloadUnused();
}

void ReleaseUnusedMemory()
{
    State().builder.ForgetUnused();
    // The last level's objects and pictures are freed by now, but the allocator keeps their pages:
    // without handing them back, each larger level raises the process's resident memory for good.
#if defined(__GLIBC__)
    ::malloc_trim(0);
#elif defined(__ANDROID__) && defined(M_PURGE)
    ::mallopt(M_PURGE, 0);
#endif
}

// Frames until ReleaseUnusedMemory runs: the load frame's own end, then the next frame's (-1: none due).
int gMemoryReleaseIn = -1;

void OnSceneLoaded()
{
    ReleaseUnusedPictures();
    gMemoryReleaseIn = 1;
}

void StepMemoryRelease()
{
    if (gMemoryReleaseIn < 0)
    {
        return;
    }
    if (gMemoryReleaseIn-- == 0)
    {
        ReleaseUnusedMemory();
    }
}

class RenderModule final : public IEngineModule
{
public:
    void Attach(Engine& aEngine) override
    {
        Engine* engine = &aEngine;
        WatchSceneLoads(aEngine);
        // After tweens and animators, so effects start where this frame's motion put them.
        aEngine.AddStageHook(EngineStage::AfterUpdate, StageOrder::Particles, [] {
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
        aEngine.AddStageHook(EngineStage::EndOfFrame, StageOrder::Screenshot, [engine] {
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
        aEngine.AddStageHook(EngineStage::EndOfFrame, StageOrder::Culling, [this, engine] {
            // A scene manager added after this module is found here.
            WatchSceneLoads(*engine);
            StepMemoryRelease();
            if (!Graphics::HasDevice() || Graphics::IsHeadless())
            {
                UpdateVisibility();
            }
        });
        aEngine.AddStageHook(EngineStage::Render, StageOrder::Render, [] { Graphics::RenderFrame(); });
    }

private:
    void WatchSceneLoads(Engine& aEngine)
    {
        if (_watching)
        {
            return;
        }
        if (SceneManager* scenes = aEngine.GetModule<SceneManager>())
        {
            scenes->sceneLoaded.Subscribe([](Scene&, LoadSceneMode) { OnSceneLoaded(); });
            _watching = true;
        }
    }

    bool _watching = false;
};

} // namespace

std::size_t InstancesPerSubmit(std::uint64_t aTrianglesEach, std::size_t aCount)
{
    if (!State().headless || aTrianglesEach == 0)
    {
        return std::max<std::size_t>(aCount, 1);
    }
    return static_cast<std::size_t>(std::max<std::uint64_t>(1, kHeadlessFlushTriangles / aTrianglesEach));
}

void QueueTriangles(std::uint64_t aTriangles)
{
    GraphicsState& s = State();
    if (!s.headless)
    {
        return;
    }
    s.unflushedTriangles += aTriangles;
    ++s.unflushedDraws;
    if (s.unflushedTriangles >= kHeadlessFlushTriangles || s.unflushedDraws >= kHeadlessFlushDraws)
    {
        glFlush();
        s.unflushedTriangles = 0;
        s.unflushedDraws = 0;
    }
}

bool BuildDeviceObjects(GraphicsState& aState)
{
    if (!BuildPrograms(aState))
    {
        return false;
    }
    glGenBuffers(1, &aState.instanceBuffer);
    SetupDynVao();
    return true;
}

void RebuildAfterContextLoss()
{
    GraphicsState& s = State();
    // Everything made in the old context died with it: forget the names without deleting them. Meshes,
    // textures and render targets see the new generation and remake themselves from their own copies.
    gpu::OnContextDestroyed();
    s.mesh = {};
    s.dyn = {};
    s.instanceBuffer = s.dynBuffer = s.dynVao = 0;
    s.screenTarget.reset();
    gpu::OnContextCreated();
    if (!BuildDeviceObjects(s))
    {
        LogError("render", "the GL context was re-created but the renderer could not rebuild its programs");
        return;
    }
    LogInfo("render", "GL context re-created; GPU objects rebuilt");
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
    if (!Window::Open({aOptions.headless, aOptions.width, aOptions.height, aOptions.title, aOptions.vsync}))
    {
        Shutdown();
        return false;
    }
    gpu::OnContextCreated();
    if (!render_detail::BuildDeviceObjects(s))
    {
        Shutdown();
        return false;
    }
    Window::SetContextResetHandler([] { render_detail::RebuildAfterContextLoss(); });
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
    s.screenTarget.reset();
    if (Window::IsOpen())
    {
        render_detail::DeletePrograms(s);
        glDeleteBuffers(1, &s.instanceBuffer);
        glDeleteBuffers(1, &s.dynBuffer);
        glDeleteVertexArrays(1, &s.dynVao);
    }
    s.mesh = {};
    s.dyn = {};
    s.instanceBuffer = s.dynBuffer = s.dynVao = 0;
    Window::SetContextResetHandler({});
    Window::Close();
    gpu::OnContextDestroyed();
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
    // In the background a phone has no surface to draw on.
    if (!HasDevice() || Window::InBackground())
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

} // namespace platform
