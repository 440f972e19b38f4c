#include "gallery/Registration.h"

#include "engine/core/Fields.h"
#include "gallery/ControlsPage.h"

namespace {
constexpr const char* kRegistrant = "kit/gallery";
} // namespace

void RegisterKitGallery() {
    ComponentRegistry::Register<ControlsPage>("ControlsPage", kRegistrant);
}
