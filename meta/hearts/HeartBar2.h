// HeartBar2: a self-contained star counter with its own preference keys ("Stars", "LastTimerStartTime",
// "ElapsedTime"), up to 6 stars, one more every 20 minutes. Nothing in the game creates or calls it; its
// buttons and Show / Hide can only be bound in a scene. Its date is kept in the store's one date form.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/ui/Graphic.h>

class HeartBar2 : public platform::Behaviour
{
public:
    static constexpr int maxStars = 6;
    static constexpr int timerDurationSeconds = 20 * 60;

    platform::Ref<platform::Text> starText, timerText;
    platform::Ref<platform::GameObject> increaseButton, decreaseButton;

    int CurrentStars() const { return _currentStars; }
    int ElapsedSeconds() const { return _elapsedSeconds; }

    void Load();
    void Save() const;
    void Show();
    void Hide();
    void Increase();
    void Decrease();

    void Awake() override;
    void OnApplicationPause(bool aPaused) override;
    // Quitting destroys the bar: a shown bar saves on the way out.
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Routine Tick();
    void ShowTexts();

    int _currentStars = maxStars;
    int _elapsedSeconds = 0;
    bool _shown = false;
};
