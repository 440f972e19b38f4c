/*
 * Registers the framework's components by name.
 */
#include "framework/Registration.h"

#include "engine/core/Fields.h"
#include "framework/ButtonSound.h"
#include "framework/CoroutineHost.h"
#include "framework/DontDestroy.h"
#include "framework/UIBase.h"

namespace {
// The same registrant on each call, so that a repeated registration is not taken for a clash with
// another layer's name.
constexpr const char* kRegistrant = "framework";
} // namespace

void RegisterFramework() {
    ComponentRegistry::Register<ButtonSound>("ButtonSound", kRegistrant);
    ComponentRegistry::Register<CoroutineHost>("CoroutineHost", kRegistrant);
    ComponentRegistry::Register<DontDestroy>("DontDestroy", kRegistrant);
    ComponentRegistry::Register<UIBase>("UIBase", kRegistrant);
}
