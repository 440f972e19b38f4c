#include "engine/anim/AnimationEvents.h"

#include "engine/core/Scene.h"

#include <vector>

namespace {
struct Receiver {
    std::string Function;
    std::function<bool(Component&)> Accepts;
    std::function<void(Component&)> Call;
};
std::vector<Receiver>& Receivers() {
    static std::vector<Receiver> receivers;
    return receivers;
}
} // namespace

bool AnimationEvents::Add(std::string function, std::function<bool(Component&)> accepts,
                          std::function<void(Component&)> call) {
    Receivers().push_back({std::move(function), std::move(accepts), std::move(call)});
    return true;
}

int AnimationEvents::Send(SceneObject& object, std::string_view function) {
    int received = 0;
    // By index: a receiver may add components to its object.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component& c = *object.Components()[i];
        for (const Receiver& r : Receivers()) {
            if (r.Function != function || !r.Accepts(c)) continue;
            object.GetScene().Guard(c, "animation event", [&] { r.Call(c); });
            ++received;
            break; // one call per component, however many of its bases registered the name
        }
    }
    return received;
}
