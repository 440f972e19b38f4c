#pragma once
// Keeps its text element's height equal to the height the text needs at the element's width, every frame;
// the glyphs of the text are prepared in TxtFont first.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <memory>
#include <string>

class Font;

class ResizeTextContent : public Component {
public:
    std::shared_ptr<Font> TxtFont; // whose glyphs are prepared; optional
    std::string TxtStr;            // the text last seen

    void Update() override;

    static void Reflect(Fields& f);
};
