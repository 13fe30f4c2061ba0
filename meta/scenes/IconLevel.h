// IconLevel: one level of the level map. Its mode (as the level record's: Close 1, Open 2, Skiped 3,
// Passed 4) switches its decorations; the current icon pulses. A pointer release over it is handed to the
// SelectorController above it, which plays the level unless the touch was a drag.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/tween/Tween.h>
#include <platform/ui/PointerEvents.h>

#include <cstdint>
#include <memory>
#include <string>

namespace platform
{
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace platform
class LevelStars;

enum class LevelIconMode : int32_t
{
    Close = 1,
    Open = 2,
    Skiped = 3,
    Passed = 4,
};

class IconLevel : public platform::Behaviour, public platform::IPointerDownHandler, public platform::IPointerUpHandler
{
public:
    // The pulse of the current icon (the scale it breathes to, seconds per half beat).
    float TweenScale = 1.08f;
    float TweenSeconds = 0.5f;
    platform::Ref<platform::Image> ImageLevel;
    platform::Ref<platform::Text> NameLevel;
    platform::Ref<platform::Text> NumLevel;
    platform::Ref<platform::GameObject> RoadObj;
    platform::Ref<platform::GameObject> SelectedObj;
    platform::Ref<platform::GameObject> SkipedObj;
    platform::Ref<platform::GameObject> CloseObj;
    platform::Ref<platform::GameObject> PassedObj;
    platform::Ref<::LevelStars> LevelStars;

    ::LevelIconMode LevelIconMode() const { return _mode; }
    bool Current() const { return _current; }
    bool Pulsing() const { return _pulse.IsActive(); }
    int LevelIndex = 0;
    int LevelNumber = 0;
    std::string LevelName;

    void SetData(int aIndLevel, const std::string& aNameLevel, std::shared_ptr<platform::Sprite> aSpriteLevel,
                 int aStarsCount, bool aIsOpen, bool aIsSkiped, bool aIsPassed, bool aCurrent, int aScores);
    void Close();
    void Open();
    void Skiped();
    void Passed();
    void SetCurrent(bool aCurrent);
    void ShowNameLevel(bool aShow);
    void ShowRoad(bool aShow);

    void OnPointerDown(platform::PointerEventData& aEvent) override;
    void OnPointerUp(platform::PointerEventData& aEvent) override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void ApplyMode(::LevelIconMode aMode, bool aClose, bool aPassed, bool aStars, bool aNumber, bool aSkiped);

    ::LevelIconMode _mode = ::LevelIconMode::Close;
    bool _current = false;
    int _stars = 0;
    platform::Tween _pulse;
};
