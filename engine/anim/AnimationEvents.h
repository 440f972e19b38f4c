#pragma once
// Operations that animation clip events may call by name, registered per component class:
//
//   GAME_ANIMATION_EVENT(BaseBoss, HandActive);   // in the .cpp, next to GAME_REGISTER_COMPONENT

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <string_view>

class AnimationEvents {
public:
    template <class T> static bool Register(const char* function, void (T::*method)()) {
        static_assert(std::is_base_of_v<Component, T>, "event receivers are components");
        return Add(
            function, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
            [method](Component& c) { (static_cast<T&>(c).*method)(); });
    }

    /// Calls `function` on every component of `object` whose class (or a base of it) registered it, in
    /// component order; an exception is reported with the component and the next one is called.
    /// Returns how many components received it.
    static int Send(SceneObject& object, std::string_view function);

private:
    static bool Add(std::string function, std::function<bool(Component&)> accepts,
                    std::function<void(Component&)> call);
};

#define GAME_ANIMATION_EVENT(T, Method)                                                                      \
    [[maybe_unused]] static const bool kAnimationEvent_##T##_##Method =                                      \
        ::AnimationEvents::Register<T>(#Method, &T::Method)
