/*
 * Collects stateless helpers: points along a segment, an angle, mappings between number ranges, a
 * joint search and camera screenshots. The geometry works on plain vectors and answers degenerate
 * input, such as a zero-length segment, with a fixed value instead of dividing by zero. The
 * screenshot path runs from camera to off-screen target to pixel array to texture, and the sprite
 * form adds one step to it. The two range mappings share the percentage computed by Percentage.
 */
#include "shell/util/MathKvant.h"

#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/physics/Joint.h>
#include <platform/render/Camera.h>
#include <platform/render/Graphics.h>
#include <platform/render/RenderTexture.h>
#include <platform/render/Sprite.h>
#include <platform/render/Texture2D.h>

#include <algorithm>
#include <cmath>

int MathKvant::GetArrPointsOnSegment(std::vector<platform::Vector3>& aArr, const platform::Vector3& aStart,
                                     const platform::Vector3& aEnd, float aStep)
{
    // Written as a negation so that a NaN step is refused too; a plain aStep <= 0 would let it
    // through.
    if (!(aStep > 0.0f))
    {
        platform::LogError("MathKvant", "ERROR: GetArrPointsOnSegment step must be more than 0!");
        return 0;
    }
    const platform::Vector3 delta = aEnd - aStart;
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    int count = 0;
    // Distances as multiples of the step, so no error builds up along a long segment.
    for (float distance = 0.0f; distance < length; distance = aStep * static_cast<float>(++count))
    {
        // The division is sound because the loop body runs only when length is above 0. Points go
        // after whatever aArr already holds, and the end point is not among them: length 10 with
        // step 4 adds 0, 4 and 8.
        aArr.push_back(aStart + delta * (distance / length));
    }
    return count;
}

std::shared_ptr<platform::Texture2D> MathKvant::GetScreenShotTexture(platform::Camera& aCamera, int aResWidth,
                                                                    int aResHeight)
{
    // Checked before the target is created, so a bad size allocates nothing.
    if (aResWidth <= 0 || aResHeight <= 0 || aResWidth > kMaxScreenShotSide || aResHeight > kMaxScreenShotSide)
    {
        platform::LogError("MathKvant", "GetScreenShotTexture: no picture of " + std::to_string(aResWidth) + " x " +
                                            std::to_string(aResHeight));
        return nullptr;
    }
    std::vector<platform::Color32> pixels;
    {
        platform::RenderTexture target(aResWidth, aResHeight, 24);
        // The target lives only in this block, so the camera must get its previous one back before
        // the block ends, or it would keep a pointer to a destroyed object. The pixels are copied
        // out first and outlive it.
        platform::RenderTexture* previous = aCamera.targetTexture;
        aCamera.targetTexture = &target;
        platform::Graphics::RenderCamera(aCamera);
        aCamera.targetTexture = previous;
        pixels = target.ReadPixels();
    }
    if (pixels.empty())
    {
        platform::LogError("MathKvant", "GetScreenShotTexture: no graphics device to draw with");
        return nullptr;
    }
    // An RGB picture: nothing of the target's alpha is kept.
    for (platform::Color32& pixel : pixels)
    {
        pixel.a = 255;
    }
    auto texture = std::make_shared<platform::Texture2D>(aResWidth, aResHeight);
    texture->SetPixels(std::move(pixels));
    return texture;
}

std::shared_ptr<platform::Sprite> MathKvant::GetScreenShotSprite(platform::Camera& aCamera, int aResWidth,
                                                                int aResHeight)
{
    std::shared_ptr<platform::Texture2D> texture = GetScreenShotTexture(aCamera, aResWidth, aResHeight);
    if (!texture)
    {
        // The reason has already been logged by GetScreenShotTexture.
        return nullptr;
    }
    const platform::Rect whole{0.0f, 0.0f, static_cast<float>(aResWidth), static_cast<float>(aResHeight)};
    return platform::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f});
}

platform::Vector3 MathKvant::GetPointOnSegment(const platform::Vector3& aStartPoint, const platform::Vector3& aEndPoint,
                                               float aDistance)
{
    // The distance is not limited to the segment: from (0, 0, 0) to (10, 0, 0), distance 15 gives
    // 15 / 10 of delta, which is (15, 0, 0), and a negative distance lands behind the start.
    const platform::Vector3 delta = aEndPoint - aStartPoint;
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    if (aDistance == 0.0f || length == 0.0f)
    {
        return aStartPoint;
    }
    return aStartPoint + delta * (aDistance / length);
}

platform::Vector2 MathKvant::GetPointOnSegment(float aStart1, float aStart2, float aEnd1, float aEnd2, float aDistance)
{
    // Both start coordinates come first, then both end coordinates; z is 0 throughout, so the
    // length is the flat one.
    const platform::Vector3 point =
        GetPointOnSegment(platform::Vector3(aStart1, aStart2, 0.0f), platform::Vector3(aEnd1, aEnd2, 0.0f), aDistance);
    return platform::Vector2(point.x, point.y);
}

bool MathKvant::GetIsSomeJointHasRigidbody(const platform::Rigidbody* aRigidbody)
{
    // Null never counts as a match, even where a joint's connected body is null as well.
    if (!aRigidbody)
    {
        return false;
    }
    // Searches the joints anew on each call, so the cost grows with their number.
    for (const platform::Joint* joint : platform::FindObjectsOfType<platform::Joint>())
    {
        if (joint->connectedBody() == aRigidbody)
        {
            return true;
        }
    }
    return false;
}

float MathKvant::GetAngleFrom3Points(const platform::Vector3& aA, const platform::Vector3& aB, const platform::Vector3& aC)
{
    const platform::Vector3 u = aA - aB;
    const platform::Vector3 v = aC - aB;
    // One root over the product of the squared lengths gives the product of the lengths. It is 0
    // when aA or aC coincides with aB; no angle exists then, and 0 is returned.
    const float lengths = std::sqrt((u.x * u.x + u.y * u.y + u.z * u.z) * (v.x * v.x + v.y * v.y + v.z * v.z));
    if (lengths == 0.0f)
    {
        return 0.0f;
    }
    const float cosine = (u.x * v.x + u.y * v.y + u.z * v.z) / lengths;
    // Rounding can push the cosine of nearly parallel vectors just past 1, where acos gives NaN,
    // hence the clamp. The result lies between 0 and pi; perpendicular arms give cosine 0, about
    // 1.571.
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

namespace
{
float Percentage(platform::Vector2 aFirst, float aNumber, bool aLimit)
{
    if (aLimit)
    {
        // std::clamp needs its lower bound first, and a range may run downwards, so the bounds are
        // sorted here. In the range (10, 20), the number 25 becomes 20 and gives 100 percent;
        // without the limit it gives 150.
        aNumber = std::clamp(aNumber, std::min(aFirst.x, aFirst.y), std::max(aFirst.x, aFirst.y));
    }
    return (aNumber - aFirst.x) * 100.0f / (aFirst.y - aFirst.x);
}
} // namespace

float MathKvant::GetAnalogNumOnOtherMassive_HightHight(platform::Vector2 aFirstMassive, float aNumOnFirstMassive,
                                                       platform::Vector2 aOtherMassive, bool aIsLimitNumFirstMassiveMinMax)
{
    const float p = Percentage(aFirstMassive, aNumOnFirstMassive, aIsLimitNumFirstMassiveMinMax);
    // For 15 in (10, 20), p is 50, and the range (0, 200) gives 0 + 200 * 50 / 100 = 100.
    return aOtherMassive.x + (aOtherMassive.y - aOtherMassive.x) * p / 100.0f;
}

float MathKvant::GetAnalogNumOnOtherMassive_HightLow(platform::Vector2 aFirstMassive, float aNumOnFirstMassive,
                                                     platform::Vector2 aOtherMassive, bool aIsLimitNumFirstMassiveMinMax)
{
    const float p = Percentage(aFirstMassive, aNumOnFirstMassive, aIsLimitNumFirstMassiveMinMax);
    // Algebraically the same mapping as HightHight, written with the span positive for a falling
    // range: p = 25 on (200, 0) gives 200 - 200 * 25 / 100 = 150.
    return aOtherMassive.x - (aOtherMassive.x - aOtherMassive.y) * p / 100.0f;
}
