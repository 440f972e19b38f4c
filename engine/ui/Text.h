#pragma once
// A UI text: a string drawn in a named font inside the node's rectangle, wrapped at its width.

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

#include <string>

class Text : public Graphic {
public:
    using TextAnchor = ::TextAnchor;

    std::string Font = "DejaVuSans-Bold"; // assets/Fonts/<Font>.ttf
    int FontSize = 14;                    // UI units per em
    float LineSpacing = 1.0f;
    TextAnchor Alignment = TextAnchor::UpperLeft;

    [[nodiscard]] const std::string& GetText() const noexcept { return mText; }
    void SetText(std::string text) { mText = std::move(text); }

    /// Pixels per em it is drawn at: FontSize in the UI units where the text is.
    [[nodiscard]] int PixelSize() const;
    /// Height in UI units of the text wrapped at the node's width, measured with the font it is drawn in;
    /// layout code sizes nodes to fit with it. Without any font it is estimated (an average glyph is 0.55 em,
    /// a line 1.2 em times LineSpacing).
    [[nodiscard]] float PreferredHeight() const;
    /// Width in UI units of the longest line, unwrapped; measured like PreferredHeight.
    [[nodiscard]] float PreferredWidth() const;

    static void Reflect(Fields& f);

private:
    std::string mText;
};
