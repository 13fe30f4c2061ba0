/*
 * Hands the gameplay classes to a component registry, each paired with a text name. The single
 * function runs straight through without conditions, grouped roughly by area: drawing, camera and
 * locations, level flow, the path mode, the hard variants, the in-game interface with ink, hints
 * and tutorials, and finally the shooting levels. It keeps no state of its own; everything goes
 * into the registry the caller passes in. The includes supply the class definitions, and a header
 * may supply several of them.
 */
#include "gameplay/shooting/BallLevelEdges.h"
#include "gameplay/shooting/LocationsController.h"
#include "gameplay/shooting/ShootController.h"
#include "gameplay/tutorial/ShootingTutorials.h"
#include "gameplay/GameplayComponents.h"

#include "gameplay/challenge/HardDrawController.h"
#include "gameplay/challenge/HardLevelControllers.h"
#include "gameplay/challenge/HardLevelEdges.h"
#include "gameplay/challenge/InGameHardController.h"
#include "gameplay/camera/BackgroundController.h"
#include "gameplay/camera/CameraTriggers.h"
#include "gameplay/camera/LevelCamera.h"
#include "gameplay/draw/AreaDrawControllers.h"
#include "gameplay/draw/DrawAreas.h"
#include "gameplay/draw/DrawController.h"
#include "gameplay/draw/DrawParentController.h"
#include "gameplay/draw/DrawPlane.h"
#include "gameplay/draw/DrawPoint.h"
#include "gameplay/draw/LevelDrawPreset.h"
#include "gameplay/draw/LevelSettings.h"
#include "gameplay/level/BallLevelFlow.h"
#include "gameplay/level/EggLevelFlow.h"
#include "gameplay/locations/Location.h"
#include "gameplay/locations/LocationActionController.h"
#include "gameplay/locations/LocationController.h"
#include "gameplay/level/FailObject.h"
#include "gameplay/path/DrawWayController.h"
#include "gameplay/level/LevelEffectController.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/level/LevelStartController.h"
#include "gameplay/level/LevelWinController.h"
#include "gameplay/level/TestFailController.h"
#include "gameplay/level/WakeupItem.h"
#include "gameplay/level/WakeupItemController.h"
#include "gameplay/hints/Hint.h"
#include "gameplay/hud/ScalePulse.h"
#include "gameplay/hints/HintPopupController.h"
#include "gameplay/hints/HintSystem.h"
#include "gameplay/hud/InGameControllerCanvas.h"
#include "gameplay/hud/LinesCount.h"
#include "gameplay/ink/DrawProgress.h"
#include "gameplay/ink/InklRefillController.h"
#include "gameplay/ink/PaidInkController.h"
#include "gameplay/ink/ProgressBar.h"
#include "gameplay/ink/RanOutInkDialogController.h"
#include "gameplay/ink/RefillNowSystem.h"
#include "gameplay/tutorial/SimpleTutorials.h"
#include "gameplay/tutorial/TutorialController.h"
#include "gameplay/tutorial/TutorialHintController.h"

#include <platform/data/ComponentRegistry.h>

void RegisterGameplayComponents(platform::ComponentRegistry& aRegistry)
{
    // In every call the text repeats the class name exactly, but the compiler does not compare the
    // two. Renaming a class changes only the template argument; the text stays as it was, and so
    // does the name the registry receives. When adding a line, check both halves, since a copied
    // line with one half left unchanged still compiles.
    aRegistry.Register<DrawController>("DrawController");
    aRegistry.Register<DrawPoint>("DrawPoint");
    aRegistry.Register<LevelSettings>("LevelSettings");
    // This class and several others below have no header of their own name among the includes, so
    // their definitions arrive through a header named after something else. Check for that before
    // removing an include that appears unused.
    aRegistry.Register<AreaDraw>("AreaDraw");
    aRegistry.Register<AreaNonDraw>("AreaNonDraw");
    aRegistry.Register<AreaDrawController>("AreaDrawController");
    aRegistry.Register<AreaNonDrawController>("AreaNonDrawController");
    aRegistry.Register<DrawPlane>("DrawPlane");
    aRegistry.Register<DownEdge>("DownEdge");
    aRegistry.Register<DrawParentController>("DrawParentController");
    // The one entry that goes through RegisterPreset instead of Register. Keep that difference
    // when moving or copying lines here.
    aRegistry.RegisterPreset<LevelDrawPreset>("LevelDrawPreset");

    aRegistry.Register<LevelCamera>("LevelCamera");
    aRegistry.Register<CamMoveTrigger>("CamMoveTrigger");
    // AreaCameraMove, CamMoveTrigger and MoveCameraTrigger are three separate classes despite
    // their similar names, so each needs its own line.
    aRegistry.Register<AreaCameraMove>("AreaCameraMove");
    aRegistry.Register<MoveCameraTrigger>("MoveCameraTrigger");
    aRegistry.Register<BackgroundController>("BackgroundController");
    aRegistry.Register<Location>("Location");
    // Differs by a single letter from LocationsController, which is registered with the shooting
    // levels. Both are real classes, so mixing them up would compile.
    aRegistry.Register<LocationController>("LocationController");
    aRegistry.Register<LocationActionController>("LocationActionController");
    aRegistry.Register<LocationActivator>("LocationActivator");

    aRegistry.Register<TestFailController>("TestFailController");
    aRegistry.Register<WakeupItem>("WakeupItem");
    aRegistry.Register<WakeupItemController>("WakeupItemController");
    aRegistry.Register<LevelStartController>("LevelStartController");
    aRegistry.Register<LevelWinController>("LevelWinController");
    aRegistry.Register<LevelFailController>("LevelFailController");
    aRegistry.Register<LevelEffectController>("LevelEffectController");
    aRegistry.Register<FailObject>("FailObject");
    // The egg and ball flows are registered side by side, whichever kind of level is going to run;
    // nothing here chooses between them.
    aRegistry.Register<EggLevelFlow>("EggLevelFlow");
    aRegistry.Register<BallLevelFlow>("BallLevelFlow");
    // path mode
    aRegistry.Register<DrawWayController>("DrawWayController");
    aRegistry.Register<CursorController>("CursorController");
    aRegistry.Register<TrackLine>("TrackLine");

    // The hard variants have names of their own and are added next to the ordinary classes, not in
    // place of them: HardDrawController and DrawController are both registered. A new variant
    // therefore needs an extra line, and the ordinary one stays.
    aRegistry.Register<HardDrawController>("HardDrawController");
    aRegistry.Register<HardTestFailController>("HardTestFailController");
    aRegistry.Register<HardWakeupItemController>("HardWakeupItemController");
    aRegistry.Register<HardEggLevelFlow>("HardEggLevelFlow");
    aRegistry.Register<HardLevelStartController>("HardLevelStartController");
    aRegistry.Register<HardLevelWinController>("HardLevelWinController");
    aRegistry.Register<HardLevelFailController>("HardLevelFailController");
    aRegistry.Register<InGameHardController>("InGameHardController");

    aRegistry.Register<InGameControllerCanvas>("InGameControllerCanvas");
    aRegistry.Register<InGameViewCanvas>("InGameViewCanvas");
    aRegistry.Register<LinesCount>("LinesCount");
    aRegistry.Register<MarkerButtonSelector>("MarkerButtonSelector");
    aRegistry.Register<ProgressBar>("ProgressBar");
    aRegistry.Register<PaidInkController>("PaidInkController");
    // This hard variant stands beside its ordinary counterpart and not in the group of hard
    // classes above, so look in both places when searching for one.
    aRegistry.Register<HardPaidInkController>("HardPaidInkController");
    aRegistry.Register<DrawProgress>("DrawProgress");
    aRegistry.Register<RanOutInkDialogController>("RanOutInkDialogController");
    aRegistry.Register<RanOutInkDialogView>("RanOutInkDialogView");
    aRegistry.Register<RefillNowSystem>("RefillNowSystem");
    // The spelling with "Inkl" is that of the class itself and is repeated in the text, whereas
    // the view on the next line uses "Ink". Changing the spelling on one side only would break the
    // match between class and name.
    aRegistry.Register<InklRefillController>("InklRefillController");
    aRegistry.Register<InkRefillViewCanvas>("InkRefillViewCanvas");
    aRegistry.Register<HintSystem>("HintSystem");
    aRegistry.Register<HintPopupController>("HintPopupController");
    aRegistry.Register<HintPopupView>("HintPopupView");
    aRegistry.Register<Hint>("Hint");
    aRegistry.Register<HintRotate>("HintRotate");
    aRegistry.Register<HintDraw>("HintDraw");
    aRegistry.Register<ScalePulse>("ScalePulse");
    // Tutorial classes are found in two places: these, and the ones at the end of the shooting
    // group, which include the plain Tutorial class.
    aRegistry.Register<TutorialController>("TutorialController");
    aRegistry.Register<TutorialAllowSystem>("TutorialAllowSystem");
    aRegistry.Register<TutorialDraw>("TutorialDraw");
    aRegistry.Register<TextTutorial>("TextTutorial");
    aRegistry.Register<TutorialHintController>("TutorialHintController");
    aRegistry.Register<TutorialHintView>("TutorialHintView");
    // shooting levels
    aRegistry.Register<ShootController>("ShootController");
    aRegistry.Register<SideController>("SideController");
    aRegistry.Register<LocationsController>("LocationsController");
    // The start, win and fail controllers exist in three sets, plain, hard and ball, each under
    // its own prefix, so all three can be in the registry at once.
    aRegistry.Register<BallLevelStartController>("BallLevelStartController");
    aRegistry.Register<BallLevelWinController>("BallLevelWinController");
    aRegistry.Register<BallLevelFailController>("BallLevelFailController");
    aRegistry.Register<BallLevelsIncomeController>("BallLevelsIncomeController");
    aRegistry.Register<Tutorial>("Tutorial");
    aRegistry.Register<TutorialClickShoot>("TutorialClickShoot");
    // The text follows the class name letter for letter here too, so a change of spelling has to
    // be made in both.
    aRegistry.Register<TutorialPatapultSwing>("TutorialPatapultSwing");
    aRegistry.Register<TutorialWaitCamMove>("TutorialWaitCamMove");
}
