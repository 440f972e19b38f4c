#pragma once
// Operations that animation clip events may call by name, registered per component class by the
// registration function of the layer that owns the class:
//
//   AnimationEvents::Register<BaseBoss>("game", "HandActive", &BaseBoss::HandActive);

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

class AnimationEvents {
public:
    /// The same class, name and registrant again are harmless; the name registered for the same class by
    /// another registrant throws RegistrationError naming both.
    template <class T>
    static void Register(std::string_view registrant, std::string_view function, void (T::*method)()) {
        static_assert(std::is_base_of_v<Component, T>, "event receivers are components");
        Add(
            registrant, typeid(T), function, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
            [method](Component& c) { (static_cast<T&>(c).*method)(); });
    }

    /// Calls `function` on every component of `object` whose class (or a base of it) registered it, in
    /// component order; an exception is reported with the component and the next one is called.
    /// Returns how many components received it.
    static int Send(SceneObject& object, std::string_view function);

private:
    static void Add(std::string_view registrant, const std::type_info& receiver, std::string_view function,
                    std::function<bool(Component&)> accepts, std::function<void(Component&)> call);
};
