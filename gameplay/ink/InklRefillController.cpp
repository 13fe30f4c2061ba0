#include "gameplay/ink/InklRefillController.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/partners/ILevelHud.h"
#include "gameplay/ink/ProgressBar.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/sound/SoundManager.h"

#include <framework/A.h>
#include <platform/core/Routine.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace platform;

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

void InklRefillController::Show()
{
    ++CountShowed;
    const float factor = CountShowed <= 1 ? 1.0f : SpeedReshowFactor;
    if (DrawController* draw = ManagerControllers::GetController<DrawController>())
        draw->LockFromInkPaid(true, "InklRefillController Show");
    if (_pause == 0)
        _pause = PauseStack::Take("InklRefillController");
    _active = true;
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
    const int startPercent = static_cast<int>(std::floor(fraction * 100.0f));
    if (Text* text = TextProgress.Get())
        text->SetText(std::to_string(startPercent) + "%");
    if (Image* background = Background.Get())
        background->color = StartBackgroundColor;
    if (InkRefillViewCanvas* view = _view.Get())
        view->Show();
    StopAllRoutines();
    StartRoutine(Play(factor, startPercent));
}

Routine InklRefillController::Play(float aFactor, int aStartPercent)
{
    // Background fades in.
    const float fade = std::max(StartDelay * aFactor, 0.0001f);
    for (float t = 0.0f; t < fade; t += Time::unscaledDeltaTime())
    {
        if (Image* background = Background.Get())
            background->color = Color::Lerp(StartBackgroundColor, EndBackgroundColor, t / fade);
        co_await Wait::NextFrame();
    }
    if (Image* background = Background.Get())
        background->color = EndBackgroundColor;
    if (ILevelHud* hud = UIManager::Get<ILevelHud>())
        hud->ShowPaidInk(false);
    if (GameObject* text = TextRefill.Get())
        text->SetActive(true);
    co_await Wait::RealSeconds(0.5f * aFactor);

    _refilling = true;
    const float startBar = FillBar.Get() ? FillBar.Get()->fillAmount() : 0.0f;
    const float fill = 2.0f * aFactor;
    float soundAt = 0.0f;
    for (float t = 0.0f; t < fill; t += Time::unscaledDeltaTime())
    {
        const float k = t / fill;
        const float value = startBar + (1.0f - startBar) * k;
        if (Image* bar = FillBar.Get())
            bar->SetFillAmount(value);
        if (Image* bottle = FillBottle.Get())
            bottle->SetFillAmount(value);
        const int percent = aStartPercent + static_cast<int>((100 - aStartPercent) * std::min(1.0f, t / (2.5f * aFactor) * 1.25f));
        if (Text* text = TextProgress.Get())
            text->SetText(std::to_string(std::min(percent, 100)) + "%");
        if (t >= soundAt)
        {
            SoundManager::PlaySound("InkRefill");
            soundAt += SoundFillDelay;
        }
        co_await Wait::NextFrame();
    }
    if (Image* bar = FillBar.Get())
        bar->SetFillAmount(1.0f);
    if (Image* bottle = FillBottle.Get())
        bottle->SetFillAmount(1.0f);
    if (Text* text = TextProgress.Get())
        text->SetText("100%");
    _refilling = false;
    SoundManager::PlaySound("TakeStars");
    if (GameObject* text = TextRefill.Get())
        text->SetActive(false);
    if (GameObject* text = TextFull.Get())
        text->SetActive(true);
    co_await Wait::RealSeconds(2.0f * aFactor);
    RefillOver();
}

void InklRefillController::RefillOver()
{
    const float ink = _newInkLenght;
    SaveBoxLoader::Update([ink](SaveBox& aBox) {
        aBox.currentInkLenght = ink;
        aBox.allInkLenght = ink;
    });
    if (_callBackOnComplete)
    {
        auto callback = std::move(_callBackOnComplete);
        _callBackOnComplete = nullptr;
        callback();
    }
}

void InklRefillController::Hide()
{
    StopAllRoutines();
    _refilling = false;
    if (DrawController* draw = ManagerControllers::GetController<DrawController>())
        draw->LockFromInkPaid(false, "InklRefillController Hide");
    if (InkRefillViewCanvas* view = _view.Get())
        view->Hide();
    _active = false;
    PauseStack::Release(_pause);
}

void InklRefillController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("TextProgress", TextProgress);
    aVisitor.Field("FillBar", FillBar);
    aVisitor.Field("FillBottle", FillBottle);
    aVisitor.Field("Background", Background);
    aVisitor.Field("StartBackgroundColor", StartBackgroundColor);
    aVisitor.Field("EndBackgroundColor", EndBackgroundColor);
    aVisitor.Field("TextFull", TextFull);
    aVisitor.Field("TextRefill", TextRefill);
    aVisitor.Field("StartDelay", StartDelay);
    aVisitor.Field("SoundFillDelay", SoundFillDelay);
    aVisitor.Field("SpeedReshowFactor", SpeedReshowFactor);
}
