#pragma once
// The gallery's controls page: every pointer and control listener of the kit on a live element, each row's
// readout counting the callbacks it received; a slider that drives a progress bar and the width of a text
// box that grows with its text (a button adds words); a toggle; a drop-down whose choice shows in a label;
// a draggable element. Each field names the element of a row; its readout is the row's child "Readout".

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>

class Node;
class Text;

class ControlsPage : public Component {
public:
    Handle<Node> Outline; // OutlineListener
    Handle<Node> Guide;   // GuideClick on GuideTarget's ClickListener
    Handle<Node> GuideTarget;
    Handle<Node> Pointer;   // PointerDownListener and PointerUpListener
    Handle<Node> Drag;      // DragListener, moved by its drags
    Handle<Node> Slider;    // a Slider with a SliderListener
    Handle<Node> Bar;       // a ProccessBar, sent the slider's value at each release
    Handle<Node> Toggle;    // a Toggle with a ToggleListener
    Handle<Node> Timer;     // UpdateComponent
    Handle<Node> DropDown;  // DropDownListener
    Handle<Node> TextBox;   // a Text with ResizeTextContent, its width set by the slider
    Handle<Node> MoreBtn;   // adds words to the text box
    Handle<Node> Underline; // HorizontalSizeAdjust on the text box

    static constexpr const char* kOptions[] = {"Red", "Green", "Blue", "Gold"};

    void Start() override;
    void Update() override;

    static void Reflect(Fields& f);

private:
    void wireListeners();
    void wireControls();
    /// Writes the readout of the row whose element is `element`.
    static void show(const Handle<Node>& element, const std::string& text);

    int mOutlineClicks = 0;
    int mTargetCalls = 0, mGuideCalls = 0;
    std::string mGuideOrder;
    int mDowns = 0, mUps = 0;
    int mBegins = 0, mDrags = 0, mEnds = 0;
    int mBarEnds = 0;
    int mToggles = 0;
    int mTimerCalls = 0;
    int mWords = 0;
    Vec2 mShownSizes{-1, -1}; // the text box's height and the underline's width in the readout
};
