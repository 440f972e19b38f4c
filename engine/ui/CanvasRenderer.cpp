/*
 * Each frame DrawOverlay runs three steps over shared scratch vectors: collect fills mElements
 * with the visible graphics in sorting order, appendGraphic turns each into quads in mItems, and
 * layer copies those quads into mOrdered so that equal surfaces lie side by side. Elements refer
 * to their quads by index range and mDrawn points into mElements, so mElements must not change
 * size once layer has begun. Draw items hold raw pointers to materials owned by mBatches; the
 * frame counter tells which of those are in use, and stale ones go only after every graphic has
 * been appended.
 */
#include "engine/ui/CanvasRenderer.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIClipping.h"

#include <algorithm>
#include <cmath>

namespace {

Rgba operator*(const Rgba& a, const Rgba& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// The pixels whose centres lie in `clip`, on a `width` x `height` target: those a quad over `clip` covers.
PixelRect scissorOf(const Rect& clip, int width, int height) {
    // Rounds a clip edge to the nearest pixel boundary and keeps it on the target. A clip from
    // 10.4 to 30.6 gives edges 10 and 31, so 21 pixels, those with centres 10.5 to 30.5.
    const auto edge = [](float v, int most) {
        // Clamped before the cast: a clip viewport from content may lie far outside any int.
        const float rounded = std::floor(v + 0.5f);
        return rounded > 0 ? static_cast<int>(std::min(rounded, static_cast<float>(most))) : 0;
    };
    const int left = edge(clip.x, width);
    const int bottom = edge(clip.y, height);
    // Sizes are differences of rounded edges, not rounded sizes, so two clips that share an edge
    // neither overlap nor leave a gap. A clip wholly off the target has both edges clamped alike
    // and gets size zero.
    return {left, bottom, edge(clip.x + clip.width, width) - left,
            edge(clip.y + clip.height, height) - bottom};
}

} // namespace

CanvasRenderer::CanvasRenderer(Scene& scene) : mScene(scene) {
    mQuad = std::make_shared<Mesh>();
    mQuad->Name = "UI quad";
    // Corners run from (0,0) to (1,1) with texture coordinates equal to positions, so an
    // instance's matrix alone can place and size the quad.
    mQuad->SetGeometry({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                       {0, 1, 2, 0, 2, 3});
    scene.Service<SceneRenderer>().AddOverlay(*this);
}

CanvasRenderer::~CanvasRenderer() {
    // The scene's renderer may be absent by now, hence the lookup that can give null. While it
    // exists it must drop its reference to this overlay.
    if (auto* renderer = mScene.FindService<SceneRenderer>()) renderer->RemoveOverlay(*this);
}

// ---- fonts ----

std::shared_ptr<Font> CanvasRenderer::FindFont(const std::string& name) {
    // A stored null counts as found too, so a font that failed is neither loaded nor logged again.
    if (auto it = mFonts.find(name); it != mFonts.end()) return it->second;
    LoadResult<Font> loaded = mScene.Service<ResourceStore>().TryLoad<Font>("Fonts/" + name);
    std::shared_ptr<Font> font = loaded.Asset;
    if (!font) {
        const bool isDefault = name == kDefaultFont;
        Log::Error("font \"" + name + "\": " + ToString(loaded.Problems) +
                   (isDefault ? "; texts are not drawn" : "; texts use " + std::string(kDefaultFont)));
        // Goes one level deep at most, since the default name never asks for a fallback. The
        // result is stored under the missing name as well, so both names share one font and one
        // atlas.
        if (!isDefault) font = FindFont(std::string(kDefaultFont));
    }
    mFonts.emplace(name, font);
    return font;
}

TextSettings CanvasRenderer::settingsOf(const Text& text) const {
    TextSettings s;
    s.PixelSize = text.PixelSize();
    // A text in a scaled panel grows and shrinks with it.
    if (const UINode* node = text.GetUINode()) {
        // Size 20 at a vertical scale of 1.5 becomes 30. A scale of zero or less gives size 0,
        // which appendGraphic takes as nothing to draw.
        const float scaled = static_cast<float>(s.PixelSize) * node->ScreenScale().y;
        s.PixelSize = scaled > 0 ? static_cast<int>(std::lround(scaled)) : 0;
    }
    s.LineSpacing = text.LineSpacing;
    s.Alignment = AnchorFraction(text.Alignment);
    return s;
}

float CanvasRenderer::PreferredHeight(const Text& text) {
    return text.PreferredHeight();
}

// ---- drawing ----

void CanvasRenderer::collect() {
    const Scene::UIReadPass reading(mScene);
    UIClipping& clipping = mScene.Service<UIClipping>();
    clipping.Resolve();
    mElements.clear();
    for (const CanvasWalk::Found& found : mScene.Service<CanvasWalk>().Collect(clipping)) {
        Element e;
        e.Source = found.Source;
        e.Clip = found.Clip;
        e.Screen = found.Source->GetUINode()->ScreenRect();
        if (e.Clip && UIClipping::Outside(e.Screen, *e.Clip)) continue;
        e.Order = found.Owner->SortingOrder();
        // Counts only the kept elements but still rises in walk order. Being unique, it leaves no
        // ties, so the unstable sort below has one possible result.
        e.Index = mElements.size();
        mElements.push_back(e);
    }
    // The walk gave hierarchy order: keep it within each sorting order (std::sort: stable_sort allocates).
    std::sort(mElements.begin(), mElements.end(), [](const Element& a, const Element& b) {
        return a.Order != b.Order ? a.Order < b.Order : a.Index < b.Index;
    });
}

const Material& CanvasRenderer::surface(const std::shared_ptr<Material>& material,
                                        const std::shared_ptr<Texture>& texture) {
    // Textures are matched by address; the batch's Held pointer keeps its texture alive, so that
    // address cannot come to mean another texture while the batch exists.
    auto it = std::find_if(mBatches.begin(), mBatches.end(),
                           [&](const Batch& b) { return b.Source == material && b.Tex == texture.get(); });
    if (it == mBatches.end()) {
        // Frame 0 is older than any drawn frame, so a new batch always takes the refresh below.
        // Growing the vector moves batches but not the materials they point to, so references
        // returned earlier stay valid.
        mBatches.push_back({material, texture.get(), texture, std::make_shared<Material>(*material), 0});
        it = mBatches.end() - 1;
    }
    // Refreshed once per frame, on first use. Later graphics with the same pair get the same
    // material address, which is what layer compares to find elements that can share a draw.
    if (it->Frame != mFrame) {
        // The graphic's material may have changed since the last frame: start again from it.
        *it->Made = *material;
        // Without a texture, the copy keeps whatever "_MainTex" the source material has.
        if (texture) it->Made->SetTexture("_MainTex", texture);
        it->Frame = mFrame;
    }
    return *it->Made;
}

void CanvasRenderer::appendQuad(const Rect& rect, Vec2 uvMin, Vec2 uvMax, const Rgba& color,
                                const Material& material) {
    glm::mat4 model(1.0f);
    // For a rectangle at (100, 50) of size 40 x 20, the quad's corner (1,1) lands on (140, 70).
    // The texture coordinates in the third column do not disturb this, because every corner has z
    // = 0.
    model[0] = {rect.width, 0, 0, 0};
    model[1] = {0, rect.height, 0, 0};
    model[2] = {uvMin.x, uvMin.y, uvMax.x, uvMax.y};
    model[3] = {rect.x, rect.y, 0, 1};
    mItems.push_back({mQuad.get(), &material, model, color});
}

void CanvasRenderer::appendGraphic(Graphic& graphic, Rect rect) {
    const std::shared_ptr<Material> material = graphic.GetMaterial();
    // Returning without a quad leaves the element's item range empty, and layer then skips it.
    if (!material || !material->GetShader()) return;
    const Rgba color = graphic.Color * material->GetColor("_Color");
    if (color.a <= 0) return;

    if (auto* text = dynamic_cast<Text*>(&graphic)) {
        const std::shared_ptr<Font> font = FindFont(text->Font);
        const TextSettings settings = settingsOf(*text);
        if (!font || text->GetText().empty() || settings.PixelSize <= 0) return;
        mGlyphs.clear();
        font->Layout(text->GetText(), settings, rect, mGlyphs);
        // The atlas after layout holds every glyph of this text, at the places the quads name.
        const std::shared_ptr<Texture2D>& atlas = font->Atlas();
        const Material& surf = surface(material, atlas);
        // Glyph places in the atlas are in texels: x = 64 in an atlas 256 wide becomes u = 0.25.
        const Vec2 texel(1.0f / static_cast<float>(atlas->Width()),
                         1.0f / static_cast<float>(atlas->Height()));
        for (const GlyphQuad& q : mGlyphs)
            appendQuad(q.Screen, {q.Atlas.x * texel.x, q.Atlas.y * texel.y},
                       {(q.Atlas.x + q.Atlas.width) * texel.x, (q.Atlas.y + q.Atlas.height) * texel.y}, color,
                       surf);
        return;
    }
    // Texts have returned by now, so a text is laid out even in a rectangle of no size; only
    // images need a positive one.
    if (rect.width <= 0 || rect.height <= 0) return;

    if (auto* image = dynamic_cast<Image*>(&graphic)) {
        const std::shared_ptr<const Sprite>& sprite = image->GetSprite();
        Vec2 uvMin = sprite ? sprite->UvMin() : Vec2::Zero();
        Vec2 uvMax = sprite ? sprite->UvMax() : Vec2::One();
        // Rectangle and texture range are cut by the same fraction, so the picture is cropped, not
        // squeezed. With width 200, u from 0.5 to 0.7 and fill 0.25, the quad is 50 wide and u
        // ends at 0.55. The left or bottom edge stays in place.
        if (image->Type == Image::ImageType::Filled) {
            const float fill = image->FillAmount();
            if (fill <= 0) return;
            if (image->Fill == Image::FillMethod::Horizontal) {
                rect.width *= fill;
                uvMax.x = uvMin.x + (uvMax.x - uvMin.x) * fill;
            } else {
                rect.height *= fill;
                uvMax.y = uvMin.y + (uvMax.y - uvMin.y) * fill;
            }
        }
        std::shared_ptr<Texture> texture;
        if (sprite) texture = sprite->Texture;
        appendQuad(rect, uvMin, uvMax, color, surface(material, texture));
        return;
    }
    if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
        appendQuad(rect, Vec2::Zero(), Vec2::One(), color, surface(material, raw->GetTexture()));
        return;
    }
}

void CanvasRenderer::layer() {
    mDrawn.clear();
    for (Element& e : mElements) {
        if (e.ItemEnd == e.ItemBegin) continue;
        // Bounds come from the quads, since glyphs may spill out of the node's rectangle. The
        // extents start inside out so that the first quad sets all four.
        float left = 1e30f, bottom = 1e30f, right = -1e30f, top = -1e30f;
        for (std::size_t i = e.ItemBegin; i < e.ItemEnd; ++i) {
            const glm::mat4& m = mItems[i].Model;
            left = std::min(left, m[3].x);
            bottom = std::min(bottom, m[3].y);
            right = std::max(right, m[3].x + m[0].x);
            top = std::max(top, m[3].y + m[1].y);
        }
        e.Bounds = {left, bottom, right - left, top - bottom};
        // All quads of one element are appended with one surface, so the first speaks for the
        // rest.
        e.Surface = mItems[e.ItemBegin].Surface;
        // Starts as the element's own position, which no earlier element has, and drops to the
        // lowest group among earlier elements drawn alike.
        e.Group = mDrawn.size();
        e.Layer = 0;
        for (const Element* earlier : mDrawn) {
            const Rect& a = earlier->Bounds;
            const Rect& b = e.Bounds;
            // One draw has one scissor: another clip draws differently.
            const bool alike = earlier->Surface == e.Surface && earlier->Clip == e.Clip;
            if (alike) e.Group = std::min(e.Group, earlier->Group);
            const bool overlap =
                a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
            // Say image A lies under text B, and image C of A's surface lies apart from both. A
            // and C get layer 0 and B layer 1, so A and C draw together before B. Rectangles that
            // merely touch do not overlap.
            if (overlap) e.Layer = std::max(e.Layer, earlier->Layer + (alike ? 0 : 1));
        }
        mDrawn.push_back(&e);
    }
    // Elements of one layer and surface keep their hierarchy order (std::sort: stable_sort allocates).
    std::sort(mDrawn.begin(), mDrawn.end(), [](const Element* a, const Element* b) {
        if (a->Layer != b->Layer) return a->Layer < b->Layer;
        // Both point into mElements, which is already in drawing order, so the lower address is
        // the element to draw first.
        return a->Group != b->Group ? a->Group < b->Group : a < b;
    });
    mOrdered.clear();
    mOrderedClips.clear();
    for (const Element* e : mDrawn) {
        mOrdered.insert(mOrdered.end(), mItems.begin() + static_cast<std::ptrdiff_t>(e->ItemBegin),
                        mItems.begin() + static_cast<std::ptrdiff_t>(e->ItemEnd));
        // One clip entry per quad, so that an index into mOrdered also finds its clip.
        mOrderedClips.insert(mOrderedClips.end(), e->ItemEnd - e->ItemBegin, e->Clip);
    }
}

void CanvasRenderer::DrawOverlay(RenderBackend& backend) {
    // Simulation runs draw nothing: spare them the layout and the UI's assets.
    if (dynamic_cast<const NullRenderBackend*>(&backend)) return;
    // Must rise before any graphic is appended, or surface would take last frame's materials as
    // fresh.
    ++mFrame;
    collect();
    mItems.clear();
    for (Element& e : mElements) {
        e.ItemBegin = mItems.size();
        mScene.Guard(*e.Source, "canvas drawing", [&] { appendGraphic(*e.Source, e.Screen); });
        // Read outside the guarded call, so quads appended before a failure still belong to this
        // element and not to the next.
        e.ItemEnd = mItems.size();
    }
    // Materials named by this frame's items carry the current frame number and survive; the others
    // release their textures here.
    std::erase_if(mBatches, [this](const Batch& b) { return b.Frame != mFrame; });
    layer();
    if (mOrdered.empty()) return;

    RenderView view;
    const auto width = static_cast<float>(backend.ScreenWidth());
    const auto height = static_cast<float>(backend.ScreenHeight());
    view.Projection = RenderView::Orthographic(0, width, 0, height, -1, 1);
    view.Near = -1;
    view.Far = 1;
    view.Clear = ClearMode::DepthOnly; // the world's depth must not hide the UI
    view.Time = mScene.GetClock().GameTime();
    // The backend keeps the order of transparent items at one depth and batches neighbours; it regroups
    // opaque ones, so each opaque element goes alone to keep the drawing order. A run keeps to one clip.
    std::size_t start = 0;
    // Transparent T1 and T2, opaque O, then transparent T3, all under one clip, give three draws:
    // T1 with T2, O, T3.
    while (start < mOrdered.size()) {
        std::size_t end = start + 1;
        const Rect* clip = mOrderedClips[start];
        if (mOrdered[start].Surface->GetShader()->IsTransparent())
            while (end < mOrdered.size() && mOrdered[end].Surface->GetShader()->IsTransparent() &&
                   mOrderedClips[end] == clip)
                ++end;
        // The view is reused between runs, so the previous run's scissor would otherwise carry
        // over to an unclipped one.
        view.Scissor.reset();
        if (clip) view.Scissor = scissorOf(*clip, backend.ScreenWidth(), backend.ScreenHeight());
        backend.Draw(view, std::span<const DrawItem>(mOrdered.data() + start, end - start));
        view.Clear = ClearMode::None;
        start = end;
    }
}
