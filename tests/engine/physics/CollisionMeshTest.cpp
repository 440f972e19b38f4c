/*
 * Breaks one part of a valid box mesh per case and compares the text from Validate, which names
 * the field and the bad index or count.
 */
#include "engine/physics/CollisionMesh.h"

#include "tests/common/TexturedBox.h"

#include <gtest/gtest.h>

TEST(CollisionMesh, ValidateNamesTheFieldAtFault) {
    struct Case {
        const char* Name;
        void (*Break)(CollisionMesh&);
        const char* Expected; // empty: valid
    };
    // The box has 24 positions and 36 indices, so 24 is the first index out of range and dropping
    // one index leaves 35. Texture coordinates may be absent, but not fewer than the positions.
    const Case cases[] = {
        {"intact", [](CollisionMesh&) {}, ""},
        {"no coordinates", [](CollisionMesh& m) { m.TexCoords.clear(); }, ""},
        {"no triangles", [](CollisionMesh& m) { m.Indices.clear(); }, "Indices: no triangles"},
        {"partial triangle", [](CollisionMesh& m) { m.Indices.pop_back(); },
         "Indices: 35 is not a multiple of 3"},
        {"index out of range", [](CollisionMesh& m) { m.Indices[4] = 24; },
         "Indices[4]: 24 is out of range (24 positions)"},
        {"coordinates short", [](CollisionMesh& m) { m.TexCoords.pop_back(); },
         "TexCoords: 23 coordinates for 24 positions"},
    };
    for (const Case& c : cases) {
        CollisionMesh mesh = *MakeTexturedBox();
        c.Break(mesh);
        EXPECT_EQ(mesh.Validate(), c.Expected) << c.Name;
    }
}
