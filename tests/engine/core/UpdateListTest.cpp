/*
 * Checks which members a walk over the list visits when the called members add, remove or walk
 * again, with the visits of a walk joined into a string of names.
 */
#include "engine/core/UpdateList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct Member {
    std::string Name;
    // Does nothing by default, since calling an empty std::function throws.
    std::function<void()> OnCall = [] {};
};

std::string Walk(UpdateList<Member>& list) {
    std::string seen;
    list.ForEach([&](Member& m) {
        seen += m.Name;
        m.OnCall();
    });
    return seen;
}

TEST(UpdateList, MembersRemovedDuringAWalkAreSkippedAndThoseAddedWaitForTheNext) {
    UpdateList<Member> list;
    Member a{"a"}, b{"b"}, c{"c"}, d{"d"};
    for (Member* m : {&a, &b, &c})
        list.Add(*m);
    a.OnCall = [&] {
        list.Remove(a); // itself
        list.Remove(c); // one not reached yet
        list.Add(d);
    };
    EXPECT_EQ(Walk(list), "ab");
    // Otherwise a would remove itself and add d again once it is back in the list below.
    a.OnCall = [] {};
    EXPECT_EQ(Walk(list), "bd");
    list.Remove(c); // gone already: nothing happens
    list.Add(a);
    EXPECT_EQ(Walk(list), "bda");
}

TEST(UpdateList, HolesCloseOnlyWhenTheOutermostWalkEnds) {
    UpdateList<Member> list;
    Member a{"a"}, b{"b"}, c{"c"};
    for (Member* m : {&a, &b, &c})
        list.Add(*m);
    std::string inner;
    a.OnCall = [&] {
        // Comes before the inner walk, or that walk would call a again and recurse without end.
        list.Remove(a);
        inner = Walk(list); // closing the hole here would shift b under the outer walk's index
    };
    EXPECT_EQ(Walk(list), "abc");
    EXPECT_EQ(inner, "bc");
    EXPECT_EQ(Walk(list), "bc");
}

} // namespace
