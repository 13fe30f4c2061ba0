// MathKvant: geometry helpers of the line drawing and the bee swarms, and a few mappings.
//
// GetArrPointsOnSegment appends the points at distances 0, step, 2 step, ... from aStart towards aEnd while
// the distance is below the segment's length and returns how many it appended (a segment of length 1 with
// step 0.25 gives 4: 0, 0.25, 0.5, 0.75); a zero-length segment appends nothing; a step <= 0 logs
// "ERROR: GetArrPointsOnSegment step must be more than 0!" and appends nothing. The class is also a scene
// component type with nothing else (scenes may carry it).
// GetScreenShotTexture draws a camera once into an off-screen target (24-bit depth) and gives the picture
// as an opaque texture; the camera's own target is back afterwards. It gives null, logged, for a size
// outside 1 .. kMaxScreenShotSide or without a graphics device, so a caller never mistakes an empty
// picture for a drawn one. Main thread only.
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Math.h>

#include <memory>
#include <vector>

namespace platform
{
class Camera;
class Rigidbody;
class Sprite;
class Texture2D;
}

class MathKvant : public platform::Component
{
public:
    static int GetArrPointsOnSegment(std::vector<platform::Vector3>& aArr, const platform::Vector3& aStart,
                                     const platform::Vector3& aEnd, float aStep);
    // aStart + (aEnd - aStart) * distance / length; aStart for distance 0 or a zero-length segment.
    static platform::Vector3 GetPointOnSegment(const platform::Vector3& aStartPoint, const platform::Vector3& aEndPoint,
                                               float aDistance);
    static platform::Vector2 GetPointOnSegment(float aStart1, float aStart2, float aEnd1, float aEnd2, float aDistance);
    // True when some joint in the loaded scenes has aRigidbody as its connected body.
    static bool GetIsSomeJointHasRigidbody(const platform::Rigidbody* aRigidbody);
    // The largest side a screenshot may have: a bad size must not ask for gigabytes of pixels.
    static constexpr int kMaxScreenShotSide = 4096;
    static std::shared_ptr<platform::Texture2D> GetScreenShotTexture(platform::Camera& aCamera, int aResWidth,
                                                                     int aResHeight);
    // A sprite over the whole screenshot, pivot at the centre; null when the texture is.
    static std::shared_ptr<platform::Sprite> GetScreenShotSprite(platform::Camera& aCamera, int aResWidth,
                                                                 int aResHeight);
    // The angle at aB between aA - aB and aC - aB, in radians.
    static float GetAngleFrom3Points(const platform::Vector3& aA, const platform::Vector3& aB, const platform::Vector3& aC);
    // Maps a number of the range aFirst (x1, y1) onto aOther (x2, y2) through its percentage; with aLimit
    // the number is first clamped into [x1, y1]. HightHight: x2 + (y2 - x2) p / 100; HightLow:
    // x2 - (x2 - y2) p / 100.
    static float GetAnalogNumOnOtherMassive_HightHight(platform::Vector2 aFirstMassive, float aNumOnFirstMassive,
                                                       platform::Vector2 aOtherMassive, bool aIsLimitNumFirstMassiveMinMax);
    static float GetAnalogNumOnOtherMassive_HightLow(platform::Vector2 aFirstMassive, float aNumOnFirstMassive,
                                                     platform::Vector2 aOtherMassive, bool aIsLimitNumFirstMassiveMinMax);
};
