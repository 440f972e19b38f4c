#include "widgets/Registration.h"

#include "engine/core/Fields.h"
#include "widgets/ClickListener.h"

namespace {
constexpr const char* kRegistrant = "kit/widgets";
} // namespace

void RegisterKitWidgets() {
    ComponentRegistry::Register<ClickListener>("ClickListener", kRegistrant);
}
