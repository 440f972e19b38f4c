/*
 * Attaches the click handling to a button node: the outline look first when the node has an
 * outline child, then one click callback that plays the sound and passes the click on.
 */
#include "game/flow/WindowButton.h"

#include "engine/core/ContentError.h"
#include "engine/core/Node.h"
#include "game/actors/GameSounds.h"
#include "widgets/OutlineListener.h"

void WireWindowButton(const Component& window, const Handle<Node>& button, const char* field,
                      ClickListener::OnClickCallBack onClick) {
    Node* node = button.Get();
    if (!node) {
        ReportContentError(window, field, "is not set; the button does nothing");
        return;
    }
    // The look is the designer's choice: a button without an outline child presses flat.
    if (Node* outline = node->Find("Outline"))
        OutlineListener::AddCallBack(*node, nullptr, Handle<Node>(outline), Any());
    ClickListener::AddCallBack(
        *node,
        [onClick = std::move(onClick)](Handle<Node> trans, Any p) {
            // The sound comes before the handler, which may close the window the button is in.
            if (Node* clicked = trans.Get()) GameSounds::Current().Button(*clicked);
            if (onClick) onClick(trans, std::move(p));
        },
        Any());
}
