#pragma once
// What a layer's registration function throws when a component name, a loader or an animation event is
// taken twice: the message names both registrants, so a start-up failure says which layers clash.

#include <stdexcept>
#include <string>
#include <typeinfo>

class RegistrationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// The readable name of a C++ type ("BaseBoss"), for messages.
[[nodiscard]] std::string ReadableTypeName(const std::type_info& type);
