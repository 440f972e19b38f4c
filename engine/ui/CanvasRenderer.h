#pragma once
// Draws the UI canvas over the screen after the cameras: every enabled graphic inside an enabled canvas,
// by its canvas's sorting order, then in hierarchy order (later on top), as the event system hit-tests them.
//
// Every element is an instance of one unit quad, so consecutive elements that share material and texture
// (images of one sprite sheet, the glyphs of texts in one font) become one instanced draw whatever their
// colours. Elements that do not overlap may change places to join such a run: an element goes one layer
// above every earlier one it overlaps that draws differently, and layers draw in turn, each grouped by
// material and texture, so what overlaps still draws in order. UI shaders find the instance's texture
// rectangle (u0, v0, u1, v1) in the third column of i_Model, which a flat quad leaves unused.
//
// An element inside a clip viewport draws through the viewport's clip as the backend's scissor; one whose
// rectangle lies wholly outside its clip is dropped before anything of it is built (a text by its node's
// rectangle: glyphs that spill out of a dropped text's rectangle are not drawn). Elements of different clips
// never share a draw.

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/RenderView.h"
#include "engine/render/ScreenOverlay.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Graphic;
class Material;
class Mesh;
class RenderBackend;
class Texture;
class Text;

class CanvasRenderer : public SceneService, public ScreenOverlay {
public:
    explicit CanvasRenderer(Scene& scene);
    ~CanvasRenderer() override;
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    /// The fallback for texts whose font cannot be had, and the default of new texts.
    static constexpr std::string_view kDefaultFont = "DejaVuSans-Bold";

    /// Draws the canvas over the backend's screen; the scene's SceneRenderer calls it every frame. Nothing
    /// happens on the null backend.
    void DrawOverlay(RenderBackend& backend) override;

    /// The font of that name ("Fonts/<name>"), loaded once; a missing one is reported once and gives the
    /// default font (null only when that is missing too).
    [[nodiscard]] std::shared_ptr<Font> FindFont(const std::string& name);
    /// A text's height in pixels when wrapped at its node's width with its font.
    [[nodiscard]] float PreferredHeight(const Text& text);

    /// Quads (images, glyphs) drawn by the latest Draw; clipped-away elements are not among them.
    [[nodiscard]] std::size_t DrawnQuads() const noexcept { return mOrdered.size(); }

private:
    struct Element {
        Graphic* Source = nullptr;
        Rect Screen;                // the graphic's rectangle
        const Rect* Clip = nullptr; // the clip it draws in (UIClipping's, valid during a draw); null: none
        int Order = 0;
        std::size_t Index = 0; // in hierarchy order
        // Once drawn:
        std::size_t ItemBegin = 0; // into mItems
        std::size_t ItemEnd = 0;
        Rect Bounds;
        const Material* Surface = nullptr;
        std::size_t Group = 0; // the first element drawn with the same surface
        int Layer = 0;
    };
    struct Batch {
        std::shared_ptr<Material> Source;
        const Texture* Tex = nullptr;
        std::shared_ptr<Texture> Held;
        std::shared_ptr<Material> Made; // Source with Tex as "_MainTex", refreshed every frame it is used
        std::uint64_t Frame = 0;
    };

    void collect();
    void layer();
    void appendGraphic(Graphic& graphic, Rect rect);
    void appendQuad(const Rect& rect, Vec2 uvMin, Vec2 uvMax, const Rgba& color, const Material& material);
    const Material& surface(const std::shared_ptr<Material>& material,
                            const std::shared_ptr<Texture>& texture);
    TextSettings settingsOf(const Text& text) const;

    Scene& mScene;
    std::shared_ptr<Mesh> mQuad;
    std::map<std::string, std::shared_ptr<Font>, std::less<>> mFonts;
    std::vector<Batch> mBatches;
    std::uint64_t mFrame = 0;

    // Scratch kept between frames so steady frames allocate nothing.
    std::vector<Element> mElements;
    std::vector<Element*> mDrawn;
    std::vector<DrawItem> mItems;           // in hierarchy order
    std::vector<DrawItem> mOrdered;         // in layers
    std::vector<const Rect*> mOrderedClips; // the clip of each of mOrdered
    std::vector<GlyphQuad> mGlyphs;
};
