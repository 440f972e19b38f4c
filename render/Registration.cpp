/*
 * Binds each component type of the kit to a name in the component registry, all under one
 * registrant.
 */
#include "render/Registration.h"

#include "engine/core/Fields.h"
#include "render/AutoNewRenderTexture.h"
#include "render/CameraEffect.h"
#include "render/MatInit.h"
#include "render/RenderSorting.h"
#include "render/ShaderPack.h"
#include "render/ShaderRevert.h"
#include "render/ShaderSet.h"
#include "render/SortingOrder.h"
#include "render/TexturePack.h"

namespace {
// The registry tells a repeated registration from a clash by the registrant, so all the calls
// below share this one string.
constexpr const char* kRegistrant = "kit/render";
} // namespace

void RegisterKitRender() {
    // The quoted name is separate from the C++ type: renaming a class leaves its registered name
    // as it was until the string changes too.
    ComponentRegistry::Register<AutoNewRenderTexture>("AutoNewRenderTexture", kRegistrant);
    ComponentRegistry::Register<CameraEffect>("CameraEffect", kRegistrant);
    ComponentRegistry::Register<MatInit>("MatInit", kRegistrant);
    ComponentRegistry::Register<RenderSorting>("RenderSorting", kRegistrant);
    ComponentRegistry::Register<ShaderPack>("ShaderPack", kRegistrant);
    ComponentRegistry::Register<ShaderRevert>("ShaderRevert", kRegistrant);
    ComponentRegistry::Register<ShaderSet>("ShaderSet", kRegistrant);
    ComponentRegistry::Register<SortingOrder>("SortingOrder", kRegistrant);
    ComponentRegistry::Register<TexturePack>("TexturePack", kRegistrant);
}
