/*
 * Keeps an egg's eyes blinking and glancing, and plays mouth clips on request. The eye loop
 * alternates between a countdown ticked in Update and clip events that arrive as messages. While
 * an eye clip plays no countdown is armed, so the clip's end event is what continues the loop.
 */
#include "actors/eggs/EggFace.h"

#include <framework/ZilRandom.h>
#include <platform/anim/Animator.h>
#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>

using namespace platform;

namespace
{
constexpr float kFirstBlinkDelay = 0.5f;
constexpr float kGlanceChance = 0.25f;
constexpr float kSecondGlanceChance = 0.1f;
} // namespace

void EggFace::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("PauseMorg", PauseMorg);
    aVisitor.Field("MouthAnimator", MouthAnimator);
}

void EggFace::Awake()
{
    // The strings must match the event names in the eye clips, otherwise the loop stops after its
    // first clip.
    RegisterMessage("OnAnimMorgOver", [this] { OnAnimMorgOver(); });
    RegisterMessage("OnAnimZrachOver", [this] { OnAnimZrachOver(); });
}

void EggFace::Init()
{
    _eyesAnimator.Reset(GetComponent<Animator>());
    gameObject().SetActive(true);
    if (Animator* mouth = MouthAnimator.Get())
        mouth->gameObject().SetActive(true);
}

void EggFace::Hide()
{
    gameObject().SetActive(false);
    // A mouth below the face in the hierarchy disappears with it; only one placed elsewhere needs
    // switching off itself.
    if (Animator* mouth = MouthAnimator.Get(); mouth && !mouth->transform().IsChildOf(transform()))
        mouth->gameObject().SetActive(false);
}

void EggFace::PlayEyeAutoAnim()
{
    _next = Next::MorgOver;
    _wait.Set(kFirstBlinkDelay);
}

void EggFace::OnAnimMorgOver()
{
    _next = Next::BlinkOrGlance;
    // Reached from the first wait, from a blink's end and from a glance that is not repeated. With
    // the defaults, the first eye clip starts about 2.5 to 4.5 s after PlayEyeAutoAnim (0.5 plus 2
    // to 4).
    _wait.Set(ZilRandom::Range(PauseMorg));
}

void EggFace::Update()
{
    if (!_wait.Tick(Time::deltaTime()))
        return;
    if (_next == Next::MorgOver)
        OnAnimMorgOver();
    else if (ZilRandom::Value() < kGlanceChance)
        PlayZrach();
    else
        PlayEyes("Morg");
}

void EggFace::OnAnimZrachOver()
{
    if (ZilRandom::Value() < kSecondGlanceChance)
        PlayZrach();
    else
        OnAnimMorgOver();
}

void EggFace::PlayZrach()
{
    PlayEyes(ZilRandom::Value() > 0.5f ? "ZrachL" : "ZrachR");
}

void EggFace::PlayEyes(const char* aState)
{
    Animator* eyes = _eyesAnimator.Get();
    if (!eyes || (eyes->IsInState(aState) && eyes->isPlaying()))
        return;
    eyes->Play(aState);
}

void EggFace::PlayCryAnim(float aSpeedAnim)
{
    if (Animator* mouth = MouthAnimator.Get())
    {
        mouth->Play("Voice_1");
        mouth->SetSpeed(aSpeedAnim);
    }
}

void EggFace::PlayLaughAnim()
{
    if (Animator* mouth = MouthAnimator.Get())
        mouth->Play("Laugh_1");
}
