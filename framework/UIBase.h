#pragma once
// Base of every UI window. A window is a template at "Prefabs/UI/<name>" whose root object carries a UI
// node, a Canvas and a UIBase-derived component; UIManager opens, layers and closes it.

#include "engine/core/Any.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

class Canvas;

/// A window argument list: untyped values passed to the window unread. Null means no list (CloseAll).
using UIParams = std::vector<Any>;

class UIBase : public Component {
public:
    enum class UILayer { Bottom = 0, Midle = 1, Top = 2, Guide = 3 };

    UILayer Layer = UILayer::Midle;

    /// The sorting order of the canvas on this window's own object (0 without one).
    [[nodiscard]] int Depth() const;
    void SetDepth(int depth);

    /// Lets the window's own sorting order apply instead of the root canvas's.
    void Init();

    // Window operations, called by UIManager
    virtual void OnOpen(const UIParams* param) { (void)param; }
    virtual void OnClose(const UIParams* param) { (void)param; }
    virtual void OnRefresh() {}

    static void Reflect(Fields& f);

private:
    [[nodiscard]] Canvas* canvas() const;
};

GAME_ENUM_NAMES(UIBase::UILayer, {"Bottom", 0}, {"Midle", 1}, {"Top", 2}, {"Guide", 3})
