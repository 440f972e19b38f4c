/*
 * Enters the component classes of this folder in ComponentRegistry, each under a string name and
 * all with the same registrant. Nothing is picked up by itself: a new component needs its own line
 * in RegisterKitAnim.
 */
#include "anim/Registration.h"

#include "anim/AutoFlyItem.h"
#include "anim/AutoFlyTo.h"
#include "anim/AutoHide.h"
#include "anim/BaseAnim.h"
#include "anim/BlinOutArea.h"
#include "anim/ColorAnim.h"
#include "anim/EulerAnim.h"
#include "anim/Frame.h"
#include "anim/FrameAnim.h"
#include "anim/PositionAnim.h"
#include "anim/ScaleAnim0.h"
#include "engine/core/Fields.h"

namespace {
constexpr const char* kRegistrant = "kit/anim";
} // namespace

void RegisterKitAnim() {
    // The names are plain strings, separate from the types, so renaming a class does not change
    // its registered name. AxisAnim has no entry; it serves here only as a base class.
    ComponentRegistry::Register<BaseAnim>("BaseAnim", kRegistrant);
    ComponentRegistry::Register<ColorAnim>("ColorAnim", kRegistrant);
    ComponentRegistry::Register<EulerAnim>("EulerAnim", kRegistrant);
    ComponentRegistry::Register<PositionAnim>("PositionAnim", kRegistrant);
    ComponentRegistry::Register<ScaleAnim0>("ScaleAnim0", kRegistrant);
    ComponentRegistry::Register<FrameAnim>("FrameAnim", kRegistrant);
    ComponentRegistry::Register<Frame>("Frame", kRegistrant);
    ComponentRegistry::Register<AutoHide>("AutoHide", kRegistrant);
    ComponentRegistry::Register<BlinOutArea>("BlinOutArea", kRegistrant);
    ComponentRegistry::Register<AutoFlyItem>("AutoFlyItem", kRegistrant);
    ComponentRegistry::Register<AutoFlyTo>("AutoFlyTo", kRegistrant);
}
