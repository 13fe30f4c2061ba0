/*
 * Turns trigger contacts into damage, sounds, labels and the two endings of a run, and animates
 * the gems. Components on the same object are looked up in Awake, menu screens only when they are
 * needed. Both endings take the same path: PutDemoControlsAway, a ZilDelayed wait,
 * ShowLeaderboard, then a last screen opened from the leaderboard's callback. The delayed lambdas
 * capture nothing, so they do not depend on the trigger that started them.
 */
#include "templates/demo/DemoTriggers.h"

#include "templates/health/HealthBarController.h"
#include "templates/ingame/DebriefingController.h"
#include "templates/ingame/InGameController.h"
#include "templates/stick/PlayerMovement.h"
#include "templates/stick/TouchStickController.h"

#include "shell/effects/OneShotSets.h"
#include "shell/screens/MenuLookup.h"
#include "shell/screens/gameover/GameOverController.h"
#include "shell/screens/labels/FlyingLabelsController.h"
#include "shell/screens/leaderboard/LeadboardController.h"
#include "shell/screens/toast/PopupNotifyController.h"

#include <framework/A.h>
#include <framework/ZilCameraShake.h>
#include <framework/ZilDelayed.h>
#include <framework/ZilRandom.h>
#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Collider.h>
#include <platform/core/Scene.h>

#include <cmath>
#include <string>

namespace
{
constexpr const char* kSender = "[Demo]";

// Gives null after the warning, so callers test the result and leave out just the step that needed
// the screen.
template <class T>
T* Need(const char* aWhat)
{
    T* found = screens::FindInMenu<T>();
    if (found == nullptr)
        A::Warning(std::string("The demo finds no ") + aWhat + " in the Menu scenario", kSender);
    return found;
}

// Without a leaderboard aNext runs at once, so the run still reaches its last screen. That path
// calls aNext untested, so it must hold a callable.
void ShowLeaderboard(int aFrom, int aTo, std::function<void()> aNext)
{
    LeadboardController* board = Need<LeadboardController>("leaderboard");
    if (board == nullptr)
    {
        aNext();
        return;
    }
    board->SetRange(aFrom, aTo).OnNext(std::move(aNext)).Show();
}
} // namespace

void PutDemoControlsAway()
{
    if (TouchStickController* stick = Need<TouchStickController>("touch stick"))
    {
        stick->SetEnable(false);
        stick->Hide();
        stick->Reset();
    }
    // Only the Restart button goes; the rest of the HUD stays up.
    if (InGameController* hud = Need<InGameController>("in-game HUD"))
        hud->ShowRestartButton(false);
    if (HealthBarController* bars = Need<HealthBarController>("health bars"))
        bars->Hide();
}

// ---- GameOverTrigger ----

void GameOverTrigger::InjectMembers(ZilInjectMembers<GameOverTrigger>& aMembers)
{
    aMembers.Field(&GameOverTrigger::Shaker);
}

void GameOverTrigger::Awake()
{
    try
    {
        ZilInject::InjectMono(this);
    }
    catch (const ZilInjectError&)
    {
        // Outside the boot (tests, a scene opened alone) the scene's own camera shake serves.
    }
    // The boot's shake moves the boot camera, which draws nothing here: the scene's own shake serves.
    for (platform::GameObject* root : gameObject().scene().roots())
        if (ZilCameraShake* own = root->GetComponentInChildren<ZilCameraShake>(true))
        {
            // Replaces an injected shaker. The first root with a shake in its hierarchy wins.
            Shaker = own;
            break;
        }
    // Last resort, reached when neither injection nor the scene gave a shaker. It can still leave
    // null, which is why the contact tests Shaker before use.
    if (Shaker == nullptr)
        Shaker = ZilCameraShake::Current.Get();
    _soundSet = gameObject().GetComponent<SoundSet>();
}

void GameOverTrigger::OnTriggerEnter(platform::Collider& aOther)
{
    // The component must sit on the very object that owns the collider; its parents are not
    // searched.
    PlayerMovement* player = aOther.gameObject().GetComponent<PlayerMovement>();
    if (player == nullptr)
        return;
    // From 50 health the first contact leaves 25 and returns at the test below; the second leaves
    // 0 and goes on to the ending.
    player->Health -= kDamage;
    if (SoundSet* sounds = _soundSet.Get())
        sounds->Play(SoundId::HitA);
    if (Shaker != nullptr)
        Shaker->Shake(kShakePreset);
    if (player->Health > 0.0f)
        return;
    if (PopupNotifyController* toast = Need<PopupNotifyController>("toast"))
        toast->SetDescription("Oops!").Show();
    // Runs at once rather than after the delay, so the stick is already disabled during the wait.
    PutDemoControlsAway();
    ZilDelayed::Call(1.25f, [] {
        ShowLeaderboard(-10, -3, [] {
            if (GameOverController* popup = Need<GameOverController>("game-over popup"))
                popup->Show();
        });
    });
}

// ---- LevelCompleteTrigger ----

void LevelCompleteTrigger::Awake()
{
    _soundSet = gameObject().GetComponent<SoundSet>();
}

void LevelCompleteTrigger::OnTriggerEnter(platform::Collider&)
{
    if (SoundSet* sounds = _soundSet.Get())
        sounds->Play(SoundId::ActionA);
    PutDemoControlsAway();
    ZilDelayed::Call(0.25f, [] {
        ShowLeaderboard(3, 10, [] {
            if (DebriefingController* debriefing = Need<DebriefingController>("debriefing screen"))
                debriefing->Show();
        });
    });
}

// ---- GemTrigger ----

void GemTrigger::Awake()
{
    _soundSet = gameObject().GetComponent<SoundSet>();
    _effectSet = gameObject().GetComponent<EffectSet>();
}

void GemTrigger::OnTriggerEnter(platform::Collider& aOther)
{
    // A gem already taken is inactive, so a further contact reported for it does not count a
    // second time.
    if (!gameObject().activeInHierarchy())
        return;
    // The label appears where the touching collider stands, while the effect below plays 1.5 units
    // above the gem.
    if (FlyingLabelsController* labels = Need<FlyingLabelsController>("flying labels"))
        labels->SpawnLabel(1, aOther.transform().position(), LabelKind::Coin, FlyingLabelsController::ValueMode::Add);
    if (SoundSet* sounds = _soundSet.Get())
        sounds->Play(SoundId::Pickup);
    if (EffectSet* effects = _effectSet.Get())
        effects->Play(EffectId::Pickup, transform().position() + platform::Vector3(0.0f, 1.5f, 0.0f));
    gameObject().SetActive(false);
}

// ---- GemRotator ----

void GemRotator::AnimItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("speed", speed);
    aVisitor.Field("amplitude", amplitude);
    aVisitor.Field("offset", offset);
}

void GemRotator::Awake()
{
    // A random starting time puts gems with equal settings at different points of their swing.
    _time = ZilRandom::Range(0.0f, 5.5f);
}

void GemRotator::Update()
{
    _time += platform::Time::deltaTime();
    platform::Vector3 euler = transform().localEulerAngles();
    // Brings an angle into one turn. std::fmod keeps the sign of its input, hence the correction:
    // 750 gives 30, and -30 gives 330.
    auto wrap = [](float aDegrees) {
        float d = std::fmod(aDegrees, 360.0f);
        return d < 0.0f ? d + 360.0f : d;
    };
    // The y angle is set outright, not added to: with offset 1 and amplitude 10 it swings between
    // -9 and 11 degrees. The cosine takes radians, so speed is in radians per second.
    euler = {wrap(euler.x), rotation.offset + rotation.amplitude * std::cos(_time * rotation.speed), wrap(euler.z)};
    transform().SetLocalEulerAngles(euler);
    platform::Vector3 p = transform().localPosition();
    // Replaces the local height the gem was placed at; with the default offset 1 and amplitude 0
    // it rests at local y 1.
    p.y = levitation.offset + levitation.amplitude * std::cos(_time * levitation.speed);
    transform().SetLocalPosition(p);
}

void GemRotator::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("levitation", levitation);
    aVisitor.Field("rotation", rotation);
}
