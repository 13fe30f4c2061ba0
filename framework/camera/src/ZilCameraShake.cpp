/*
 * Moves cameras by giving each shake its own damped wave in a per-camera list of states, then
 * writing the average of that list to the camera. The Shake overloads lead to the one with eight
 * arguments, which starts the routines. The routines share _states, so each looks its entry up
 * again after a wait and stops once a reset has removed it. Cancelling stops the routines first,
 * then either restores the cameras at once or leaves them to CancelRoutine, which blends them back
 * over time.
 */
#include "framework/ZilCameraShake.h"

#include <framework/A.h>

#include <platform/core/GameObject.h>
#include <platform/core/Random.h>
#include <platform/core/Time.h>
#include <platform/core/Transform.h>
#include <platform/data/ComponentRegistry.h>

#include <algorithm>
#include <cmath>

using platform::Camera;
using platform::Quaternion;
using platform::Vector3;

namespace
{
const platform::EnumEntry<ShakeType> kShakeTypeNames[] = {
    {"CameraMatrix", ShakeType::CameraMatrix},
    {"LocalPosition", ShakeType::LocalPosition},
};

constexpr float kTwoPi = 6.2831855f;
const Vector3 kFlipZ{1.0f, 1.0f, -1.0f};

float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// The shake settings a preset and the component both carry, under the same keys.
template <class T> void VisitShakeFields(platform::FieldVisitor& aVisitor, T& aShake)
{
    aVisitor.Field("shakeType", aShake.shakeType, kShakeTypeNames);
    aVisitor.Field("numShakes", aShake.numShakes);
    aVisitor.Field("shakeAmount", aShake.shakeAmount);
    aVisitor.Field("rotationAmount", aShake.rotationAmount);
    aVisitor.Field("distance", aShake.distance);
    aVisitor.Field("speed", aShake.speed);
    aVisitor.Field("decay", aShake.decay);
}
} // namespace

void ZilCameraShakePreset::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("name", name);
    VisitShakeFields(aVisitor, *this);
    // The opposite sense of the component's multiplyByTimeScale, which is why neither is part of
    // VisitShakeFields.
    aVisitor.Field("ignoreTimeScale", ignoreTimeScale);
}

void ZilCameraShake::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("cameras", cameras);
    aVisitor.Field("presets", presets);
    VisitShakeFields(aVisitor, *this);
    aVisitor.Field("multiplyByTimeScale", multiplyByTimeScale);
}

void ZilCameraShake::OnEnable()
{
    Current = this;
    // A camera list that is already filled is kept. Otherwise the camera on this object is taken,
    // then the main camera; with neither, the shaker is still registered but its shakes start no
    // routine.
    if (cameras.empty())
    {
        if (Camera* own = gameObject().GetComponent<Camera>())
        {
            cameras.emplace_back(own);
        }
    }
    if (cameras.empty())
    {
        if (Camera* main = Camera::main())
        {
            cameras.emplace_back(main);
        }
    }
    if (cameras.empty())
    {
        A::Editor::Warning("Can't find the Cameras!", "", this);
    }
    _components.push_back(this);
}

void ZilCameraShake::OnDisable()
{
    // Current is left as it is, so it can still name a disabled shaker until OnDestroy clears it.
    _components.erase(std::remove(_components.begin(), _components.end(), this), _components.end());
}

void ZilCameraShake::OnDestroy()
{
    if (Current == this)
    {
        Current = platform::Ref<ZilCameraShake>();
    }
}

ZilCameraShake::CameraStates& ZilCameraShake::StatesOf(const Camera& aCamera) { return _states[&aCamera]; }

int ZilCameraShake::ShakeCount(const Camera& aCamera) const
{
    const auto it = _states.find(&aCamera);
    return it == _states.end() ? 0 : it->second.shakeCount;
}

void ZilCameraShake::Shake()
{
    Shake(shakeType, numShakes, shakeAmount, rotationAmount, distance, speed, decay, multiplyByTimeScale);
}

void ZilCameraShake::Shake(const std::string& aPresetName)
{
    for (const auto& preset : presets)
    {
        // Empty preset slots are skipped, and of several presets with the same name the first one
        // wins.
        if (preset && preset->name == aPresetName)
        {
            Shake(*preset);
            return;
        }
    }
    A::Warning("Can't find `" + aPresetName + "` preset!", "", this);
}

// Copies the preset into the component's own fields, so a later Shake() without arguments repeats
// this preset.
void ZilCameraShake::Shake(const ZilCameraShakePreset& aPreset)
{
    shakeType = aPreset.shakeType;
    numShakes = aPreset.numShakes;
    shakeAmount = aPreset.shakeAmount;
    rotationAmount = aPreset.rotationAmount;
    distance = aPreset.distance;
    speed = aPreset.speed;
    decay = aPreset.decay;
    multiplyByTimeScale = !aPreset.ignoreTimeScale;
    Shake();
}

void ZilCameraShake::Shake(ShakeType aShakeType, int aNumShakes, Vector3 aShakeAmount, Vector3 aRotationAmount,
                           float aDistance, float aSpeed, float aDecay, bool aMultiplyByTimeScale)
{
    // One seed serves all cameras of this call, so they swing in the same directions. The settings
    // are copied into each routine, and later changes to the component's fields do not reach a
    // running shake.
    const Vector3 seed = platform::Random::insideUnitSphere();
    const Parameters params{aShakeType, aNumShakes, aShakeAmount, aRotationAmount,
                            aDistance,  aSpeed,     aDecay,       aMultiplyByTimeScale};
    // Handles of shakes that ended are dropped here, so a camera shaken all game keeps a short list.
    std::erase_if(_routines, [](const platform::RoutineHandle& aHandle) { return !aHandle.IsRunning(); });
    const size_t count = cameras.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (cameras[i])
        {
            _routines.push_back(StartRoutine(ShakeRoutine(cameras[i], seed, params)));
        }
    }
}

// Takes its arguments by value because the routine outlives the call that started it; a reference
// to a caller's local would dangle after the first wait.
platform::Routine ZilCameraShake::ShakeRoutine(platform::Ref<Camera> aCamera, Vector3 aSeed, Parameters aParams)
{
    if (_cancelling)
    {
        co_await platform::Wait::NextFrame();
    }
    Camera* camera = aCamera.Get();
    if (camera == nullptr)
    {
        co_return;
    }
    // The seed only picks a direction for each axis: 0.7 gives +1, while 0.3 or -0.8 gives -1.
    const float m1 = aSeed.x > 0.5f ? 1.0f : -1.0f;
    const float m2 = aSeed.y > 0.5f ? 1.0f : -1.0f;
    const float m3 = aSeed.z > 0.5f ? 1.0f : -1.0f;

    if (!_shaking)
    {
        _shaking = true;
        EventStartShaking.Raise(*this);
    }
    // A std::map keeps references to its entries valid while others are added, so this one
    // survives handlers that start shakes on further cameras.
    CameraStates& entry = StatesOf(*camera);
    entry.shakeCount += 1;
    EventPreShake.Raise(*this);

    int n = aParams.numShakes;
    float d = aParams.distance;
    float r = 1.0f;
    float s = platform::Time::time();
    // Read once, so a change of time scale during the shake does not alter its strength.
    const float k = aParams.multiplyByTimeScale ? platform::Time::timeScale() : 1.0f;

    platform::Transform& t = camera->transform();
    // Only the first of several overlapping shakes saves the pose; a later one would save a pose
    // that is already displaced.
    if (aParams.shakeType == ShakeType::LocalPosition && !entry.hasRestPose)
    {
        entry.hasRestPose = true;
        entry.restPosition = t.localPosition();
        entry.restRotation = t.localRotation();
    }
    // Erasing an ended shake moves the others within the vector, so a routine knows its state by
    // id and not by index.
    const int id = _nextStateId++;
    // The poses stored here are placeholders: the loop overwrites the shake values before the
    // first average, with no wait in between.
    entry.states.push_back({aParams.shakeType, t.position(), t.rotation(), t.position(), t.rotation(), id});

    // These compare squared lengths, so an amount shorter than about 0.003 counts as off. With
    // rotation off, the fading of r no longer ends the loop. With rotation on and a decay of 0.2,
    // r needs 31 cycles to fall below 0.001, so a small numShakes runs out first.
    const auto rotationOff = glm::dot(aParams.rotationAmount, aParams.rotationAmount) <= 0.00001f;
    const auto shakeOff = glm::dot(aParams.shakeAmount, aParams.shakeAmount) <= 0.00001f;
    while (n > 0 && (rotationOff || r > MIN_ROTATION_VALUE) &&
           (shakeOff || aParams.distance > MIN_SHAKE_VALUE || std::fabs(aParams.distance) <= 0.00001f))
    {
        camera = aCamera.Get();
        if (camera == nullptr)
        {
            co_return;
        }
        CameraStates& states = StatesOf(*camera);
        // Looked up again on each pass, because other routines may have added or erased states
        // during the wait and made an older iterator invalid.
        auto self = std::find_if(states.states.begin(), states.states.end(), [id](auto& st) { return st.id == id; });
        if (self == states.states.end())
        {
            co_return; // reset by a cancel
        }
        // The phase in radians since the current cycle began. A cycle lasts 2 pi / speed seconds,
        // about 0.126 s at speed 50. The speed has to be positive for a cycle to complete.
        const float p = (platform::Time::time() - s) * aParams.speed;
        // Sine and cosine alternate between the axes, and between position and rotation, so the
        // camera traces a loop and not a straight line. At phase 0 the y offset is already at its
        // full size.
        self->_shakePosition = Vector3(std::sin(p) * m1 * aParams.shakeAmount.x, std::cos(p) * m2 * aParams.shakeAmount.y,
                                       std::sin(p) * m3 * aParams.shakeAmount.z) *
                               d * k;
        self->_shakeRotation =
            platform::Euler(Vector3(std::cos(p) * m1 * aParams.rotationAmount.x, std::sin(p) * m2 * aParams.rotationAmount.y,
                                    std::cos(p) * m3 * aParams.rotationAmount.z) *
                            r * k);

        Vector3 sum(0.0f);
        Quaternion qsum(0.0f, 0.0f, 0.0f, 0.0f);
        for (const ShakeState& st : states.states)
        {
            sum += st._shakePosition;
            // A quaternion and its negative are the same rotation, so each one is added with the
            // sign that agrees with the sum so far; opposite signs would cancel. The sum starts at
            // zero, so the first is subtracted: two identity rotations give w = -1, then -2, which
            // normalizes to -1, again the identity.
            qsum = Dot(qsum, st._shakeRotation) > 0.0f ? qsum + st._shakeRotation : qsum - st._shakeRotation;
        }
        // Offsets of 0.1 and 0.02 on x give -0.06.
        const Vector3 avgPosition = -sum / static_cast<float>(states.states.size());
        const float length = std::sqrt(Dot(qsum, qsum));
        // Rotations that cancel out leave no direction to normalize, so the first state's rotation
        // stands in. The list holds at least this routine's own state.
        const Quaternion avgRotation = length > 0.0001f ? glm::normalize(qsum / length) : states.states.front()._shakeRotation;

        EventShakeOffset.Raise(avgPosition, avgRotation);
        platform::Transform& ct = camera->transform();
        if (self->_shakeType == ShakeType::CameraMatrix)
        {
            // The offset is multiplied on the left of the world-to-local matrix, so it acts along
            // the camera's own axes. Reading that matrix anew each frame lets the shake follow a
            // camera that moves meanwhile.
            camera->SetWorldToCameraMatrix(platform::TRS(avgPosition, avgRotation, kFlipZ) * ct.worldToLocalMatrix());
        }
        else
        {
            ct.SetLocalPosition(avgPosition);
            ct.SetLocalRotation(avgRotation);
        }
        // A full cycle has passed: the phase restarts and both strengths shrink. With distance 0.1
        // and decay 0.2 the cycles use 0.1, 0.08, 0.064 and so on. The clamp keeps a decay outside
        // 0 to 1 from growing or inverting the shake.
        if (p > kTwoPi)
        {
            s = platform::Time::time();
            const float f = std::clamp(aParams.decay, 0.0f, 1.0f);
            d *= 1.0f - f;
            r *= 1.0f - f;
            n -= 1;
        }
        co_await platform::Wait::NextFrame();
    }

    camera = aCamera.Get();
    if (camera == nullptr)
    {
        co_return;
    }
    CameraStates& states = StatesOf(*camera);
    states.shakeCount -= 1;
    // Raised before the reset, so handlers still see the camera in its shaken pose.
    EventPostShake.Raise(*this);
    // The last shake on a camera resets it. An earlier one removes only its own state, so that the
    // remaining shakes are averaged without it.
    if (states.shakeCount <= 0)
    {
        states.shakeCount = 0;
        _shaking = false;
        ResetCamera(*camera);
        EventEndShaking.Raise(*this);
    }
    else
    {
        std::erase_if(states.states, [id](const ShakeState& st) { return st.id == id; });
    }
}

// Clearing the states also ends any routine still waiting on this camera, since its id is no
// longer found. Dropping the rest pose makes the next LocalPosition shake save a fresh one.
void ZilCameraShake::ResetCamera(Camera& aCamera)
{
    aCamera.ResetWorldToCameraMatrix();
    CameraStates& entry = StatesOf(aCamera);
    entry.states.clear();
    // A local-pose shake wrote the transform: put the pose from before the shakes back.
    if (entry.hasRestPose)
    {
        aCamera.transform().SetLocalPosition(entry.restPosition);
        aCamera.transform().SetLocalRotation(entry.restRotation);
        entry.hasRestPose = false;
    }
}

void ZilCameraShake::CancelShake()
{
    if (!_shaking || _cancelling)
    {
        return;
    }
    // The routines have to stop before the cameras are reset, or they could write to them again.
    for (const platform::RoutineHandle h : _routines)
    {
        StopRoutine(h);
    }
    _routines.clear();
    for (const auto& ref : cameras)
    {
        if (Camera* camera = ref.Get())
        {
            StatesOf(*camera).shakeCount = 0;
            ResetCamera(*camera);
        }
    }
}

void ZilCameraShake::CancelShake(float aTime)
{
    // A timed cancel already under way is not restarted or shortened by a second call.
    if (!_shaking || _cancelling)
    {
        return;
    }
    for (const platform::RoutineHandle h : _routines)
    {
        StopRoutine(h);
    }
    _routines.clear();
    _routines.push_back(StartRoutine(CancelRoutine(aTime)));
}

// Records the shaken pose of each camera, blends it out over aTime seconds and finishes on the
// exact rest state. _cancelCache and rest run parallel to cameras, so an empty camera slot gets an
// entry too and the indices stay aligned.
platform::Routine ZilCameraShake::CancelRoutine(float aTime)
{
    _cancelCache.clear();
    std::vector<CameraStates> rest;
    for (const auto& ref : cameras)
    {
        CancelCache cache{Vector3(0.0f), Quaternion(1, 0, 0, 0), Vector3(0.0f), Quaternion(1, 0, 0, 0), true, true};
        Camera* camera = ref.Get();
        CameraStates restPose;
        if (camera != nullptr)
        {
            const platform::Transform& t = camera->transform();
            // Undoes the product built in ShakeRoutine: multiplying by the inverse of the
            // world-to-local matrix leaves the offset matrix, whose fourth column is the
            // translation.
            const platform::Matrix4x4 offset = camera->worldToCameraMatrix() * glm::inverse(t.worldToLocalMatrix());
            cache.matrixOffset = Vector3(offset[3]);
            // Flipping Z a second time cancels the flip in the offset, leaving a pure rotation
            // whose third and second columns serve as forward and up.
            const platform::Matrix4x4 unflipped = offset * platform::TRS(Vector3(0.0f), Quaternion(1, 0, 0, 0), kFlipZ);
            cache.matrixRotation = platform::LookRotation(Vector3(unflipped[2]), Vector3(unflipped[1]));
            cache.offset = t.localPosition();
            cache.rotation = t.localRotation();
            CameraStates& entry = StatesOf(*camera);
            entry.shakeCount = 0;
            for (const ShakeState& st : entry.states)
            {
                // Both flags start true, and one shake of a kind clears the flag for that kind. A
                // CameraMatrix and a LocalPosition shake together clear both, so both targets are
                // blended.
                cache.ignoreMatrix = cache.ignoreMatrix && st._shakeType != ShakeType::CameraMatrix;
                cache.ignorePosition = cache.ignorePosition && st._shakeType == ShakeType::CameraMatrix;
            }
            if (entry.states.empty())
            {
                cache.ignoreMatrix = cache.ignorePosition = true;
            }
            // Copied before the entry is cleared, because the blend still needs the rest pose.
            restPose = entry;
            entry.states.clear();
            entry.hasRestPose = false;
        }
        if (!restPose.hasRestPose)
        {
            restPose.restPosition = Vector3(0.0f);
            restPose.restRotation = Quaternion(1, 0, 0, 0);
        }
        rest.push_back(restPose);
        _cancelCache.push_back(cache);
    }

    float elapsed = 0.0f;
    _cancelling = true;
    // With aTime 1 and frames of 0.25 s, f takes the values 0, 0.25, 0.5 and 0.75 and never
    // reaches 1 here. A time of 0 or less skips the blend altogether.
    while (aTime > 0.0f && elapsed < aTime)
    {
        const float f = std::clamp(elapsed / aTime, 0.0f, 1.0f);
        // cameras is public and may change length during the blend, so both sizes bound the index.
        for (size_t i = 0; i < cameras.size() && i < _cancelCache.size(); ++i)
        {
            Camera* camera = cameras[i].Get();
            if (camera == nullptr)
            {
                continue;
            }
            const CancelCache& c = _cancelCache[i];
            platform::Transform& t = camera->transform();
            if (!c.ignoreMatrix)
            {
                camera->SetWorldToCameraMatrix(platform::TRS(c.matrixOffset * (1.0f - f),
                                                             platform::Slerp(c.matrixRotation, t.rotation(), f), kFlipZ) *
                                               t.worldToLocalMatrix());
            }
            if (!c.ignorePosition)
            {
                t.SetLocalPosition(glm::mix(c.offset, rest[i].restPosition, f));
                t.SetLocalRotation(platform::Slerp(c.rotation, rest[i].restRotation, f));
            }
        }
        elapsed += platform::Time::deltaTime();
        co_await platform::Wait::NextFrame();
    }
    // Completes the last step the blend leaves open, and does the whole restore when the blend was
    // skipped.
    for (size_t i = 0; i < cameras.size() && i < _cancelCache.size(); ++i)
    {
        Camera* camera = cameras[i].Get();
        if (camera == nullptr)
        {
            continue;
        }
        if (!_cancelCache[i].ignoreMatrix)
        {
            camera->ResetWorldToCameraMatrix();
        }
        if (!_cancelCache[i].ignorePosition)
        {
            camera->transform().SetLocalPosition(rest[i].restPosition);
            camera->transform().SetLocalRotation(rest[i].restRotation);
        }
    }
    _shaking = false;
    _cancelling = false;
}

void ZilCameraShake::ShakeAll()
{
    // GetComponents returns a copy, so a shaker that is enabled or disabled by a handler does not
    // disturb this loop. The other static calls rely on the same copy.
    for (ZilCameraShake* c : GetComponents())
    {
        c->Shake();
    }
}

void ZilCameraShake::ShakeAll(ShakeType aShakeType, int aNumShakes, Vector3 aShakeAmount, Vector3 aRotationAmount,
                              float aDistance, float aSpeed, float aDecay, bool aMultiplyByTimeScale)
{
    for (ZilCameraShake* c : GetComponents())
    {
        c->Shake(aShakeType, aNumShakes, aShakeAmount, aRotationAmount, aDistance, aSpeed, aDecay, aMultiplyByTimeScale);
    }
}

void ZilCameraShake::ShakeAll(std::function<void(ZilCameraShake&)> aCallback)
{
    for (ZilCameraShake* c : GetComponents())
    {
        // Subscribed before the shake starts, so that an early end is not missed.
        c->EventEndShaking.Subscribe(aCallback);
        c->Shake();
    }
}

void ZilCameraShake::ShakeAll(ShakeType aShakeType, int aNumShakes, Vector3 aShakeAmount, Vector3 aRotationAmount,
                              float aDistance, float aSpeed, float aDecay, bool aMultiplyByTimeScale,
                              std::function<void(ZilCameraShake&)> aCallback)
{
    for (ZilCameraShake* c : GetComponents())
    {
        c->EventEndShaking.Subscribe(aCallback);
        c->Shake(aShakeType, aNumShakes, aShakeAmount, aRotationAmount, aDistance, aSpeed, aDecay, aMultiplyByTimeScale);
    }
}

void ZilCameraShake::CancelAllShakes()
{
    for (ZilCameraShake* c : GetComponents())
    {
        c->CancelShake();
    }
}

void ZilCameraShake::CancelAllShakes(float aTime)
{
    for (ZilCameraShake* c : GetComponents())
    {
        c->CancelShake(aTime);
    }
}

void RegisterCameraShakeTypes(platform::ComponentRegistry& aRegistry)
{
    aRegistry.Register<ZilCameraShake>("ZilCameraShake");
    aRegistry.RegisterPreset<ZilCameraShakePreset>("ZilCameraShakePreset");
}
