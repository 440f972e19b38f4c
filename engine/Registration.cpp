/*
 * Fills the engine's registries in one pass, first the component classes by name, then the asset
 * loaders. It is a plain list of calls with no state of its own, so nothing here is registered
 * until RegisterEngine runs. If a call throws, the entries made before it stay, because nothing
 * here takes them back.
 */
#include "engine/Registration.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/internal/Loaders.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ClipViewport.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {
// Has to be the same text on every call: a repeated registration can be told from a clash only by
// its registrant, as AnimationEvents::Add does when it compares the two strings.
constexpr const char* kRegistrant = "engine";
} // namespace

void RegisterEngine() {
    // The name is written out apart from the template argument, so renaming the C++ class leaves
    // the registered name as it was. A new engine component needs its own line in this list.
    ComponentRegistry::Register<Animator>("Animator", kRegistrant);
    ComponentRegistry::Register<AudioSource>("AudioSource", kRegistrant);
    ComponentRegistry::Register<SphereCollider>("SphereCollider", kRegistrant);
    ComponentRegistry::Register<BoxCollider>("BoxCollider", kRegistrant);
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider", kRegistrant);
    ComponentRegistry::Register<MeshCollider>("MeshCollider", kRegistrant);
    ComponentRegistry::Register<Rigidbody>("Rigidbody", kRegistrant);
    ComponentRegistry::Register<BlobShadow>("BlobShadow", kRegistrant);
    ComponentRegistry::Register<Camera>("Camera", kRegistrant);
    ComponentRegistry::Register<MeshFilter>("MeshFilter", kRegistrant);
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer", kRegistrant);
    ComponentRegistry::Register<ParticleEmitter>("ParticleEmitter", kRegistrant);
    ComponentRegistry::Register<Button>("Button", kRegistrant);
    ComponentRegistry::Register<Canvas>("Canvas", kRegistrant);
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler", kRegistrant);
    ComponentRegistry::Register<Image>("Image", kRegistrant);
    ComponentRegistry::Register<RawImage>("RawImage", kRegistrant);
    ComponentRegistry::Register<Text>("Text", kRegistrant);
    ComponentRegistry::Register<Slider>("Slider", kRegistrant);
    ComponentRegistry::Register<Toggle>("Toggle", kRegistrant);
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup", kRegistrant);
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup", kRegistrant);
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup", kRegistrant);
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup", kRegistrant);
    ComponentRegistry::Register<ClipViewport>("ClipViewport", kRegistrant);
    ComponentRegistry::Register<ScrollView>("ScrollView", kRegistrant);

    // Each function lives beside its loader; RegisterAnimationClipLoader, for example, gives
    // ResourceStore the clip type, the extension ".anim" and the parsing function. Calling them by
    // name also makes the linker keep each loader's object file, which it could drop from a static
    // library if nothing referred to it.
    RegisterObjectTemplateLoader(kRegistrant);
    RegisterAnimationClipLoader(kRegistrant);
    RegisterAudioClipLoader(kRegistrant);
    RegisterMaterialLoader(kRegistrant);
    RegisterTexture2DLoader(kRegistrant);
    RegisterSpriteLoader(kRegistrant);
    RegisterSpriteSheetLoader(kRegistrant);
    RegisterFontLoader(kRegistrant);
    RegisterShaderLoader(kRegistrant);
    RegisterShaderCheck();
    RegisterTextureLoader(kRegistrant);
    RegisterRenderTextureLoader(kRegistrant);
}
