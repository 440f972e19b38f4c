/*
 * Makes the game's types known by name: first the components, then the levels, then two animation
 * events of BaseBoss. RegisterGame keeps no state of its own and only passes types, names and
 * member functions on. Every call carries the same registrant, which lets a repeated registration
 * by the game be told from a clash with another owner.
 */
#include "game/Registration.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/core/Fields.h"
#include "game/actors/BaseBoss.h"
#include "game/actors/BaseBullet.h"
#include "game/actors/BaseEnemy.h"
#include "game/actors/BossEvent.h"
#include "game/actors/BossHand.h"
#include "game/actors/CameraMove.h"
#include "game/actors/DoorSwitch.h"
#include "game/actors/FadeAway.h"
#include "game/actors/Ground.h"
#include "game/actors/HitFlash.h"
#include "game/actors/MoveSaw.h"
#include "game/actors/MuzzleFlash.h"
#include "game/actors/PlayerMove.h"
#include "game/actors/PosReset.h"
#include "game/actors/RandomAnim.h"
#include "game/actors/Rotater.h"
#include "game/flow/CameraFollow.h"
#include "game/flow/Controller.h"
#include "game/flow/FailUI.h"
#include "game/flow/FinishUI.h"
#include "game/flow/GameLevels.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameUI.h"
#include "game/flow/Huds.h"
#include "game/flow/LevelBadge.h"
#include "game/flow/LevelProgress.h"
#include "game/flow/PlayOnAwakeOnce.h"
#include "game/flow/SettingsUI.h"
#include "game/flow/SocialSdkBootstrap.h"
#include "game/flow/SquadCounter.h"

namespace {
// Must stay the same for all the calls below: a second run under a different value would look like
// another registrant taking the same names.
constexpr const char* kRegistrant = "game";
} // namespace

void RegisterGame() {
    // The type and its string are separate arguments that the compiler does not compare, so a
    // misspelt name still builds. A new component needs its header included above and a line of
    // its own here.
    ComponentRegistry::Register<BaseBoss>("BaseBoss", kRegistrant);
    ComponentRegistry::Register<BaseBullet>("BaseBullet", kRegistrant);
    ComponentRegistry::Register<BaseEnemy>("BaseEnemy", kRegistrant);
    ComponentRegistry::Register<BossEvent>("BossEvent", kRegistrant);
    ComponentRegistry::Register<BossHand>("BossHand", kRegistrant);
    ComponentRegistry::Register<CameraMove>("CameraMove", kRegistrant);
    ComponentRegistry::Register<DoorSwitch>("DoorSwitch", kRegistrant);
    ComponentRegistry::Register<FadeAway>("FadeAway", kRegistrant);
    ComponentRegistry::Register<Ground>("Ground", kRegistrant);
    ComponentRegistry::Register<HitFlash>("HitFlash", kRegistrant);
    ComponentRegistry::Register<MoveSaw>("MoveSaw", kRegistrant);
    ComponentRegistry::Register<MuzzleFlash>("MuzzleFlash", kRegistrant);
    ComponentRegistry::Register<PlayerMove>("PlayerMove", kRegistrant);
    ComponentRegistry::Register<PosReset>("PosReset", kRegistrant);
    ComponentRegistry::Register<RandomAnim>("RandomAnim", kRegistrant);
    ComponentRegistry::Register<Rotater>("Rotater", kRegistrant);
    // The components from game/flow start here; this group and the one from game/actors are each
    // in alphabetical order.
    ComponentRegistry::Register<CameraFollow>("CameraFollow", kRegistrant);
    ComponentRegistry::Register<Controller>("Controller", kRegistrant);
    ComponentRegistry::Register<FailUI>("FailUI", kRegistrant);
    ComponentRegistry::Register<FinishUI>("FinishUI", kRegistrant);
    ComponentRegistry::Register<GameManager>("GameManager", kRegistrant);
    ComponentRegistry::Register<GameUI>("GameUI", kRegistrant);
    ComponentRegistry::Register<Huds>("Huds", kRegistrant);
    ComponentRegistry::Register<LevelBadge>("LevelBadge", kRegistrant);
    ComponentRegistry::Register<LevelProgress>("LevelProgress", kRegistrant);
    ComponentRegistry::Register<PlayOnAwakeOnce>("PlayOnAwakeOnce", kRegistrant);
    ComponentRegistry::Register<SettingsUI>("SettingsUI", kRegistrant);
    ComponentRegistry::Register<SocialSdkBootstrap>("SocialSdkBootstrap", kRegistrant);
    ComponentRegistry::Register<SquadCounter>("SquadCounter", kRegistrant);

    GameLevels::Register(kRegistrant);

    // The template argument is the component whose method is bound. Renaming the method breaks the
    // build here, but the event's name is a plain string and has to be changed separately.
    AnimationEvents::Register<BaseBoss>(kRegistrant, "HandActive", &BaseBoss::HandActive);
    AnimationEvents::Register<BaseBoss>(kRegistrant, "HandInActive", &BaseBoss::HandInActive);
}
