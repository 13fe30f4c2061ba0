/*
 * Turns a camera's settings into view and projection matrices and uses them to carry points
 * between world, viewport and screen space. World points reach viewport space through both
 * matrices; screen points reach it by the offset and size of pixelRect. Matrices are worked out
 * anew on each call, so a changed field shows at once, while a view set by hand stays until it is
 * reset. Enabled cameras sit in the RenderWorld list, which main and allCameras purge before
 * following its pointers.
 */
#include "platform/render/Camera.h"

#include "FrameBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"
#include "platform/input/Screen.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace platform
{
namespace
{
constexpr EnumEntry<CameraClearFlags> kClearFlagNames[] = {
    {"SolidColor", CameraClearFlags::SolidColor},
    {"Depth", CameraClearFlags::Depth},
    {"Nothing", CameraClearFlags::Nothing},
};
} // namespace

// Walks the list in enable order, so of several tagged cameras the one enabled longest wins; null
// when no enabled camera has the tag.
Camera* Camera::main()
{
    auto& cameras = render_detail::RenderWorld::Get().cameras;
    cameras.Purge();
    for (std::size_t i = 0; i < cameras.size(); ++i)
    {
        Camera* camera = cameras[i];
        if (camera->CompareTag("MainCamera"))
        {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras()
{
    auto& live = render_detail::RenderWorld::Get().cameras;
    live.Purge();
    std::vector<Camera*> cameras;
    cameras.reserve(live.size());
    for (std::size_t i = 0; i < live.size(); ++i)
    {
        cameras.push_back(live[i]);
    }
    // The stable sort leaves cameras of equal depth in enable order, so their order does not vary
    // between calls.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::OnEnable()
{
    render_detail::RenderWorld::Get().cameras.Add(this);
}

void Camera::OnDisable()
{
    render_detail::RenderWorld::Get().cameras.Remove(this);
}

int Camera::pixelWidth() const
{
    return static_cast<int>(pixelRect().width);
}

int Camera::pixelHeight() const
{
    return static_cast<int>(pixelRect().height);
}

// Clamps the edges, not the size, so a rect reaching past the target is cut: x 0.5 and width 1 on
// a target 800 pixels wide give x 400 and width 400. At least one pixel is kept each way, because
// aspect and ScreenToViewportPoint divide by the result.
Rect Camera::pixelRect() const
{
    const float w = static_cast<float>(targetTexture != nullptr ? targetTexture->width() : Screen::width());
    const float h = static_cast<float>(targetTexture != nullptr ? targetTexture->height() : Screen::height());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(1.0f, (x1 - x0) * w), std::max(1.0f, (y1 - y0) * h)};
}

float Camera::aspect() const
{
    const Rect r = pixelRect();
    return r.width / r.height;
}

Matrix4x4 Camera::worldToCameraMatrix() const
{
    if (_customView)
    {
        return _customViewMatrix;
    }
    // The transform's pose without scale, inverted, then z flipped to GL's camera looking down -z.
    const Transform& t = transform();
    const Matrix4x4 pose = glm::translate(Matrix4x4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4& aMatrix)
{
    _customViewMatrix = aMatrix;
    _customView = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    _customView = false;
}

Matrix4x4 Camera::cameraToWorldMatrix() const
{
    return glm::inverse(worldToCameraMatrix());
}

Matrix4x4 Camera::projectionMatrix() const
{
    // Kept above zero, with the far plane kept beyond it, since the projections divide by the
    // distance between the planes.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic)
    {
        const float h = orthographicSize;
        // orthographicSize is half the visible height: 5 at an aspect of 1.6 shows 16 by 10 units.
        const float w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    }
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect(), nearPlane, farPlane);
}

// The returned z is the depth in front of the camera, taken before projection, so
// ViewportToWorldPoint can take the result back. Points behind the camera get a negative z.
Vector3 Camera::WorldToViewportPoint(const Vector3& aPosition) const
{
    const Matrix4x4 view = worldToCameraMatrix();
    const Vector4 eye = view * Vector4(aPosition, 1.0f);
    const Vector4 clip = projectionMatrix() * eye;
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -eye.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& aPosition) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(aPosition));
}

// Projects a point straight ahead at the wanted depth to learn its normalised z, joins that with
// the viewport x and y, and sends the result back through the inverse of both matrices. This
// serves perspective and orthographic cameras alike.
Vector3 Camera::ViewportToWorldPoint(const Vector3& aPosition) const
{
    const Matrix4x4 view = worldToCameraMatrix();
    const Matrix4x4 projection = projectionMatrix();
    // The depth in clip space of a point aPosition.z in front of the camera.
    const Vector4 depthClip = projection * Vector4(0.0f, 0.0f, -aPosition.z, 1.0f);
    const float ndcZ = depthClip.z / (std::abs(depthClip.w) > 1e-12f ? depthClip.w : 1e-12f);
    const Vector4 ndc(aPosition.x * 2.0f - 1.0f, aPosition.y * 2.0f - 1.0f, ndcZ, 1.0f);
    Vector4 world = glm::inverse(projection * view) * ndc;
    if (std::abs(world.w) > 1e-12f)
    {
        world /= world.w;
    }
    return Vector3(world);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& aPosition) const
{
    const Rect r = pixelRect();
    return {(aPosition.x - r.x) / r.width, (aPosition.y - r.y) / r.height, aPosition.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& aPosition) const
{
    const Rect r = pixelRect();
    return {r.x + aPosition.x * r.width, r.y + aPosition.y * r.height, aPosition.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& aPosition) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(aPosition));
}

// Joins two points at the same viewport position, one unit of depth apart, which suits both
// projections. The ray starts at the near plane's depth, not at the camera, and the z passed in is
// ignored.
Ray Camera::ViewportPointToRay(const Vector3& aPosition) const
{
    const Vector3 nearPoint = ViewportToWorldPoint({aPosition.x, aPosition.y, nearClipPlane});
    const Vector3 farPoint = ViewportToWorldPoint({aPosition.x, aPosition.y, nearClipPlane + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& aPosition) const
{
    return ViewportPointToRay(ScreenToViewportPoint(aPosition));
}

void Camera::Render()
{
    Graphics::RenderCamera(*this);
}

void Camera::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("orthographic", orthographic);
    aVisitor.Field("fieldOfView", fieldOfView);
    aVisitor.Field("orthographicSize", orthographicSize);
    aVisitor.Field("nearClipPlane", nearClipPlane);
    aVisitor.Field("farClipPlane", farClipPlane);
    // The rect passes through the visitor as one four-part value and is copied back, so a visitor
    // that writes fields changes the camera too.
    Vector4 r(rect.x, rect.y, rect.width, rect.height);
    aVisitor.Field("rect", r);
    rect = Rect(r.x, r.y, r.z, r.w);
    aVisitor.Field("depth", depth);
    aVisitor.Field("clearFlags", clearFlags, kClearFlagNames);
    aVisitor.Field("backgroundColor", backgroundColor);
    aVisitor.Mask("cullingMask", cullingMask);
}

} // namespace platform
