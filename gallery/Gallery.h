#pragma once
// The kit gallery: one page per kit subsystem, one shown at a time, with buttons to the previous and next
// page and the page's name in a title. A page is any scene object in Pages; its name is its title.
// Adding a page: a template under Prefabs/Gallery/ nested in Scenes/Gallery and appended to Pages.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

#include <vector>

class Gallery : public Component {
public:
    std::vector<Handle<SceneObject>> Pages;
    Handle<Node> PrevBtn;
    Handle<Node> NextBtn;
    Handle<Node> Title; // a node with a Text

    /// Shows page `index` (wrapping around both ends) and hides the others.
    void Show(int index);
    [[nodiscard]] int Current() const noexcept { return mCurrent; }

    void Start() override;

    static void Reflect(Fields& f);

private:
    int mCurrent = -1;
};
