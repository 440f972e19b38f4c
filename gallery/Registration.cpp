/*
 * Enters the gallery's components in the registry by name, all under one registrant, so that a
 * repeated call comes from the same owner and not from a rival for the names.
 */
#include "gallery/Registration.h"

#include "engine/core/Fields.h"
#include "gallery/AnimPage.h"
#include "gallery/ControlsPage.h"
#include "gallery/Gallery.h"
#include "gallery/LevelPicker.h"
#include "gallery/ListsPage.h"

namespace {
constexpr const char* kRegistrant = "kit/gallery";
} // namespace

void RegisterKitGallery() {
    ComponentRegistry::Register<ControlsPage>("ControlsPage", kRegistrant);
    ComponentRegistry::Register<AnimPage>("AnimPage", kRegistrant);
    ComponentRegistry::Register<Gallery>("Gallery", kRegistrant);
    ComponentRegistry::Register<LevelPicker>("LevelPicker", kRegistrant);
    ComponentRegistry::Register<ListsPage>("ListsPage", kRegistrant);
}
