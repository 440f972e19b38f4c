#pragma once
// The graphics the canvases draw and take hits with, found by walking down from the outermost enabled
// canvases in hierarchy order: every enabled graphic on an active UI object whose nearest canvas is enabled,
// with the clip it lies in. Under a clip viewport, the children a line layout group placed wholly outside the
// clip are passed over with everything below them, so a long scrolled list costs the rows it shows; what of
// such a child spills out of its rectangle shows only while the child itself is in the clip.

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

#include <cstddef>
#include <typeinfo>
#include <vector>

class Canvas;
class Graphic;
class Node;
class UIClipping;
struct Rect;

class CanvasWalk : public SceneService {
public:
    // Canvases register while enabled
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    struct Found {
        Graphic* Source = nullptr;
        const Canvas* Owner = nullptr; // its nearest canvas
        const Rect* Clip = nullptr;    // the clip it draws and takes hits in (the resolved one); null: none
    };
    /// The graphics in hierarchy order (later draws on top). Call inside a UI read pass with `clipping`
    /// resolved; the list is the walk's own and holds until the next call.
    [[nodiscard]] const std::vector<Found>& Collect(const UIClipping& clipping);

private:
    enum KindFlags : unsigned { IsCanvas = 1, IsLayoutGroup = 2, IsGraphic = 4 };
    struct Kind {
        const std::type_info* Type;
        unsigned Flags;
    };
    /// What the walk looks for that a component is, asked once per class (a cast costs more than the walk).
    [[nodiscard]] unsigned kindOf(const Component& component);
    void visit(const Node& node, const Canvas* canvas, const Rect* clip, const UIClipping& clipping);

    std::vector<Handle<Canvas>> mCanvases;
    std::vector<Kind> mKinds;
    // Scratch kept between frames so steady frames allocate nothing
    std::vector<const Node*> mStarts;
    std::vector<Found> mFound;
};
