/*
 * Checks the key order of a map that gives freed places to new keys, last freed first, and appends
 * when none is free.
 */
#include "engine/core/PlaceMap.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaceMap, NewKeyTakesTheMostRecentlyFreedPlace) {
    PlaceMap<int> m;
    for (const char* k : {"a", "b", "c", "d"})
        m.Insert(k, 0);
    m.Erase("b");
    m.Erase("d");
    m.Insert("x", 1); // takes d's place (freed last)
    m.Insert("y", 2); // takes b's place
    m.Insert("z", 3); // new place at the end
    EXPECT_EQ(m.Keys(), (std::vector<std::string>{"a", "y", "c", "x", "z"}));
}

TEST(PlaceMap, InsertionOrderWithoutRemovalsAndDuplicateInsertRaises) {
    PlaceMap<int> m;
    m.Insert("b", 1);
    m.Insert("a", 2);
    // The refused insert must leave the stored 2 and the key list as they were.
    EXPECT_THROW(m.Insert("a", 3), std::invalid_argument);
    EXPECT_EQ(*m.Find("a"), 2);
    EXPECT_EQ(m.Keys(), (std::vector<std::string>{"b", "a"}));
}

TEST(PlaceMap, ClearResetsPlaces) {
    PlaceMap<int> m;
    m.Insert("a", 1);
    m.Insert("b", 2);
    m.Erase("a");
    // Must also forget the place freed by erasing "a", so that new keys fill up from the start.
    m.Clear();
    m.Insert("c", 3);
    m.Insert("d", 4);
    EXPECT_EQ(m.Keys(), (std::vector<std::string>{"c", "d"}));
}

} // namespace
