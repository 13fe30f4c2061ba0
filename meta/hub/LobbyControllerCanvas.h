// The lobby banners: "LEVEL n" (or, from ShowDiff on, the difficulty badge) at the top of a freshly
// loaded level until the first line is drawn, and the challenge levels' "CHALLENGE! " panel that slides in.
// Each Show and Hide cancels the other's pending step.
#pragma once

#include "gameplay/challenge/IChallengeScreens.h"
#include "gameplay/partners/IWinScreen.h"
#include "meta/hub/LevelDifficulty.h"
#include "shell/registry/IControllerUI.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"

#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>
#include <platform/ui/RectTransform.h>

class LobbyViewCanvas : public BaseViewCanvas
{
};

class LobbyControllerCanvas : public BaseControllerCanvas, public IControllerUI, public ILevelBanner
{
public:
    platform::Ref<platform::GameObject> LevelNumber;
    platform::Ref<platform::Text> TextLevel;
    platform::Ref<::LevelDifficulty> LevelDifficulty;

    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;
    bool ViewShown() const;

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<LobbyViewCanvas> _view;
};

class LobbyHardController : public BaseControllerCanvas, public IControllerUI, public IChallengeBanner
{
public:
    platform::Vector2 StartPositionMovePanel{0.0f, 400.0f};
    platform::Ref<platform::RectTransform> TargetMovePanel;
    platform::Ref<platform::Text> TextLevel;

    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;
    bool ViewShown() const;

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<LobbyViewCanvas> _view;
    platform::Vector2 _endPositionMovePanel{0.0f};
};
