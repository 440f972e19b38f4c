#pragma once
// How the game's windows wire their buttons each time they open: a click plays the button sound and calls
// the handler through the button's ClickListener; a child "Outline" gives the button the pressed look of an
// OutlineListener (attached without a callback, so the click still goes once, through the ClickListener).

#include "engine/core/Component.h"
#include "widgets/ClickListener.h"

/// Reports a button that is not set against `field` and does nothing then.
void WireWindowButton(const Component& window, const Handle<Node>& button, const char* field,
                      ClickListener::OnClickCallBack onClick);

/// The same with a handler of the window, which is skipped once the window is gone.
template <class W>
void WireWindowButton(W& window, const Handle<Node>& button, const char* field,
                      void (W::*handler)(Handle<Node>, Any)) {
    WireWindowButton(window, button, field, [self = Handle<W>(&window), handler](Handle<Node> trans, Any p) {
        if (W* w = self.Get()) (w->*handler)(trans, std::move(p));
    });
}
