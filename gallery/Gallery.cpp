/*
 * Start ties each button to Show with a step relative to the current page, then opens page 0. Show
 * is the one place that switches: it folds the index into range, stores it in mCurrent, turns one
 * page on and the others off, and writes the title. The click callbacks hold a handle instead of
 * `this`, so a tap that outlives the component does nothing.
 */
#include "gallery/Gallery.h"

#include "engine/core/ContentError.h"
#include "engine/ui/Text.h"
#include "widgets/ClickListener.h"

#include <string>

void Gallery::Reflect(Fields& f) {
    f.Add("Pages", &Gallery::Pages);
    f.Add("PrevBtn", &Gallery::PrevBtn);
    f.Add("NextBtn", &Gallery::NextBtn);
    f.Add("Title", &Gallery::Title);
    f.Require("Pages", "the pages to show, one scene object each");
}

void Gallery::Start() {
    const Handle<Gallery> self(this);
    const auto wire = [&](const Handle<Node>& button, const char* field, int step) {
        if (Node* node = button.Get())
            ClickListener::AddCallBack(
                *node,
                [self, step](Handle<Node>, Any) {
                    if (Gallery* g = self.Get()) g->Show(g->mCurrent + step);
                },
                Any());
        else
            ReportContentError(*this, field, "is not set; the gallery cannot turn pages that way");
    };
    wire(PrevBtn, "PrevBtn", -1);
    wire(NextBtn, "NextBtn", 1);
    if (Pages.empty()) ReportContentError(*this, "Pages", "is empty; there is nothing to show");
    Show(0);
}

void Gallery::Show(int index) {
    const int count = static_cast<int>(Pages.size());
    // With no pages mCurrent stays -1, and the remainder below would divide by zero.
    if (count == 0) return;
    // The remainder of a negative int is negative in C++, so count is added before the second one:
    // with 5 pages, -1 becomes -1, then 4, and stays 4, while 5 becomes 0.
    mCurrent = ((index % count) + count) % count;
    for (int i = 0; i < count; ++i)
        if (SceneObject* page = Pages[static_cast<size_t>(i)].Get()) page->SetActive(i == mCurrent);
    Text* title = Title ? Title->GetComponent<Text>() : nullptr;
    const SceneObject* page = Pages[static_cast<size_t>(mCurrent)].Get();
    if (title && page)
        title->SetText(page->Name() + "  (" + std::to_string(mCurrent + 1) + "/" + std::to_string(count) +
                       ")");
}
