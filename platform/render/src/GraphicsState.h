// The renderer's private state and the pieces its files share: the programs, the UI batch, the screenshot
// request, and the passes (Graphics.cpp: start-up and the frame; GraphicsShaders.cpp; GraphicsCamera.cpp:
// culling and drawing a camera; GraphicsUi.cpp: the UI batch and painter; GraphicsScreenshots.cpp).
#pragma once

#include "FrameBuilder.h"
#include "Gpu.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/UiPainter.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace platform
{

class Camera;
class Component;
class GameObject;
class Texture2D;

namespace render_detail
{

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
    std::vector<Component*> componentScratch;
    std::vector<Camera*> cameraScratch;
    FrameStats stats;
    Lighting lighting;
    std::function<void(UiPainter&)> uiHook;
    UiBatch ui;
    ScreenshotRequest screenshot;
    // A requested screenshot could not be written since Initialize.
    bool screenshotFailed = false;
    std::int64_t lastRenderedFrame = -1;
    // Triangles and draws submitted since the last flush (headless only).
    std::uint64_t unflushedTriangles = 0;
    std::uint32_t unflushedDraws = 0;
};

GraphicsState& State();

// Builds the mesh and unlit programs and looks up their uniforms; false (logged) when either fails.
bool BuildPrograms(GraphicsState& aState);
void DeletePrograms(GraphicsState& aState);

// The unlit (dynamic) vertex stream: its array object, upload, texture and program.
void SetupDynVao();
void UploadDyn(const DynVertex* aData, std::size_t aCount);
void BindTexture(const Texture2D* aTexture);
void UseDyn(const Matrix4x4& aViewProj);
// Screen pixels (origin bottom-left) to clip space.
Matrix4x4 ScreenMatrix(int aWidth, int aHeight);

// After each submission of aTriangles: a headless run hands the queue to the software driver once
// enough triangles or draws wait (see Graphics.cpp).
void QueueTriangles(std::uint64_t aTriangles);
// How many instances of aTrianglesEach to submit at once out of aCount.
std::size_t InstancesPerSubmit(std::uint64_t aTrianglesEach, std::size_t aCount);

// Draws aCamera into the framebuffer bound now, whose size is aTargetWidth x aTargetHeight.
void DrawCamera(Camera& aCamera, int aTargetWidth, int aTargetHeight);
// Every screen camera into the screen target, then the UI when aWithUi.
void DrawScene(bool aWithUi);
bool EnsureScreenTarget();
// OnBecameVisible / OnBecameInvisible for what this frame's culling changed.
void DispatchVisibility();
// Culling without drawing, for frames that draw nothing.
void UpdateVisibility();

// Writes the screen target as a PNG (logged either way).
bool WriteScreen(const std::filesystem::path& aPath);
void TakeDueScreenshot(std::int64_t aFrame);

} // namespace render_detail

} // namespace platform
