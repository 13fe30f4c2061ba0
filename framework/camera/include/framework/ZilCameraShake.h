// Damped position and rotation shakes of one or more cameras.
//
// Each Shake starts one routine per camera; a camera shows the average of all shakes running on it.
// CameraMatrix shakes write the camera's world-to-camera matrix and leave the transform alone;
// LocalPosition shakes write the camera transform's local position and rotation, and put the pose the
// camera had before its first running shake back when the last one ends or is cancelled.
// Routines run once per frame after Update, on game time. Main thread only.
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/data/AssetRef.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Preset.h>
#include <platform/render/Camera.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform
{
class ComponentRegistry;
}

enum class ShakeType : int32_t
{
    CameraMatrix = 0,
    LocalPosition = 1,
};

class ZilCameraShakePreset : public platform::Preset
{
public:
    std::string name; // the preset's name, as Shake(name) looks it up
    ShakeType shakeType = ShakeType::CameraMatrix;
    int32_t numShakes = 2;
    platform::Vector3 shakeAmount{1.0f, 1.0f, 1.0f};
    platform::Vector3 rotationAmount{1.0f, 1.0f, 1.0f};
    float distance = 0.1f;
    float speed = 50.0f;
    float decay = 0.2f;
    bool ignoreTimeScale = false;

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class ZilCameraShake : public platform::Component
{
public:
    using ShakeType = ::ShakeType;
    static constexpr float MIN_SHAKE_VALUE = 0.001f;
    static constexpr float MIN_ROTATION_VALUE = 0.001f;

    // The last enabled shaker; held by handle, so it reads null as soon as that shaker is destroyed.
    static inline platform::Ref<ZilCameraShake> Current;

    platform::Event<ZilCameraShake&> EventStartShaking;
    platform::Event<ZilCameraShake&> EventEndShaking;
    platform::Event<ZilCameraShake&> EventPreShake;
    platform::Event<ZilCameraShake&> EventPostShake;
    platform::Event<int, float, float> EventRumble; // declared for the rumble motors; never raised
    platform::Event<const platform::Vector3&, const platform::Quaternion&> EventShakeOffset;

    std::vector<platform::Ref<platform::Camera>> cameras;
    std::vector<platform::AssetRef<ZilCameraShakePreset>> presets;
    ShakeType shakeType = ShakeType::CameraMatrix;
    int32_t numShakes = 2;
    platform::Vector3 shakeAmount{1.0f, 1.0f, 1.0f};
    platform::Vector3 rotationAmount{1.0f, 1.0f, 1.0f};
    float distance = 0.1f;
    float speed = 50.0f;
    float decay = 0.2f;
    bool multiplyByTimeScale = true;

    bool IsShaking() const { return _shaking; }
    bool IsCancelling() const { return _cancelling; }

    void Shake();
    void Shake(const std::string& aPresetName);
    void Shake(const ZilCameraShakePreset& aPreset);
    void Shake(ShakeType aShakeType, int aNumShakes, platform::Vector3 aShakeAmount,
               platform::Vector3 aRotationAmount, float aDistance, float aSpeed, float aDecay,
               bool aMultiplyByTimeScale);

    static void ShakeAll();
    static void ShakeAll(ShakeType aShakeType, int aNumShakes, platform::Vector3 aShakeAmount,
                         platform::Vector3 aRotationAmount, float aDistance, float aSpeed, float aDecay,
                         bool aMultiplyByTimeScale);
    static void ShakeAll(std::function<void(ZilCameraShake&)> aCallback);
    static void ShakeAll(ShakeType aShakeType, int aNumShakes, platform::Vector3 aShakeAmount,
                         platform::Vector3 aRotationAmount, float aDistance, float aSpeed, float aDecay,
                         bool aMultiplyByTimeScale, std::function<void(ZilCameraShake&)> aCallback);

    void CancelShake();
    void CancelShake(float aTime);
    static void CancelAllShakes();
    static void CancelAllShakes(float aTime);

    static std::vector<ZilCameraShake*> GetComponents() { return _components; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    // The average of a camera's running shakes (tests and tools).
    int ShakeCount(const platform::Camera& aCamera) const;

private:
    struct ShakeState
    {
        ShakeType _shakeType;
        platform::Vector3 _startPosition;
        platform::Quaternion _startRotation;
        platform::Vector3 _shakePosition;
        platform::Quaternion _shakeRotation;
        int id;
    };
    struct CameraStates
    {
        std::vector<ShakeState> states;
        int shakeCount = 0;
        // The local pose before the first running LocalPosition shake, to put back at the end.
        bool hasRestPose = false;
        platform::Vector3 restPosition{0.0f};
        platform::Quaternion restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Parameters
    {
        ShakeType shakeType;
        int numShakes;
        platform::Vector3 shakeAmount;
        platform::Vector3 rotationAmount;
        float distance;
        float speed;
        float decay;
        bool multiplyByTimeScale;
    };

    platform::Routine ShakeRoutine(platform::Ref<platform::Camera> aCamera, platform::Vector3 aSeed, Parameters aParams);
    platform::Routine CancelRoutine(float aTime);
    void ResetCamera(platform::Camera& aCamera);
    CameraStates& StatesOf(const platform::Camera& aCamera);

    bool _shaking = false;
    bool _cancelling = false;
    int _nextStateId = 1;
    std::vector<platform::RoutineHandle> _routines;
    std::map<const platform::Camera*, CameraStates> _states;

    struct CancelCache
    {
        platform::Vector3 matrixOffset;
        platform::Quaternion matrixRotation;
        platform::Vector3 offset;
        platform::Quaternion rotation;
        bool ignoreMatrix;
        bool ignorePosition;
    };
    std::vector<CancelCache> _cancelCache;

    static inline std::vector<ZilCameraShake*> _components;
};

void RegisterCameraShakeTypes(platform::ComponentRegistry& aRegistry);
