// Camera: projects the world to the screen and back.
//
// Conventions: the camera looks along its transform's forward (+z); the world is left-handed with y up.
// Screen points are pixels with y up, origin at the bottom-left of the screen (or of the target texture);
// a screen point's z is the distance in front of the camera in world units. Viewport points run 0..1
// over the camera's rect. The default world-to-camera matrix is the transform's inverse (ignoring scale)
// followed by a flip of z, the convention GL projections expect; game code may override it (camera shake)
// and restore it with ResetWorldToCameraMatrix. Main thread only.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

#include <memory>

namespace platform
{

class RenderTexture;

enum class CameraClearFlags
{
    SolidColor,
    // Keep what is there (only the depth is cleared): a camera drawn over another.
    Depth,
    Nothing,
};

class Camera : public Behaviour
{
public:
    bool orthographic = false;
    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    // Half the vertical size of the view in world units (orthographic).
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Normalised viewport rect on the target.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Cameras draw in ascending depth; the main camera is the enabled camera tagged "MainCamera".
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    std::uint32_t cullingMask = 0xffffffffu;
    // Draw into this texture instead of the screen (not owned).
    RenderTexture* targetTexture = nullptr;

    // The enabled camera tagged "MainCamera" that was enabled first; null when there is none.
    static Camera* main();
    // Every enabled camera, in ascending depth (stable for equal depths).
    static std::vector<Camera*> allCameras();

    // Pixel size of the target (the screen or the target texture) and of this camera's rect on it.
    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& aMatrix);
    void ResetWorldToCameraMatrix();
    bool HasCustomWorldToCameraMatrix() const { return _customView; }
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& aPosition) const;
    Vector3 WorldToViewportPoint(const Vector3& aPosition) const;
    Vector3 ScreenToWorldPoint(const Vector3& aPosition) const;
    Vector3 ViewportToWorldPoint(const Vector3& aPosition) const;
    Vector3 ScreenToViewportPoint(const Vector3& aPosition) const;
    Vector3 ViewportToScreenPoint(const Vector3& aPosition) const;
    // From the near plane through the screen point (z ignored), direction normalised.
    Ray ScreenPointToRay(const Vector3& aPosition) const;
    Ray ViewportPointToRay(const Vector3& aPosition) const;

    // Draws this camera now into its target texture (the screen when none).
    void Render();

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& aVisitor) override;

private:
    Matrix4x4 _customViewMatrix{1.0f};
    bool _customView = false;
};

} // namespace platform
