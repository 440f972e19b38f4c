/*
 * Attaches callbacks to the demo elements and reports what they receive in text beside each one.
 * Start checks every element handle first, and only then lets wireListeners and wireControls run,
 * because both dereference those handles without a check of their own. Counts live on the page, so
 * callbacks reach it through a handle and send their text out through show, which finds the right
 * readout by climbing from the element. The text box and underline sizes change without a callback
 * here, so Update compares them on each run and rewrites their readout when they differ.
 */
#include "gallery/ControlsPage.h"

#include "engine/core/ContentError.h"
#include "engine/core/Node.h"
#include "engine/core/UINode.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "widgets/ClickListener.h"
#include "widgets/DropDownListener.h"
#include "widgets/GuideClick.h"
#include "widgets/OutlineListener.h"
#include "widgets/PointerListeners.h"
#include "widgets/ProccessBar.h"
#include "widgets/SliderListener.h"
#include "widgets/ToggleListener.h"
#include "widgets/UpdateComponent.h"

#include <fmt/format.h>

namespace {
// The MoreBtn callback adds one of these per tap and wraps around: taps 1 to 11 give "Text" to
// "arrive.", and tap 12 gives "Text" again.
constexpr const char* kWords[] = {"Text", "that", "grows", "a",     "line",   "at",
                                  "a",    "time", "as",    "words", "arrive."};
}

// The strings are independent of the member names, so renaming a member does not change the name
// it is registered under. The table in Start repeats the same names for its error reports.
void ControlsPage::Reflect(Fields& f) {
    f.Add("Outline", &ControlsPage::Outline);
    f.Add("Guide", &ControlsPage::Guide);
    f.Add("GuideTarget", &ControlsPage::GuideTarget);
    f.Add("Pointer", &ControlsPage::Pointer);
    f.Add("Drag", &ControlsPage::Drag);
    f.Add("Slider", &ControlsPage::Slider);
    f.Add("Bar", &ControlsPage::Bar);
    f.Add("Toggle", &ControlsPage::Toggle);
    f.Add("Timer", &ControlsPage::Timer);
    f.Add("DropDown", &ControlsPage::DropDown);
    f.Add("TextBox", &ControlsPage::TextBox);
    f.Add("MoreBtn", &ControlsPage::MoreBtn);
    f.Add("Underline", &ControlsPage::Underline);
}

// Starts at the parent, never at the element itself, and takes the nearest ancestor where Find
// yields a node. The search ends there even if that node has no Text, so the text never falls
// through to an outer readout. A null element, or no readout up to the root, writes nothing.
void ControlsPage::show(const Handle<Node>& element, const std::string& text) {
    // The readout sits in the element's row: its parent's child, or the grandparent's for nested parts.
    for (Node* row = element ? element->Parent() : nullptr; row; row = row->Parent())
        if (Node* readout = row->Find("Readout")) {
            if (auto* t = readout->GetComponent<Text>()) t->SetText(text);
            return;
        }
}

void ControlsPage::Start() {
    const std::pair<const Handle<Node>*, const char*> required[] = {{&Outline, "Outline"},
                                                                    {&Guide, "Guide"},
                                                                    {&GuideTarget, "GuideTarget"},
                                                                    {&Pointer, "Pointer"},
                                                                    {&Drag, "Drag"},
                                                                    {&Slider, "Slider"},
                                                                    {&Bar, "Bar"},
                                                                    {&Toggle, "Toggle"},
                                                                    {&Timer, "Timer"},
                                                                    {&DropDown, "DropDown"},
                                                                    {&TextBox, "TextBox"},
                                                                    {&MoreBtn, "MoreBtn"},
                                                                    {&Underline, "Underline"}};
    // The loop runs to its end instead of stopping at the first unset handle, so one start reports
    // each missing field.
    bool complete = true;
    for (const auto& [field, name] : required)
        if (!field->Get()) {
            ReportContentError(*this, name, "is not set; the page shows no demos");
            complete = false;
        }
    if (!complete) return;
    wireListeners();
    wireControls();
}

void ControlsPage::wireListeners() {
    const Handle<ControlsPage> self(this);
    // Every callback goes through the handle: the page may be gone when a late event arrives.
    const auto on = [self](auto&& f) {
        // Copies the page handle and the handler into the callback, since both must outlive this
        // method. The arguments are passed on as lvalues, so a handler that takes
        // PointerEventData& binds to the very object the callback was given.
        return [self, f](auto&&... args) {
            if (ControlsPage* page = self.Get()) f(*page, args...);
        };
    };
    Node* outlineImage = Outline->Find("Outline");
    OutlineListener::AddCallBack(*Outline, on([](ControlsPage& p, Handle<Node>, Any) {
        // The counter is raised inside the format call, so the first click already shows 1.
        show(p.Outline, fmt::format("OutlineListener: {} clicks", ++p.mOutlineClicks));
    }),
                                 Handle<Node>(outlineImage), Any());

    // This callback only records the click and writes no text. The guide's callback below prints
    // both counts, so a tap that reached one but not the other shows as a difference between them.
    ClickListener::AddCallBack(*GuideTarget, on([](ControlsPage& p, Handle<Node>, Any) {
        ++p.mTargetCalls;
        p.mGuideOrder = "target";
    }),
                               Any());
    GuideClick::AddCallBack(*Guide, GuideTarget, on([](ControlsPage& p, Handle<Node>, Any) {
        ++p.mGuideCalls;
        show(p.Guide, fmt::format("GuideClick: target {}, guide {} ({} first)", p.mTargetCalls, p.mGuideCalls,
                                  p.mGuideOrder));
    }),
                            Any());

    // Captured by copy in both pointer callbacks, because it is a local of this method. The
    // position is rounded to whole numbers: (12.6, 40.2) shows as (13, 40).
    const auto pointerText = [](ControlsPage& p, const PointerEventData& d) {
        show(p.Pointer, fmt::format("PointerDown {} / PointerUp {} at ({:.0f}, {:.0f})", p.mDowns, p.mUps,
                                    d.Position.x, d.Position.y));
    };
    PointerDownListener::SetCallBack(*Pointer, on([pointerText](ControlsPage& p, PointerEventData& d) {
        ++p.mDowns;
        pointerText(p, d);
    }));
    PointerUpListener::SetCallBack(*Pointer, on([pointerText](ControlsPage& p, PointerEventData& d) {
        ++p.mUps;
        pointerText(p, d);
    }));

    const auto dragText = [](ControlsPage& p) {
        show(p.Drag, fmt::format("DragListener: begin {}, drag {}, end {}", p.mBegins, p.mDrags, p.mEnds));
    };
    // The three callbacks are passed as drag, begin, end, which is not the order in which they
    // occur. Swapping them would still compile, as their signatures match.
    DragListener::AddCallBack(*Drag, on([dragText](ControlsPage& p, PointerEventData& d) {
        ++p.mDrags;
        // Adds each event's delta to the current position, so the element keeps its place between
        // drags: from (10, 5), the deltas (3, 0) and (2, 1) leave it at (15, 6).
        if (UINode* ui = p.Drag->AsUI()) ui->AnchoredPosition = Vec2(ui->AnchoredPosition + d.Delta);
        dragText(p);
    }),
                              on([dragText](ControlsPage& p, PointerEventData&) {
                                  ++p.mBegins;
                                  dragText(p);
                              }),
                              on([dragText](ControlsPage& p, PointerEventData&) {
                                  ++p.mEnds;
                                  dragText(p);
                              }));

    ToggleListener::SetToggleCallBack(*Toggle, on([](ControlsPage& p, Handle<Node>, Any, bool v) {
        show(p.Toggle, fmt::format("ToggleListener: {}, changes {}", v ? "on" : "off", ++p.mToggles));
    }),
                                      Any());

    // An element without an UpdateComponent leaves its row silent. The time is shown to two
    // decimals, so 0.016 appears as 0.02.
    if (auto* timer = Timer->GetComponent<UpdateComponent>())
        timer->CallBack = on([](ControlsPage& p, Handle<Node>, Any, float dt) {
            show(p.Timer, fmt::format("UpdateComponent: {} calls, last {:.2f} s", ++p.mTimerCalls, dt));
        });
}

void ControlsPage::wireControls() {
    const Handle<ControlsPage> self(this);
    // The slider has two subscriptions: this one reports the released value and passes it to the
    // bar, while the ::Slider listener below sets the width of the text box.
    SliderListener::SetSliderListenerCallBack(
        *Slider,
        [self](Handle<Node>, Any, float v) {
            ControlsPage* p = self.Get();
            if (!p) return;
            show(p->Slider, fmt::format("SliderListener: released at {:.2f}", v));
            if (auto* bar = p->Bar->GetComponent<ProccessBar>()) bar->SetProccess(v);
        },
        Any());
    // The leading :: is needed because the Slider member hides the Slider type inside this class.
    // For v from 0 to 1, 0 gives a width of 200, 0.5 gives 320 and 1 gives 440.
    if (auto* slider = Slider->GetComponent<::Slider>())
        slider->AddListener([self](float v) {
            // The text box is 200 to 440 pixels wide: its lines rewrap and its height follows.
            if (ControlsPage* p = self.Get())
                if (UINode* box = p->TextBox->AsUI()) box->SizeDelta.x = 200 + 240 * v;
        });
    // The callback looks the bar up again through the page instead of capturing this raw pointer,
    // which would dangle if the component were destroyed.
    if (auto* bar = Bar->GetComponent<ProccessBar>())
        bar->CallBack = [self](Handle<Node>, Any) {
            if (ControlsPage* p = self.Get())
                if (auto* b = p->Bar->GetComponent<ProccessBar>())
                    show(p->Bar,
                         fmt::format("ProccessBar: reached {:.2f}, ends {}", b->Value, ++p->mBarEnds));
        };

    if (auto* dropDown = DropDown->GetComponent<DropDownListener>()) {
        dropDown->Init();
        // The index goes straight into kOptions, so the options must be added in array order with
        // none left out: choice 2 shows "chose Blue (#2)".
        dropDown->SetDropDownCallBack([self](int i) {
            if (ControlsPage* p = self.Get())
                show(p->DropDown, fmt::format("DropDownListener: chose {} (#{})", kOptions[i], i));
        });
        for (const char* option : kOptions)
            dropDown->AddDropDownOption(option);
        dropDown->AddDropDownOver();
        // Under the open list and over everything else: a click beside the list closes it.
        if (Node* mask = DropDown->Find("Panel/Mask")) {
            // The mask's click needs only the drop-down, so it holds that component's handle and
            // not the page's.
            const Handle<DropDownListener> owner(dropDown);
            ClickListener::AddCallBack(
                *mask,
                [owner](Handle<Node>, Any) {
                    if (DropDownListener* d = owner.Get()) d->onMaskClicked();
                },
                Any());
        }
    }

    ClickListener::AddCallBack(
        *MoreBtn,
        [self](Handle<Node>, Any) {
            ControlsPage* p = self.Get();
            auto* text = p ? p->TextBox->GetComponent<Text>() : nullptr;
            if (!text) return;
            const size_t count = std::size(kWords);
            // An empty box gets no separator, so the text does not begin with a space. mWords
            // moves on only here, after the check above, so a tap that finds no Text skips no
            // word.
            text->SetText(text->GetText() + (text->GetText().empty() ? "" : " ") +
                          kWords[static_cast<size_t>(p->mWords++) % count]);
        },
        Any());
}

// Checks both handles itself, because Start may have given up with either of them unset.
void ControlsPage::Update() {
    const UINode* box = TextBox ? TextBox->AsUI() : nullptr;
    const UINode* line = Underline ? Underline->AsUI() : nullptr;
    if (!box || !line) return;
    // Two unrelated lengths share one Vec2 so that a single comparison covers both: x is the box's
    // height, y the underline's width. mShownSizes starts at (-1, -1), so the first sizes of zero
    // or more count as a change.
    const Vec2 sizes(box->SizeDelta.y, line->SizeDelta.x);
    if (sizes == mShownSizes) return; // a steady page writes no new text
    mShownSizes = sizes;
    show(TextBox, fmt::format("ResizeTextContent: height {:.0f}; HorizontalSizeAdjust: width {:.0f}", sizes.x,
                              sizes.y));
}
