/*
 * Ties C++ component classes to the text names under which scene and template data ask for them.
 * RegisterActorsComponents runs straight down a flat list of Register calls, so it holds no state
 * of its own and its whole effect lies in aRegistry. In each call the template argument is the
 * class and the string is its name, spelled the same. The function has to run before data that
 * uses these names is loaded. A new component that data should be able to name needs its header
 * included above and a line in the matching group.
 */
#include "actors/ActorsComponents.h"

#include "actors/balls/BallCar.h"
#include "actors/balls/BallHazards.h"
#include "actors/balls/BallItems.h"
#include "actors/balls/BallsGenerator.h"
#include "actors/balls/AirBall.h"
#include "actors/balls/Tubes.h"
#include "actors/targets/TubeRagdoll.h"
#include "actors/balls/StarsController.h"
#include "actors/base/Activators.h"
#include "actors/base/DynamicObject.h"
#include "actors/base/DynamicObjectController.h"
#include "actors/props/CharacterMovement.h"
#include "actors/props/Fan.h"
#include "actors/props/GlassObjects.h"
#include "actors/props/Port.h"
#include "actors/base/DynamicMarker.h"
#include "actors/base/Ground.h"
#include "actors/base/MarkerIgnorPlatformTiggered.h"
#include "actors/base/Stick.h"
#include "actors/base/MarkSelector.h"
#include "actors/base/StaticObject.h"
#include "actors/base/TransformData.h"
#include "actors/base/Mover.h"
#include "actors/base/FailMarker.h"
#include "actors/base/OnStartBlocks.h"
#include "actors/base/PointerDetectors.h"
#include "actors/base/Removers.h"
#include "actors/base/StaticObjectController.h"
#include "actors/base/Triggers.h"
#include "actors/eggs/Egg.h"
#include "actors/eggs/EggBlood.h"
#include "actors/eggs/EggController.h"
#include "actors/eggs/EggFace.h"
#include "actors/eggs/EggGood.h"
#include "actors/eggs/EggGoodController.h"
#include "actors/eggs/EggRotationControl.h"
#include "actors/eggs/EggSmashSystem.h"
#include "actors/eggs/GoodEggFace.h"
#include "actors/hazards/Bee.h"
#include "actors/hazards/BeeController.h"
#include "actors/hazards/Beehive.h"
#include "actors/hazards/Bomb.h"
#include "actors/hazards/BombSmash.h"
#include "actors/hazards/CallOnContact.h"
#include "actors/movers/BodyMover.h"
#include "actors/movers/CameraMover.h"
#include "actors/ragdolls/Pendulums.h"
#include "actors/ragdolls/Ragdolls.h"
#include "actors/ragdolls/Rope.h"
#include "actors/shooting/Zombies.h"
#include "actors/shooting/Catapult.h"
#include "actors/shooting/Cores.h"
#include "actors/targets/Targets.h"
#include "actors/movers/MoveController.h"
#include "actors/movers/MoveRigidbody.h"
#include "actors/movers/MoveUpPerformer.h"
#include "actors/movers/ShakeTransform.h"
#include "actors/movers/SideToSideSwinging.h"
#include "actors/props/RotationController.h"

#include <platform/data/ComponentRegistry.h>

// The compiler checks the class in the angle brackets but not the string, so a slip in a name
// still builds and shows up only when data asks for that name. Renaming a class therefore means
// changing three places together: the type, the string and the data that uses it.
void RegisterActorsComponents(platform::ComponentRegistry& aRegistry)
{
    // level blocks
    aRegistry.Register<Activator>("Activator");
    aRegistry.Register<ActivatorByCameraMover>("ActivatorByCameraMover");
    aRegistry.Register<ActivatorCameraBecame>("ActivatorCameraBecame");
    aRegistry.Register<TriggerEnterEvent>("TriggerEnterEvent");
    aRegistry.Register<TriggerStayAllower>("TriggerStayAllower");
    aRegistry.Register<PhysicTrigger>("PhysicTrigger");
    aRegistry.Register<OnEventTrigger>("OnEventTrigger");
    aRegistry.Register<DampTrigger>("DampTrigger");
    aRegistry.Register<HideMeshOnStart>("HideMeshOnStart");
    aRegistry.Register<HideRendererOnStart>("HideRendererOnStart");
    aRegistry.Register<ShowMaskOnStart>("ShowMaskOnStart");
    aRegistry.Register<SleepBodyOnAwake>("SleepBodyOnAwake");
    aRegistry.Register<SetStaticOnCollision>("SetStaticOnCollision");
    aRegistry.Register<RemoveOnOutPosition>("RemoveOnOutPosition");
    aRegistry.Register<DestroyObjectOnTriggerEnter>("DestroyObjectOnTriggerEnter");
    aRegistry.Register<DestroyOnTriggerEnter>("DestroyOnTriggerEnter");
    // object controllers and markers
    aRegistry.Register<MetallObject>("MetallObject");
    aRegistry.Register<WoodObject>("WoodObject");
    aRegistry.Register<DynamicObjectController>("DynamicObjectController");
    aRegistry.Register<GlassObjects>("GlassObjects");
    aRegistry.Register<GlassImpulsException>("GlassImpulsException");
    aRegistry.Register<Fan>("Fan");
    aRegistry.Register<FanWindZone>("FanWindZone");
    aRegistry.Register<Gear>("Gear");
    aRegistry.Register<GearChangeParentIgnor>("GearChangeParentIgnor");
    aRegistry.Register<Port>("Port");
    aRegistry.Register<CharacterMovement>("CharacterMovement");
    aRegistry.Register<StaticObjectController>("StaticObjectController");
    aRegistry.Register<StaticObject>("StaticObject");
    aRegistry.Register<DefaultLevelObject>("DefaultLevelObject");
    aRegistry.Register<DynamicMarker>("DynamicMarker");
    // BubbleItem looks for this marker on whatever it hits: a ball with a parent that touches it
    // is detached and goes back to the scene root.
    aRegistry.Register<Ground>("Ground");
    // The spelling is part of the key. Class and string agree as they stand, and altering the
    // string alone would cut off data that already uses it.
    aRegistry.Register<MarkerIgnorPlatformTiggered>("MarkerIgnorPlatformTiggered");
    aRegistry.Register<Stick>("Stick");
    aRegistry.Register<MarkSelector>("MarkSelector");
    // BallsGenerator collects the objects below it that carry this component as its spawn points
    // and then hides them. An emitter that finds none logs a warning and releases nothing.
    aRegistry.Register<TransformData>("TransformData");
    aRegistry.Register<Mover>("Mover");
    // eggs
    aRegistry.Register<Egg>("Egg");
    aRegistry.Register<EggSmashSystem>("EggSmashSystem");
    aRegistry.Register<EggFace>("EggFace");
    aRegistry.Register<EggRotationControl>("EggRotationControl");
    aRegistry.Register<EggBlood>("EggBlood");
    aRegistry.Register<EggRope>("EggRope");
    aRegistry.Register<MarkerDontSmashEgg>("MarkerDontSmashEgg");
    aRegistry.Register<MarkerNeedSmashEgg>("MarkerNeedSmashEgg");
    aRegistry.Register<EggGood>("EggGood");
    aRegistry.Register<GoodEggAnimationController>("GoodEggAnimationController");
    aRegistry.Register<GoodEggEyesAnimatorController>("GoodEggEyesAnimatorController");
    // The egg controllers here are separate classes with similar names, so each needs its own
    // entry and data must give the full name of the one it means.
    aRegistry.Register<EggController>("EggController");
    aRegistry.Register<EggGoodController>("EggGoodController");
    aRegistry.Register<HardEggController>("HardEggController");
    aRegistry.Register<HardEggGoodController>("HardEggGoodController");
    // movers
    aRegistry.Register<MoveRigidbody>("MoveRigidbody");
    aRegistry.Register<MoveController>("MoveController");
    aRegistry.Register<BodyMover>("BodyMover");
    aRegistry.Register<PositionWithoutChildren>("PositionWithoutChildren");
    // AirBall fetches this from its own object in Start. Without it, StartMoveUp does nothing.
    aRegistry.Register<MoveUpPerformer>("MoveUpPerformer");
    aRegistry.Register<CoursChanger>("CoursChanger");
    aRegistry.Register<Recurser>("Recurser");
    // BallCar and BallsGenerator use the Shaker on their own object and add one in code when there
    // is none, so data may leave it out for those two.
    aRegistry.Register<Shaker>("Shaker");
    aRegistry.Register<ShakeTransform>("ShakeTransform");
    // AirBall looks for this on the object its Balloon field points to, not on its own, and
    // activates it once, when the first ball arrives.
    aRegistry.Register<CameraMover>("CameraMover");
    aRegistry.Register<TouchDetector>("TouchDetector");
    aRegistry.Register<MouseTrigger>("MouseTrigger");
    aRegistry.Register<SwipeYDetector>("SwipeYDetector");
    aRegistry.Register<SideToSideSwinging>("SideToSideSwinging");
    // hazards
    aRegistry.Register<BombSmash>("BombSmash");
    aRegistry.Register<Bomb>("Bomb");
    aRegistry.Register<BombDetectMarker>("BombDetectMarker");
    aRegistry.Register<MarkerSetDynamicOnBlast>("MarkerSetDynamicOnBlast");
    aRegistry.Register<Bee>("Bee");
    aRegistry.Register<Beehive>("Beehive");
    aRegistry.Register<BeePreHome>("BeePreHome");
    aRegistry.Register<MarkerBeeHome>("MarkerBeeHome");
    aRegistry.Register<BeeController>("BeeController");
    aRegistry.Register<CallOnContact>("CallOnContact");
    // ball levels
    aRegistry.Register<BasketMarker>("BasketMarker");
    // BaseBallItem, the base class, has no entry in this list, so the name to use in data is that
    // of the derived class. Code can still reach the ball through GetComponent<BaseBallItem>, as
    // AirBall and BallsGenerator do.
    aRegistry.Register<BubbleItem>("BubbleItem");
    aRegistry.Register<BallsGenerator>("BallsGenerator");
    aRegistry.Register<Tube>("Tube");
    // AirBallController gets this one through ManagerControllers and deactivates it after the
    // first ball, together with the Cup objects it finds in the scene.
    aRegistry.Register<TubeController>("TubeController");
    aRegistry.Register<EnemyTubeController>("EnemyTubeController");
    aRegistry.Register<TubeRagdoll>("TubeRagdoll");
    aRegistry.Register<Cup>("Cup");
    aRegistry.Register<AirBall>("AirBall");
    // The controller searches for its AirBall by type when activated, so a level needs both
    // entries: the balloon counts the balls and the controller turns the count into a win or a
    // fail.
    aRegistry.Register<AirBallController>("AirBallController");
    // BubbleItem also tests for this class on contact, so it serves as a marker too: a ball that
    // touches the car becomes its child.
    aRegistry.Register<BallCar>("BallCar");
    aRegistry.Register<Spikes>("Spikes");
    // Like Spikes, this acts on a body only if it carries a BubbleItem. Spikes has no fields to
    // load, while this one reads FrameLimitCollision.
    aRegistry.Register<BubbleEnemyAction>("BubbleEnemyAction");
    aRegistry.Register<StarsView>("StarsView");
    aRegistry.Register<StarsController>("StarsController");
    aRegistry.Register<ProgressBarView>("ProgressBarView");
    aRegistry.Register<ProgressBarController>("ProgressBarController");
    // rotating props
    aRegistry.Register<RotationController>("RotationController");
    aRegistry.Register<RotationItem>("RotationItem");
    aRegistry.Register<RotationAxis>("RotationAxis");
    aRegistry.Register<Axis>("Axis");
    aRegistry.Register<FailMarker>("FailMarker");
    // ropes, ragdolls and pendulums
    aRegistry.Register<Segment>("Segment");
    aRegistry.Register<Rope>("Rope");
    aRegistry.Register<PicRope>("PicRope");
    aRegistry.Register<Zombie>("Zombie");
    // A type of its own beside Zombie, so data that names one does not get the other.
    aRegistry.Register<Zombie2>("Zombie2");
    aRegistry.Register<PartZombie>("PartZombie");
    aRegistry.Register<Hostage>("Hostage");
    aRegistry.Register<RagdollController>("RagdollController");
    // catapults and cores
    aRegistry.Register<Catapult>("Catapult");
    aRegistry.Register<Cable>("Cable");
    aRegistry.Register<CatapultLocated>("CatapultLocated");
    aRegistry.Register<CameraPosition>("CameraPosition");
    aRegistry.Register<ConsrtainsTrigger>("ConsrtainsTrigger");
    aRegistry.Register<ArrowControl>("ArrowControl");
    aRegistry.Register<CoreMetall>("CoreMetall");
    aRegistry.Register<CoreBomb>("CoreBomb");
    aRegistry.Register<CoreFire>("CoreFire");
    aRegistry.Register<CoresGenerator>("CoresGenerator");
    aRegistry.Register<CoreSlot>("CoreSlot");
    aRegistry.Register<CoreImpulsTrigger>("CoreImpulsTrigger");
    aRegistry.Register<RopeCore>("RopeCore");
    aRegistry.Register<PartRagdoll>("PartRagdoll");
    aRegistry.Register<MaleRagdoll>("MaleRagdoll");
    aRegistry.Register<Ragdoll>("Ragdoll");
    aRegistry.Register<RagdollsGenerator>("RagdollsGenerator");
    aRegistry.Register<RagrollPosition>("RagrollPosition");
    aRegistry.Register<PendulumRagroll>("PendulumRagroll");
    aRegistry.Register<RendulumAxis>("RendulumAxis");
    aRegistry.Register<Pendulum>("Pendulum");
    aRegistry.Register<CableLine>("CableLine");
    // targets
    aRegistry.Register<TargetMarker>("TargetMarker");
    aRegistry.Register<TargetCoin>("TargetCoin");
    aRegistry.Register<TargetUp>("TargetUp");
    // Data has to use this exact spelling, as with RagrollPosition, RendulumAxis and
    // ConsrtainsTrigger further up.
    aRegistry.Register<Traget>("Traget");
    aRegistry.Register<GoldKey>("GoldKey");
    aRegistry.Register<LevelCoin>("LevelCoin");
}
