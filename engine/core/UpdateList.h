#pragma once
// The members a scene system calls each frame, registered while they are enabled. A member removed while
// the list is being walked leaves a hole that is closed after the walk; one added during it waits for the
// next walk. The list does not own its members: they remove themselves before they go.

#include <algorithm>
#include <cstddef>
#include <vector>

template <class T> class UpdateList {
public:
    void Add(T& member) { mMembers.push_back(&member); }
    void Remove(T& member) {
        const auto it = std::find(mMembers.begin(), mMembers.end(), &member);
        if (it == mMembers.end()) return;
        *it = nullptr;
        mHoles = true;
    }

    /// Calls f(T&) on each member present when the walk began and still present when its turn comes.
    template <class F> void ForEach(F&& f) {
        ++mWalks;
        for (std::size_t i = 0, n = mMembers.size(); i < n; ++i)
            if (T* member = mMembers[i]) f(*member);
        if (--mWalks == 0 && mHoles) {
            std::erase(mMembers, nullptr);
            mHoles = false;
        }
    }

private:
    std::vector<T*> mMembers;
    bool mHoles = false;
    int mWalks = 0; // walks in progress: holes close when the outermost ends
};
