/*
 * Names a component's type and hands its enable changes and routines to the scene that runs them.
 */
#include "engine/core/Component.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

Component::~Component() = default;

std::string Component::TypeName() const {
    if (mType) return mType->Name();
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(*this).name());
}

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    // In these cases only the flag changes, and no lifecycle call is made here.
    if (!mOwner || !mOwner->ActiveInHierarchy() || mOwner->mDeferred) return;
    Scene& scene = mOwner->GetScene();
    if (enabled) {
        // Creation goes first because OnEnable must come after OnCreate.
        scene.CreateComponent(*this);
        scene.EnableComponent(*this);
    } else {
        scene.DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetScene().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetScene().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    GetScene().StopRoutines(*this);
}
