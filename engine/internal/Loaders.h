#pragma once
// The asset loaders of the engine's folders, each defined next to the decoder it registers and called by
// RegisterEngine, so one list says which asset types the engine reads.

#include <string_view>

void RegisterObjectTemplateLoader(std::string_view registrant);
void RegisterAnimationClipLoader(std::string_view registrant);
void RegisterAudioClipLoader(std::string_view registrant);
void RegisterMaterialLoader(std::string_view registrant);
void RegisterTexture2DLoader(std::string_view registrant);
void RegisterSpriteLoader(std::string_view registrant);
void RegisterSpriteSheetLoader(std::string_view registrant);
void RegisterFontLoader(std::string_view registrant);
void RegisterShaderLoader(std::string_view registrant);
/// The offline compilation --check gives every shader; after RegisterShaderLoader.
void RegisterShaderCheck();
void RegisterTextureLoader(std::string_view registrant);
void RegisterRenderTextureLoader(std::string_view registrant);
