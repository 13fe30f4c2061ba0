// BallsGenerator: the ball emitter. At initialisation it makes its whole pool (CountItems balls, the
// templates of ItemsList in turn, through the framework's pool containers, one per template) and hides
// them; once tapped (or Space, or ActivateOnStart) it releases one ball every DelayNew physics steps at a
// spawn point drawn without repetition, until every pooled ball left once (or, with Loop, for ever,
// reusing the first ball again). A ball of another emitter or tube passing through its trigger is put
// away and one of its own leaves at the next release step.
//
// It is the level's tap-to-wake item for the ball (the settle test waits for the tap) and the speed the
// settle test reads: fast while balls are still to come, then the fastest of its flying balls.
#pragma once

#include "actors/balls/BallItems.h"
#include "actors/balls/IBallEmitterEvents.h"
#include "actors/base/ActiveObject.h"
#include "actors/base/ISpeedDetectItem.h"
#include "actors/base/ITapAction.h"
#include "shell/util/NonrecurringRandom.h"

#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/data/TemplateRef.h>

#include <memory>
#include <optional>
#include <vector>

class ZilPoolContainer;

class BallsGenerator : public ActiveObject, public IBallEmitterEvents, public ITapAction, public ISpeedDetectItem
{
public:
    platform::Event<> EventActivateBalls;

    // ---- editor ----
    BubbleType Type = BubbleType::Friend;
    std::vector<platform::TemplateRef> ItemsList;
    bool Loop = false;
    std::vector<platform::Color> MaterialList;
    platform::Ref<platform::GameObject> ActivateEffect;
    int CountItems = 50;
    int DelayNew = 2;
    platform::Vector2 RangeScale{0.0f, 0.0f};
    bool ActivateOnStart = false;
    bool DeactivateWithBubbles = false;
    platform::Ref<platform::Transform> BubbleParent;
    bool ConstantBubbles = false;

    BallsGenerator();
    ~BallsGenerator() override;

    void Initialize() override;
    void Activate() override;
    void Deactivate() override;
    void AddPull(std::size_t aTemplateIndex);
    void ActivateBubble(const platform::Vector3& aPosition);
    void HideAllBubbles();
    void AddBubbleMaterials(const std::vector<platform::Color>& aMaterials);
    void AddBubbleMaterial(const platform::Color& aMaterial);

    const std::vector<platform::Ref<BaseBallItem>>& Pool() const { return _preCookedList; }
    int NextItemIndex() const { return _nextItemIndex; }
    bool IsUsedUp() const { return _stop; }

    // IBallEmitterEvents
    platform::Event<>& EventActivate() override { return EventActivateBalls; }
    // ITapAction: the tap that starts the balls.
    platform::Event<bool>& EventWakeuped() override { return _eventWakeuped; }
    void Init() override {}
    void OnTapDown() override;
    bool GetIsStartAction() const override { return IsActive(); }
    bool AllowWakeup() const override { return _allowWakeup; }
    void SetAllowWakeup(bool aAllow) override { _allowWakeup = aAllow; }
    // ISpeedDetectItem
    float GetVelocity() const override;
    bool IsIgnorTestSpeed() const override { return false; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnMouseDown() override;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void StartFromTap();

    std::vector<std::shared_ptr<ZilPoolContainer>> _containers;
    std::vector<platform::Ref<BaseBallItem>> _preCookedList;
    std::vector<platform::Ref<platform::Transform>> _posList;
    std::optional<NonrecurringRandom> _nonrecurringRandom;
    platform::Event<bool> _eventWakeuped;
    platform::Vector3 _startScale{1.0f};
    int _preCookedListCount = 0;
    int _timerNew = 0;
    int _nextItemIndex = 0;
    int _materialCount = 0;
    bool _activeOne = false;
    bool _stop = false;
    bool _allowWakeup = true;
    bool _woken = false;
};
