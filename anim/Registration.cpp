#include "anim/Registration.h"

#include "engine/core/Fields.h"

namespace {
[[maybe_unused]] constexpr const char* kRegistrant = "kit/anim";
} // namespace

void RegisterKitAnim() {
}
