/*
 * Plays the refill overlay as a chain of coroutines and ends by writing the new ink budget to the
 * save record. Show locks drawing, takes the pause token, puts the widgets in their start state
 * and starts Play; Play runs the stages in order and starts MoveBar, CountPercent and FillSound
 * beside itself. RefillOver saves and calls back, and Hide undoes the lock, the pause and the
 * moved widgets. SetNewInkLenght and OnComplete have to be called before the sequence ends,
 * because RefillOver reads both there.
 */
#include "gameplay/ink/InklRefillController.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/partners/ILevelHud.h"
#include "gameplay/ink/ProgressBar.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/sound/SoundManager.h"

#include <framework/A.h>
#include <platform/anim/Animator.h>
#include <platform/audio/AudioSource.h>
#include <platform/core/Routine.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/Ease.h>
#include <platform/ui/RectTransform.h>
#include <platform/ui/UiSystem.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace platform;

namespace
{
const EnumEntry<Ease> kEaseNames[] = {
    {"Linear", Ease::Linear},   {"OutQuad", Ease::OutQuad},       {"OutCubic", Ease::OutCubic},
    {"OutBack", Ease::OutBack}, {"OutElastic", Ease::OutElastic}, {"InOutSine", Ease::InOutSine},
};

// 12345 as "12,345".
std::string GroupThousands(int aValue)
{
    // The sign is taken off first so that it is not counted as a digit.
    std::string digits = std::to_string(aValue < 0 ? -aValue : aValue);
    // Working from the right keeps the positions still to come valid: 1234567 gets a comma at 4,
    // then at 1, and becomes 1,234,567.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return aValue < 0 ? "-" + digits : digits;
}
} // namespace

void InklRefillController::Initialize()
{
    _view = gameObject().GetComponentInChildren<InkRefillViewCanvas>(true);
    if (InkRefillViewCanvas* view = _view.Get())
        view->Hide();
    else
        A::Error("InklRefillController: no InkRefillViewCanvas below " + gameObject().Path());
    gameObject().SetActive(true);
}

InklRefillController& InklRefillController::OnComplete(std::function<void()> aCallBack)
{
    _callBackOnComplete = std::move(aCallBack);
    return *this;
}

void InklRefillController::OnFlintboxInitialize()
{
    _inkRefillSound = SoundManager::Sound("InkRefill");
}

AudioSource* InklRefillController::InkRefillSound()
{
    // Looks the sound up again when the one from OnFlintboxInitialize is missing.
    if (!_inkRefillSound)
        _inkRefillSound = SoundManager::Sound("InkRefill");
    return _inkRefillSound.Get();
}

namespace
{
// Runs aApply(eased 0..1) every frame for aSeconds of real time, ending on exactly 1.
template <class Apply>
Routine Animate(float aSeconds, Ease aEase, Apply aApply)
{
    // A length of zero or less skips the loop, so nothing divides by it and aApply runs once, with
    // 1.
    for (float t = 0.0f; t < aSeconds; t += Time::unscaledDeltaTime())
    {
        aApply(EvaluateEase(aEase, t / aSeconds));
        co_await Wait::NextFrame();
    }
    // Frames rarely land on the end, so this sets the final value exactly, even with easings that
    // overshoot.
    aApply(1.0f);
}

// aK is not clamped: an overshooting ease such as OutBack may pass 1, and going from 0 to 10 at
// 1.1 gives 11, slightly beyond the target.
Vector3 Scaled(const Vector3& aFrom, const Vector3& aTo, float aK)
{
    return aFrom + (aTo - aFrom) * aK;
}
} // namespace

void InklRefillController::Show()
{
    // The counter is static, so all instances share it. With SpeedReshowFactor 0.7, the second
    // show turns a 2 s stage into 1.4 s.
    ++CountShowed;
    const float factor = CountShowed <= 1 ? 1.0f : SpeedReshowFactor;
    if (DrawController* draw = ManagerControllers::GetController<DrawController>())
        draw->LockFromInkPaid(true, "InklRefillController Show");
    // A second Show without a Hide keeps the token it holds; taking another would overwrite the
    // only handle to the first.
    if (_pause == 0)
        _pause = PauseStack::Take("InklRefillController");
    _active = true;
    // A sequence still running from an earlier Show would fight the new one over the same widgets.
    StopAllRoutines();
    _refilling = false;
    if (GameObject* text = TextRefill.Get())
        text->SetActive(false);
    if (GameObject* text = TextFull.Get())
        text->SetActive(false);
    const SaveBox box = SaveBoxLoader::Load();
    const float fraction = ProgressBar::Fraction(box.currentInkLenght, box.allInkLenght);
    if (Image* bar = FillBar.Get())
        bar->SetFillAmount(fraction);
    if (Image* bottle = FillBottle.Get())
        bottle->SetFillAmount(fraction);
    // The layout's places are where the bar and the bottle end; they start small at the start places. A
    // show over one that was not hidden keeps the places the first one remembered. The view is laid out
    // first: hidden, it has no places yet.
    if (InkRefillViewCanvas* view = _view.Get())
        view->Show();
    if (UiSystem* ui = UiSystem::Current())
        ui->ForceLayout();
    if (!_remembered)
    {
        _remembered = true;
        if (RectTransform* bar = Bar.Get())
        {
            _endBarPosition = bar->transform().position();
            _endBarScale = bar->transform().localScale();
        }
        if (RectTransform* bottle = Bottle.Get())
        {
            _endBottlePosition = bottle->transform().position();
            _endBottleScale = bottle->transform().localScale();
        }
        if (GameObject* text = TextFull.Get())
            _startTextfullleScale = text->transform().localScale();
    }
    if (RectTransform* bar = Bar.Get())
    {
        if (RectTransform* start = StartBarPosition.Get())
            bar->transform().SetPosition(start->transform().position());
        bar->transform().SetLocalScale(Vector3(0.0f));
    }
    if (RectTransform* bottle = Bottle.Get())
    {
        if (RectTransform* start = StartBottlePosition.Get())
            bottle->transform().SetPosition(start->transform().position());
        bottle->transform().SetLocalScale(Vector3(0.0f));
    }
    // Has to follow the block above that remembers the scale, or zero would be kept as the size of
    // the text.
    if (GameObject* text = TextFull.Get())
        text->transform().SetLocalScale(Vector3(0.0f));
    // Rounded down, so 0.375 shows 37 %. Play gets the same number and counts on from it without a
    // jump.
    const int startPercent = static_cast<int>(std::floor(fraction * 100.0f));
    if (Text* text = TextProgress.Get())
        text->SetText(std::to_string(startPercent) + "%");
    if (Image* background = Background.Get())
        background->color = StartBackgroundColor;
    StartRoutine(Play(factor, startPercent));
}

Routine InklRefillController::Play(float aFactor, int aStartPercent)
{
    // Stage lengths scale with f: with the default fields, 1 + 0.5 + 0.6 + 0.5 + 2 + 1 + 1 gives
    // about 6.6 s on the first show and 4.6 s on later ones.
    const float f = aFactor;
    co_await Animate(std::max(StartDelay * f, 0.0001f), Ease::Linear, [this](float aK) {
        if (Image* background = Background.Get())
            background->color = Color::Lerp(StartBackgroundColor, EndBackgroundColor, aK);
    });
    if (ILevelHud* hud = UIManager::Get<ILevelHud>())
        hud->ShowPaidInk(false);

    // Grow in at the start places, to the start places' own scale.
    const Vector3 barStartScale = StartBarPosition ? StartBarPosition->transform().localScale() : _endBarScale;
    // Without a start marker the bottle grows straight to its layout scale. The lambdas below
    // capture these locals by reference, which works because Play stays suspended in co_await
    // while Animate uses them.
    const Vector3 bottleStartScale = StartBottlePosition ? StartBottlePosition->transform().localScale() : _endBottleScale;
    co_await Animate(0.5f * f, Ease::OutBack, [&](float aK) {
        if (RectTransform* bar = Bar.Get())
            bar->transform().SetLocalScale(barStartScale * aK);
        if (RectTransform* bottle = Bottle.Get())
            bottle->transform().SetLocalScale(bottleStartScale * aK);
    });

    // Both fly to their places; the bar on its own time, the sequence goes on with the bottle's.
    SoundManager::PlaySound("BottleMove");
    StartRoutine(MoveBar(DurationMoveBar * f));
    const Vector3 bottleFrom = Bottle ? Bottle->transform().position() : _endBottlePosition;
    co_await Animate(std::max(DurationMoveBottle * f, 0.0001f), EaseMoveBottle, [&](float aK) {
        if (RectTransform* bottle = Bottle.Get())
        {
            bottle->transform().SetPosition(Scaled(bottleFrom, _endBottlePosition, aK));
            bottle->transform().SetLocalScale(Scaled(bottleStartScale, _endBottleScale, aK));
        }
    });

    if (GameObject* text = TextRefill.Get())
        text->SetActive(true);
    co_await Wait::RealSeconds(0.5f * f);

    // Set before FillSound starts, because its loop tests the flag at once and would end without a
    // sound.
    _refilling = true;
    AudioSource* sound = InkRefillSound();
    if (sound)
        sound->SetPitch(0.9f);
    // The count takes 2.5 f against 2 f for the fill; the closing text and the last wait take
    // another 2 f, so it reaches 100 before RefillOver.
    StartRoutine(CountPercent(aStartPercent, 2.5f * f));
    StartRoutine(FillSound());
    // Starts from the fill that Show has set: from 0.25, the halfway value is 0.25 + 0.75 * 0.5 =
    // 0.625.
    const float startFill = FillBar ? FillBar->fillAmount() : 0.0f;
    const float startBottle = FillBottle ? FillBottle->fillAmount() : startFill;
    co_await Animate(2.0f * f, Ease::Linear, [&](float aK) {
        if (Image* bar = FillBar.Get())
            bar->SetFillAmount(startFill + (1.0f - startFill) * aK);
        if (Image* bottle = FillBottle.Get())
            bottle->SetFillAmount(startBottle + (1.0f - startBottle) * aK);
        if (AudioSource* s = _inkRefillSound.Get())
            s->SetPitch(0.9f - 0.4f * aK);
    });

    // FillSound sees this at its next wake-up and stops repeating.
    _refilling = false;
    SoundManager::PlaySound("TakeStars");
    if (GameObject* text = TextRefill.Get())
        text->SetActive(false);
    if (GameObject* text = TextFull.Get())
        text->SetActive(true);
    if (Animator* animator = BottleAnimator.Get())
        animator->Play("FlashBottle");
    co_await Animate(f, Ease::OutElastic, [this](float aK) {
        if (GameObject* text = TextFull.Get())
            text->transform().SetLocalScale(_startTextfullleScale * aK);
    });
    co_await Wait::RealSeconds(f);
    RefillOver();
}

Routine InklRefillController::MoveBar(float aDuration)
{
    const Vector3 from = Bar ? Bar->transform().position() : _endBarPosition;
    const Vector3 fromScale = Bar ? Bar->transform().localScale() : _endBarScale;
    co_await Animate(std::max(aDuration, 0.0001f), EaseMoveBar, [&](float aK) {
        if (RectTransform* bar = Bar.Get())
        {
            bar->transform().SetPosition(Scaled(from, _endBarPosition, aK));
            bar->transform().SetLocalScale(Scaled(fromScale, _endBarScale, aK));
        }
    });
}

Routine InklRefillController::CountPercent(int aFrom, float aDuration)
{
    // Counted on its own clock: it runs half a second past the fill.
    co_await Animate(std::max(aDuration, 0.0001f), Ease::Linear, [&](float aK) {
        // From 37, halfway adds 63 * 0.5 = 31.5, rounded to 32, and shows 69 %.
        const int percent = aFrom + static_cast<int>(std::lround(static_cast<float>(100 - aFrom) * aK));
        if (Text* text = TextProgress.Get())
            text->SetText(GroupThousands(std::min(percent, 100)) + "%");
    });
}

Routine InklRefillController::FillSound()
{
    while (_refilling)
    {
        if (AudioSource* s = InkRefillSound())
            s->Play();
        co_await Wait::RealSeconds(SoundFillDelay);
    }
}

void InklRefillController::RefillOver()
{
    // Both saved fields get the same value, so the record holds a full budget. It is 100 when
    // SetNewInkLenght was not called.
    const float ink = _newInkLenght;
    SaveBoxLoader::Update([ink](SaveBox& aBox) {
        aBox.currentInkLenght = ink;
        aBox.allInkLenght = ink;
    });
    if (_callBackOnComplete)
    {
        // Moved out first, so that a callback that calls OnComplete again installs a new one that
        // this code does not wipe. The reset is needed since a moved-from std::function has an
        // unspecified value.
        auto callback = std::move(_callBackOnComplete);
        _callBackOnComplete = nullptr;
        callback();
    }
}

void InklRefillController::Hide()
{
    // Stopping comes first, or a running animation would move the widgets again after they are put
    // back. Hiding before the end means that the sequence does not reach RefillOver: nothing is
    // saved and the callback stays installed.
    StopAllRoutines();
    _refilling = false;
    // Back in their places in the layout for the next show.
    if (RectTransform* bar = Bar.Get(); bar && _remembered)
    {
        bar->transform().SetPosition(_endBarPosition);
        bar->transform().SetLocalScale(_endBarScale);
    }
    if (RectTransform* bottle = Bottle.Get(); bottle && _remembered)
    {
        bottle->transform().SetPosition(_endBottlePosition);
        bottle->transform().SetLocalScale(_endBottleScale);
    }
    if (GameObject* text = TextFull.Get(); text && _remembered)
        text->transform().SetLocalScale(_startTextfullleScale);
    // The next Show then measures the layout afresh, which matters if it has changed.
    _remembered = false;
    if (DrawController* draw = ManagerControllers::GetController<DrawController>())
        draw->LockFromInkPaid(false, "InklRefillController Hide");
    if (InkRefillViewCanvas* view = _view.Get())
        view->Hide();
    _active = false;
    PauseStack::Release(_pause);
}

void InklRefillController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("StartBarPosition", StartBarPosition);
    aVisitor.Field("StartBottlePosition", StartBottlePosition);
    aVisitor.Field("Bar", Bar);
    aVisitor.Field("Bottle", Bottle);
    aVisitor.Field("TextProgress", TextProgress);
    aVisitor.Field("FillBar", FillBar);
    aVisitor.Field("FillBottle", FillBottle);
    aVisitor.Field("Background", Background);
    aVisitor.Field("StartBackgroundColor", StartBackgroundColor);
    aVisitor.Field("EndBackgroundColor", EndBackgroundColor);
    aVisitor.Field("TextFull", TextFull);
    aVisitor.Field("TextRefill", TextRefill);
    aVisitor.Field("EaseMoveBar", EaseMoveBar, kEaseNames);
    aVisitor.Field("EaseMoveBottle", EaseMoveBottle, kEaseNames);
    aVisitor.Field("DurationMoveBar", DurationMoveBar);
    aVisitor.Field("DurationMoveBottle", DurationMoveBottle);
    aVisitor.Field("StartDelay", StartDelay);
    aVisitor.Field("SoundFillDelay", SoundFillDelay);
    aVisitor.Field("SpeedReshowFactor", SpeedReshowFactor);
    aVisitor.Field("BottleAnimator", BottleAnimator);
}
