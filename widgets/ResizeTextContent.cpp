/*
 * On each Update, copies the text, requests its glyphs, then writes the preferred height to the
 * node, whose width stays as it is.
 */
#include "widgets/ResizeTextContent.h"

#include "engine/render/Font.h"
#include "engine/ui/Text.h"

void ResizeTextContent::Reflect(Fields& f) {
    f.Add("TxtFont", &ResizeTextContent::TxtFont);
}

void ResizeTextContent::Update() {
    const Text* text = GetSceneObject().GetComponent<Text>();
    UINode* node = GetSceneObject().GetUINode();
    if (!text || !node) return;
    TxtStr = text->GetText();
    if (TxtFont) TxtFont->RequestCharacters(TxtStr);
    node->SizeDelta.y = text->PreferredHeight();
}
