#pragma once
// The gallery's animation page: every animation component running, each on the "Demo" child of a row,
// with the row's "Label" text showing the class and its key values every frame and the row's "Play" and
// "Stop" buttons calling the component's own Play and Stop. On an AutoHide row Play shows a fresh copy of
// the (inactive) demo; on an AutoFlyTo row Play launches a burst of items from the row's "Source" (else the
// button) into its "Counter", whose "Count" text counts the arrivals. Opening the page starts the flip-books;
// AutoBurstAt seconds later it shows a toast and launches a burst, so a screenshot finds everything moving.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

class AutoFlyTo;

class AnimPage : public Component {
public:
    std::vector<Handle<Node>> Rows;
    int BurstSize = 10;         // items per burst
    float BurstInterval = 0.1f; // seconds of real time between two items
    float AutoBurstAt = 0.8f;   // seconds after the page opens

    /// Launches a burst on every fly-to row.
    void Burst();
    [[nodiscard]] int Hits() const noexcept { return mHits; }

    void Start() override;
    void OnEnable() override;
    void Update() override;

    static void Reflect(Fields& f);

private:
    struct Launch {
        Handle<AutoFlyTo> Group;
        Vec3 From;
        int Left = 0;
        float NextAt = 0; // real time
    };

    void wire(Node& row);
    void play(Node& row, bool play);
    void spawnToast(Node& row);
    [[nodiscard]] std::string describe(Node& row) const;

    std::vector<Launch> mLaunches;
    std::vector<Handle<SceneObject>> mToasts; // the newest copy per AutoHide row, by row index
    float mOpenedAt = 0;                      // real time
    bool mAutoBurstDone = false;
    int mHits = 0;
};
