/*
 * Keeps one process-wide list of operations that can be called by name, and runs them on an
 * object's components. Add stores each as a pair of type-erased functions, a test and a call; Send
 * uses the test to find the entry for each component.
 */
#include "engine/anim/AnimationEvents.h"

#include "engine/core/RegistrationError.h"
#include "engine/core/Scene.h"

#include <vector>

namespace {
struct Receiver {
    std::string Registrant;
    const std::type_info* Class = nullptr;
    std::string Function;
    std::function<bool(Component&)> Accepts;
    // Valid only on a component that Accepts has passed, because it casts without checking.
    std::function<void(Component&)> Call;
};
std::vector<Receiver>& Receivers() {
    // Built on first use, so a registration made during static initialisation already finds the
    // list.
    static std::vector<Receiver> receivers;
    return receivers;
}
} // namespace

void AnimationEvents::Add(std::string_view registrant, const std::type_info& receiver,
                          std::string_view function, std::function<bool(Component&)> accepts,
                          std::function<void(Component&)> call) {
    for (const Receiver& r : Receivers()) {
        // The same name on a different class is no clash, even when one class derives from the
        // other.
        if (*r.Class != receiver || r.Function != function) continue;
        if (r.Registrant == registrant) return; // the same registration again
        throw RegistrationError("animation event " + ReadableTypeName(receiver) + "." +
                                std::string(function) + " registered twice: by " + r.Registrant + " and by " +
                                std::string(registrant));
    }
    Receivers().push_back(
        {std::string(registrant), &receiver, std::string(function), std::move(accepts), std::move(call)});
}

int AnimationEvents::Send(SceneObject& object, std::string_view function) {
    int received = 0;
    // By index: a receiver may add components to its object.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component& c = *object.Components()[i];
        for (const Receiver& r : Receivers()) {
            if (r.Function != function || !r.Accepts(c)) continue;
            object.GetScene().Guard(c, "animation event", [&] { r.Call(c); });
            // Counts the component even if its call threw, so the caller does not take a failing
            // receiver for an absent one.
            ++received;
            // The entry registered first wins, not the one for the most derived class.
            break; // one call per component, however many of its bases registered the name
        }
    }
    return received;
}
