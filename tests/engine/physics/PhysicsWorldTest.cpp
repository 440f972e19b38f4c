/*
 * Drives the physics world directly, without scene objects: bodies are created from descriptions,
 * changed through their ids, and then stepped or searched with a ray. A step returns just the
 * pairs that began to touch since the one before, so a second step without changes shows that a
 * lasting touch stays silent. Numbers given as user data tell the bodies apart in contacts and ray
 * hits. Changes show up in contacts after the next step, but in ray casts at once.
 */
#include "engine/physics/PhysicsWorld.h"

#include "tests/common/ExpectNear.h"
#include "tests/common/TexturedBox.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// What is not set here keeps the BodyDesc defaults: an enabled, non-static body that is no trigger
// and pairs with others like it.
BodyDesc SphereAt(const Vec3& position, float radius = 0.5f, uint64_t userData = 0) {
    BodyDesc d;
    d.Shape = ShapeDesc::Sphere(radius);
    d.Placement.Position = position;
    d.UserData = userData;
    return d;
}

// Rotation and scale keep the Pose defaults, which is all a sphere needs here.
Pose At(const Vec3& position) {
    Pose p;
    p.Position = position;
    return p;
}

using PairList = std::vector<std::pair<uint64_t, uint64_t>>;

// Copies the numbers out, since the span that Step returns does not own its contacts. Within a
// pair the older body comes first, and the pairs themselves are sorted by age in the same way.
PairList StepPairs(PhysicsWorld& world) {
    PairList out;
    for (const ContactBegin& c : world.Step())
        out.emplace_back(c.UserDataA, c.UserDataB);
    return out;
}

} // namespace

TEST(PhysicsWorld, ReportsABeginOncePerTouchAndAgainAfterSeparating) {
    PhysicsWorld world;
    BodyDesc box;
    box.Shape = ShapeDesc::Box({0.5f, 0.5f, 0.5f});
    box.UserData = 1;
    const BodyId a = world.CreateBody(box);
    const BodyId b = world.CreateBody(SphereAt({2, 0, 0}, 0.5f, 2));

    struct StepCase {
        float X; // of the sphere; it touches the box below 1
        size_t Begins;
        size_t Touching;
    };
    // The rows run in order on one world, so each depends on the touch the row before left behind.
    const StepCase steps[] = {
        {2.0f, 0, 0},  {0.9f, 1, 1}, {0.8f, 0, 1},
        {1.01f, 0, 0}, // within Bullet's breaking distance, but apart
        {0.95f, 1, 1}, {5.0f, 0, 0}, {0.5f, 1, 1},
    };
    for (const StepCase& s : steps) {
        world.SetPose(b, At({s.X, 0, 0}));
        const std::span<const ContactBegin> begins = world.Step();
        // Stops the test on a mismatch, as begins[0] is read below.
        ASSERT_EQ(begins.size(), s.Begins) << "x = " << s.X;
        EXPECT_EQ(world.TouchingPairCount(), s.Touching) << "x = " << s.X;
        if (s.Begins == 1) {
            EXPECT_EQ(begins[0].A, a);
            EXPECT_EQ(begins[0].B, b);
            EXPECT_EQ(begins[0].UserDataA, 1u);
            EXPECT_EQ(begins[0].UserDataB, 2u);
            EXPECT_FALSE(begins[0].IsTrigger);
        }
    }
}

TEST(PhysicsWorld, OrdersBeginsByCreationEvenWhenSlotsAreReused) {
    PhysicsWorld world;
    world.CreateBody(SphereAt({0, 0, 0}, 0.5f, 0));
    const BodyId gone = world.CreateBody(SphereAt({50, 0, 0}, 0.5f, 1));
    world.CreateBody(SphereAt({0.8f, 0, 0}, 0.5f, 2));
    world.CreateBody(SphereAt({10, 0, 0}, 0.5f, 3));
    world.CreateBody(SphereAt({10.8f, 0, 0}, 0.5f, 4));
    world.DestroyBody(gone);
    const BodyId late = world.CreateBody(SphereAt({0, 0.8f, 0}, 0.5f, 5)); // takes the freed slot
    EXPECT_EQ(late.Slot, gone.Slot);
    // Ids compare by creation: both share a slot, yet the later one is greater.
    EXPECT_LT(gone, late);

    // Body 5 holds the slot of body 1, yet its pair comes after {0, 2} because it was created
    // last. Bodies 2 and 5 are about 1.13 apart and do not touch.
    EXPECT_EQ(StepPairs(world), (PairList{{0, 2}, {0, 5}, {3, 4}}));
    EXPECT_TRUE(StepPairs(world).empty());
}

TEST(PhysicsWorld, FlagsAPairWithATriggerOnEitherSide) {
    PhysicsWorld world;
    // Numbered 0 but created after body 1: the order in a pair follows creation, not user data, so
    // the trigger is second in {1, 0} and first in {0, 2}.
    BodyDesc trigger = SphereAt({0, 0, 0}, 0.5f, 0);
    trigger.IsTrigger = true;
    world.CreateBody(SphereAt({-0.8f, 0, 0}, 0.5f, 1));
    world.CreateBody(trigger);
    world.CreateBody(SphereAt({0.8f, 0, 0}, 0.5f, 2));
    // A plain pair, 5 above the rest, shows that the flag belongs to the pair and not to the whole
    // step.
    world.CreateBody(SphereAt({0.8f, 5, 0}, 0.5f, 3));
    world.CreateBody(SphereAt({0.8f, 5.5f, 0}, 0.5f, 4));

    std::vector<std::pair<PairList::value_type, bool>> seen;
    for (const ContactBegin& c : world.Step())
        seen.push_back({{c.UserDataA, c.UserDataB}, c.IsTrigger});
    const std::vector<std::pair<PairList::value_type, bool>> expected = {
        {{1, 0}, true}, {{0, 2}, true}, {{3, 4}, false}};
    EXPECT_EQ(seen, expected);
}

TEST(PhysicsWorld, DisabledBodiesReportNothingAndReenterAsNew) {
    PhysicsWorld world;
    world.CreateBody(SphereAt({0, 0, 0}, 0.5f, 1));
    BodyDesc hidden = SphereAt({0.5f, 0, 0}, 0.5f, 2);
    hidden.Enabled = false;
    const BodyId b = world.CreateBody(hidden);
    world.CreateBody(SphereAt({20, 0, 0}, 0.5f, 3));

    EXPECT_TRUE(StepPairs(world).empty());
    RayQuery ray;
    // Along x = 0.3 the top of body 2 is at y = 0.46 and that of body 1 at y = 0.4.
    ray.Origin = {0.3f, 5, 0}; // the disabled body would be hit first
    ray.Direction = Vec3::Down();
    const std::optional<RayHit> miss = world.Raycast(ray);
    ASSERT_TRUE(miss.has_value());
    EXPECT_EQ(miss->UserData, 1u) << "the disabled body must not be hit";

    world.SetEnabled(b, true);
    EXPECT_EQ(StepPairs(world), (PairList{{1, 2}}));
    EXPECT_TRUE(StepPairs(world).empty());

    // Leaving and re-entering between two steps still counts as a new touch.
    world.SetEnabled(b, false);
    world.SetEnabled(b, true);
    EXPECT_EQ(StepPairs(world), (PairList{{1, 2}}));

    // A pose set while disabled is where the body comes back.
    world.SetEnabled(b, false);
    EXPECT_TRUE(StepPairs(world).empty());
    EXPECT_EQ(world.TouchingPairCount(), 0u);
    world.SetPose(b, At({20.5f, 0, 0}));
    EXPECT_TRUE(StepPairs(world).empty());
    world.SetEnabled(b, true);
    EXPECT_EQ(StepPairs(world), (PairList{{2, 3}}));
}

TEST(PhysicsWorld, PairsOnlyWhereGroupsAndMasksAcceptEachOther) {
    constexpr uint32_t Figure = 1u << 1, Bullet = 1u << 2, Enemy = 1u << 3;
    struct FilterCase {
        const char* Name;
        uint32_t GroupA, MaskA, GroupB, MaskB;
        bool StaticA, StaticB;
        bool Pairs;
    };
    // A pair needs consent from both sides: MaskA must share a bit with GroupB, and MaskB with
    // GroupA. At least one body must also be non-static. In the second row ~Bullet & Bullet is 0,
    // so A's mask refuses the pair although B would accept it.
    const FilterCase cases[] = {
        {"defaults", 1, collision_groups::All, 1, collision_groups::All, false, false, true},
        {"a ignores b", Figure, ~Bullet, Bullet, collision_groups::All, false, false, false},
        {"b ignores a", Figure, collision_groups::All, Bullet, ~Figure, false, false, false},
        {"bullet hits enemy", Bullet, ~Bullet, Enemy, collision_groups::All, false, false, true},
        {"both static", 1, collision_groups::All, 1, collision_groups::All, true, true, false},
        {"one static", 1, collision_groups::All, 1, collision_groups::All, true, false, true},
        {"one filter that shuns itself", Bullet, ~Bullet, Bullet, ~Bullet, false, false, false},
    };
    for (const FilterCase& c : cases) {
        PhysicsWorld world;
        // The two spheres are 0.5 apart and overlap in all cases, so only filters and static flags
        // can keep them from pairing.
        BodyDesc a = SphereAt({0, 0, 0});
        a.Group = c.GroupA;
        a.Mask = c.MaskA;
        a.IsStatic = c.StaticA;
        BodyDesc b = SphereAt({0.5f, 0, 0});
        b.Group = c.GroupB;
        b.Mask = c.MaskB;
        b.IsStatic = c.StaticB;
        world.CreateBody(a);
        world.CreateBody(b);
        EXPECT_EQ(world.Step().size(), c.Pairs ? 1u : 0u) << c.Name;
    }
}

TEST(PhysicsWorld, FindsPairsAcrossFiltersWhicheverBodyMovesAfterBothRested) {
    constexpr uint32_t Bullet = 1u << 2, Enemy = 1u << 3;
    // Runs once with each body as the mover, since the pair must be found from either side.
    for (const bool enemyMoves : {false, true}) {
        PhysicsWorld world;
        BodyDesc enemy = SphereAt({0, 0, 0}, 0.5f, 1);
        enemy.Group = Enemy;
        enemy.IsStatic = true;
        BodyDesc bullet = SphereAt({10, 0, 0}, 0.1f, 2);
        bullet.Group = Bullet;
        bullet.Mask = Enemy;
        const BodyId e = world.CreateBody(enemy);
        const BodyId b = world.CreateBody(bullet);
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(world.Step().empty()); // both at rest by now
        if (enemyMoves)
            world.SetPose(e, At({10, 0, 0.3f}));
        else
            world.SetPose(b, At({0, 0, 0.3f}));
        // Either move leaves the centres 0.3 apart, within the reach of 0.5 + 0.1. The enemy comes
        // first both times, as the older body.
        EXPECT_EQ(StepPairs(world), (PairList{{1, 2}})) << (enemyMoves ? "enemy moved" : "bullet moved");
    }
}

TEST(PhysicsWorld, ReportsEveryPairWhenManyFiltersMeet) {
    // Three filters: shots meet targets and walls, never each other; targets and walls do not meet.
    constexpr uint32_t Shot = 1u << 1, Target = 1u << 2, Wall = 1u << 3;
    PhysicsWorld world;
    // Counted up inside add through the reference capture, so each body gets its own number.
    uint64_t next = 1;
    auto add = [&](const Vec3& at, uint32_t group, uint32_t mask) {
        BodyDesc d = SphereAt(at, 0.5f, next++);
        d.Group = group;
        d.Mask = mask;
        world.CreateBody(d);
    };
    for (int i = 0; i < 20; ++i) {
        // The clusters are 3 apart, beyond the reach of 1, so contacts stay within the four bodies
        // of one cluster.
        const float x = 3.0f * static_cast<float>(i);
        add({x, 0, 0}, Target, Shot);
        add({x, 0, 0.5f}, Wall, Shot);
        add({x, 0, 0.25f}, Shot, Target | Wall); // touches the target and the wall at its x
        add({x, 0, 0.2f}, Shot, Target | Wall);  // and so does this one, but not the other shot
    }
    // In each cluster two shots meet one target and one wall, which makes 4 pairs, 80 in all.
    // Target and wall overlap too, as do the two shots, but their masks refuse those pairs.
    EXPECT_EQ(world.Step().size(), 20u * 4u);
}

TEST(PhysicsWorld, ChangingAFilterTakesEffectAtTheNextStep) {
    PhysicsWorld world;
    world.CreateBody(SphereAt({0, 0, 0}, 0.5f, 1));
    const BodyId b = world.CreateBody(SphereAt({0.5f, 0, 0}, 0.5f, 2));
    EXPECT_EQ(world.Step().size(), 1u);
    // A mask of 0 accepts nothing, so the touch ends although neither body moves; restoring the
    // mask makes it begin again.
    world.SetFilter(b, 1, 0);
    EXPECT_EQ(world.Step().size(), 0u);
    EXPECT_EQ(world.TouchingPairCount(), 0u);
    world.SetFilter(b, 1, collision_groups::All);
    EXPECT_EQ(world.Step().size(), 1u);
}

TEST(PhysicsWorld, ShapesFollowTheirOwnersScaleRotationAndCentre) {
    struct ShapeCase {
        const char* Name;
        ShapeDesc Shape;
        Pose Placement;
        Vec3 Probe; // centre of a 0.1 sphere
        bool Touches;
    };
    const auto mesh = MakeTexturedBox();
    auto pose = [](const Vec3& position, const Quat& rotation, const Vec3& scale) {
        Pose p;
        p.Position = position;
        p.Rotation = rotation;
        p.Scale = scale;
        return p;
    };
    // No turn: the first number is the w part of the quaternion.
    const Quat none(1, 0, 0, 0);
    // Turns +x to +y and +y to -x.
    const Quat quarterZ = math::QuatAngleAxis(90.0f, {0, 0, 1});
    // Where it should touch, the probe's centre is 0.05 from the expected surface, within its
    // radius of 0.1. The sphere's radius becomes 1 * 3 = 3, half the box's width 1 * 2 = 2, and
    // the capsule of height 4 ends at y = 2. The turned box has its centre at (-1, 0, 0), so its
    // far face is at x = -1.5 and a probe left at (0, 1, 0) meets nothing.
    const ShapeCase cases[] = {
        {"sphere takes the largest scale",
         ShapeDesc::Sphere(1),
         pose({}, none, {1, 3, 1}),
         {2.95f, 0, 0},
         true},
        {"sphere beyond scaled radius", ShapeDesc::Sphere(1), pose({}, none, {1, 3, 1}), {3.2f, 0, 0}, false},
        {"box stretched on x", ShapeDesc::Box({1, 1, 1}), pose({}, none, {2, 1, 1}), {2.05f, 0, 0}, true},
        {"box not stretched on y", ShapeDesc::Box({1, 1, 1}), pose({}, none, {2, 1, 1}), {0, 1.2f, 0}, false},
        {"box centre turns with the owner",
         ShapeDesc::Box({0.5f, 0.5f, 0.5f}, {0, 1, 0}),
         pose({}, quarterZ, Vec3::One()),
         {-1.55f, 0, 0},
         true},
        {"box centre not left unturned",
         ShapeDesc::Box({0.5f, 0.5f, 0.5f}, {0, 1, 0}),
         pose({}, quarterZ, Vec3::One()),
         {0, 1, 0},
         false},
        {"capsule height includes caps",
         ShapeDesc::Capsule(0.5f, 4),
         pose({}, none, Vec3::One()),
         {0, 2.05f, 0},
         true},
        {"capsule ends at its height",
         ShapeDesc::Capsule(0.5f, 4),
         pose({}, none, Vec3::One()),
         {0, 2.2f, 0},
         false},
        {"capsule radius scales with x and z",
         ShapeDesc::Capsule(0.5f, 4),
         pose({}, none, {2, 1, 2}),
         {1.05f, 0, 0},
         true},
        {"capsule keeps its height when fattened",
         ShapeDesc::Capsule(0.5f, 4),
         pose({}, none, {2, 1, 2}),
         {0, 2.05f, 0},
         true},
        {"mesh scaled and moved",
         ShapeDesc::FromMesh(mesh),
         pose({10, 0, 0}, none, {4, 1, 1}),
         {11.95f, 0, 0},
         true},
        {"mesh not scaled on y",
         ShapeDesc::FromMesh(mesh),
         pose({10, 0, 0}, none, {4, 1, 1}),
         {10, 0.7f, 0},
         false},
    };
    for (const ShapeCase& c : cases) {
        PhysicsWorld world;
        BodyDesc d;
        d.Shape = c.Shape;
        d.Placement = c.Placement;
        world.CreateBody(d);
        world.CreateBody(SphereAt(c.Probe, 0.1f));
        EXPECT_EQ(world.Step().size(), c.Touches ? 1u : 0u) << c.Name;
    }
}

TEST(PhysicsWorld, RescalingABodyResizesItsShape) {
    PhysicsWorld world;
    BodyDesc d;
    d.Shape = ShapeDesc::FromMesh(MakeTexturedBox());
    const BodyId box = world.CreateBody(d);
    world.CreateBody(SphereAt({1.2f, 0, 0}, 0.1f));
    EXPECT_EQ(world.Step().size(), 0u);
    Pose bigger;
    // Half the width grows from 0.5 to 0.5 * 2.5 = 1.25, which reaches the sphere at 1.2.
    bigger.Scale = {2.5f, 1, 1};
    world.SetPose(box, bigger);
    EXPECT_EQ(world.Step().size(), 1u);
}

TEST(PhysicsWorld, RaycastReadsTheTextureCoordinateOfAMesh) {
    struct UvCase {
        const char* Name;
        Pose Placement;
        Vec3 Center;
        Vec3 Origin, Direction;
        Vec2 Uv;
        Vec3 Point, Normal;
        float Distance;
    };
    Pose moved;
    moved.Position = {10, 0, 0};
    moved.Scale = {2, 1, 1};
    Pose turned;
    turned.Rotation = math::QuatAngleAxis(90.0f, Vec3::Up()); // the +z face now looks along +x
    // On the +z face u is x + 0.5 and v is y + 0.5 in mesh space, so (0.25, -0.1) gives (0.75,
    // 0.4). The -x face takes u from z: 0.1 gives 0.6. The stretched case first divides 10.5 - 10
    // by 2. In the turned case world z = 0.25 is mesh x = -0.25, hence u = 0.25. The centre offset
    // moves the face to z = 1.5, which leaves a distance of 3.5.
    const UvCase cases[] = {
        {"front face",
         Pose{},
         {},
         {0.25f, -0.1f, 5},
         Vec3::Back(),
         {0.75f, 0.4f},
         {0.25f, -0.1f, 0.5f},
         Vec3::Forward(),
         4.5f},
        {"side face",
         Pose{},
         {},
         {-5, 0.3f, 0.1f},
         Vec3::Right(),
         {0.6f, 0.8f},
         {-0.5f, 0.3f, 0.1f},
         Vec3::Left(),
         4.5f},
        {"moved and stretched",
         moved,
         {},
         {10.5f, -0.1f, 5},
         Vec3::Back(),
         {0.75f, 0.4f},
         {10.5f, -0.1f, 0.5f},
         Vec3::Forward(),
         4.5f},
        {"turned",
         turned,
         {},
         {5, -0.1f, 0.25f},
         Vec3::Left(),
         {0.25f, 0.4f},
         {0.5f, -0.1f, 0.25f},
         Vec3::Right(),
         4.5f},
        {"centre offset",
         Pose{},
         {0, 0, 1},
         {0.25f, -0.1f, 5},
         Vec3::Back(),
         {0.75f, 0.4f},
         {0.25f, -0.1f, 1.5f},
         Vec3::Forward(),
         3.5f},
    };
    const auto mesh = MakeTexturedBox();
    for (const UvCase& c : cases) {
        PhysicsWorld world;
        BodyDesc d;
        // The centre belongs to the shape and shifts it within the body, apart from the placement
        // set next.
        d.Shape = ShapeDesc::FromMesh(mesh, c.Center);
        d.Placement = c.Placement;
        d.UserData = 7;
        const BodyId body = world.CreateBody(d);
        RayQuery ray;
        ray.Origin = c.Origin;
        ray.Direction = c.Direction;
        ray.MaxDistance = 10;
        const std::optional<RayHit> hit = world.Raycast(ray);
        ASSERT_TRUE(hit.has_value()) << c.Name;
        EXPECT_EQ(hit->Body, body) << c.Name;
        EXPECT_EQ(hit->UserData, 7u) << c.Name;
        EXPECT_NEAR(hit->TexCoord.x, c.Uv.x, 1e-4f) << c.Name;
        EXPECT_NEAR(hit->TexCoord.y, c.Uv.y, 1e-4f) << c.Name;
        ExpectNear(hit->Point, c.Point, c.Name);
        ExpectNear(hit->Normal, c.Normal, c.Name);
        EXPECT_NEAR(hit->Distance, c.Distance, 1e-4f) << c.Name;
    }
}

TEST(PhysicsWorld, RaycastFindsTheNearestBodyTheQueryAccepts) {
    PhysicsWorld world;
    BodyDesc trigger = SphereAt({0, 0, 3}, 0.5f, 3);
    trigger.IsTrigger = true;
    world.CreateBody(trigger);
    world.CreateBody(SphereAt({0, 0, 5}, 0.5f, 5));
    BodyDesc box;
    box.Shape = ShapeDesc::Box({0.5f, 0.5f, 0.5f});
    box.Placement.Position = {0, 0, 10};
    // The two spheres keep the default group, so a ray mask of 2 lets this box alone through.
    box.Group = 2;
    box.UserData = 10;
    world.CreateBody(box);

    struct RayCase {
        const char* Name;
        Vec3 Direction;
        float MaxDistance;
        uint32_t Mask;
        bool HitTriggers;
        uint64_t Hit; // 0: none
        float Distance;
    };
    // The rays start at the origin, and the near sides of the spheres are at 3 - 0.5 = 2.5 and 5 -
    // 0.5 = 4.5. Distances are in world units, even for a direction of length 3. A direction of
    // zero length finds nothing.
    const RayCase cases[] = {
        {"nearest is the trigger", {0, 0, 1}, 100, collision_groups::All, true, 3, 2.5f},
        {"triggers skipped", {0, 0, 1}, 100, collision_groups::All, false, 5, 4.5f},
        {"mask skips group 1", {0, 0, 1}, 100, 2, true, 10, 9.5f},
        {"too short", {0, 0, 1}, 4, collision_groups::All, false, 0, 0},
        {"direction need not be unit", {0, 0, 3}, 100, collision_groups::All, false, 5, 4.5f},
        {"behind the origin", {0, 0, -1}, 100, collision_groups::All, true, 0, 0},
        {"no direction", {0, 0, 0}, 100, collision_groups::All, true, 0, 0},
    };
    for (const RayCase& c : cases) {
        RayQuery ray;
        ray.Direction = c.Direction;
        ray.MaxDistance = c.MaxDistance;
        ray.Mask = c.Mask;
        ray.HitTriggers = c.HitTriggers;
        const std::optional<RayHit> hit = world.Raycast(ray);
        ASSERT_EQ(hit.has_value(), c.Hit != 0) << c.Name;
        if (!hit) continue;
        EXPECT_EQ(hit->UserData, c.Hit) << c.Name;
        EXPECT_NEAR(hit->Distance, c.Distance, 1e-3f) << c.Name;
        // Spheres and boxes have no texture coordinates, so zero is reported.
        EXPECT_EQ(hit->TexCoord, Vec2::Zero()) << c.Name;
    }
}

TEST(PhysicsWorld, RaycastSeesAMoveBeforeTheNextStep) {
    PhysicsWorld world;
    const BodyId a = world.CreateBody(SphereAt({0, 0, 5}, 0.5f, 1));
    RayQuery ray;
    ray.Origin = {3, 0, 0};
    ray.Direction = Vec3::Forward();
    EXPECT_FALSE(world.Raycast(ray).has_value());
    // No step follows, so the ray itself must find the sphere at its new place, 5 - 0.5 = 4.5
    // away.
    world.SetPose(a, At({3, 0, 5}));
    const std::optional<RayHit> hit = world.Raycast(ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->Distance, 4.5f, 1e-3f);
    ExpectNear(hit->Normal, Vec3::Back(), "normal");
}

TEST(PhysicsWorld, BodiesThatPairWithNothingStillAnswerRaysWhereverTheyMove) {
    PhysicsWorld world;
    BodyDesc quiet = SphereAt({0, 0, 5}, 0.5f, 1);
    // A mask of 0 refuses every pair but must not hide the body from rays.
    quiet.Mask = 0;
    const BodyId id = world.CreateBody(quiet);
    world.CreateBody(SphereAt({0, 0, 8}, 0.5f, 2)); // farther along the same ray
    EXPECT_TRUE(world.Step().empty());

    RayQuery ray;
    ray.Direction = Vec3::Forward();
    // Gives 0 for a miss, a number neither body uses.
    auto hitData = [&] {
        const std::optional<RayHit> hit = world.Raycast(ray);
        return hit ? hit->UserData : 0;
    };
    EXPECT_EQ(hitData(), 1u) << "nearer than a pairing body";
    // No step runs from here on, so each change must reach the next ray by itself.
    world.SetPose(id, At({0, 0, 10}));
    EXPECT_EQ(hitData(), 2u) << "moved behind it";
    // Moved first and disabled after, so the place at z = 2 must last until the body is enabled
    // again.
    world.SetPose(id, At({0, 0, 2}));
    world.SetEnabled(id, false);
    EXPECT_EQ(hitData(), 2u) << "disabled";
    world.SetEnabled(id, true);
    EXPECT_EQ(hitData(), 1u) << "enabled where it was moved";
    // The body goes from pairing with nothing to pairing with all groups, and rays must still find
    // it at z = 2.
    world.SetFilter(id, 1, collision_groups::All);
    EXPECT_EQ(hitData(), 1u) << "pairing again";
    world.DestroyBody(id);
    EXPECT_EQ(hitData(), 2u) << "destroyed";
}

TEST(PhysicsWorld, DestroyedIdsStayInvalidAndSharedMeshesOutliveTheirFirstUser) {
    PhysicsWorld world;
    const auto mesh = MakeTexturedBox();
    BodyDesc d;
    d.Shape = ShapeDesc::FromMesh(mesh);
    d.UserData = 1;
    const BodyId first = world.CreateBody(d);
    d.Placement.Position = {0, 0, 10};
    d.UserData = 2;
    const BodyId second = world.CreateBody(d);
    // The second body still uses the mesh, so destroying its first user must not release it. The
    // ray at the end shows this by reading a texture coordinate from it.
    world.DestroyBody(first);
    world.DestroyBody(first); // a second destroy is ignored
    EXPECT_FALSE(world.IsValid(first));
    EXPECT_TRUE(world.IsValid(second));
    EXPECT_EQ(world.BodyCount(), 1u);

    const BodyId reuse = world.CreateBody(SphereAt({50, 0, 0}, 0.5f, 3));
    EXPECT_EQ(reuse.Slot, first.Slot);
    // An id holds more than its slot: the old one stays invalid, and asking it for user data gives
    // 0, not the 3 of the body now in that slot.
    EXPECT_FALSE(world.IsValid(first));
    EXPECT_EQ(world.GetUserData(first), 0u);

    RayQuery ray;
    ray.Origin = {0.25f, -0.1f, 20};
    ray.Direction = Vec3::Back();
    const std::optional<RayHit> hit = world.Raycast(ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Body, second);
    EXPECT_NEAR(hit->TexCoord.x, 0.75f, 1e-4f);
}

TEST(PhysicsWorld, AnInvalidMeshTouchesNothing) {
    auto broken = std::make_shared<CollisionMesh>(*MakeTexturedBox());
    broken->Indices.back() = 999;
    PhysicsWorld world;
    BodyDesc d;
    d.Shape = ShapeDesc::FromMesh(broken);
    const BodyId body = world.CreateBody(d);
    // A valid box has a face at x = 0.5, so this sphere would touch it. The body with the broken
    // mesh still exists and has a valid id.
    world.CreateBody(SphereAt({0.5f, 0, 0}));
    EXPECT_TRUE(world.IsValid(body));
    EXPECT_EQ(world.Step().size(), 0u);
}

TEST(PhysicsWorld, RaycastHitsConvexShapesAtTheirSurface) {
    struct SurfaceCase {
        const char* Name;
        ShapeDesc Shape;
        Quat Rotation;
        Vec3 Scale;
        Vec3 Origin, Direction;
        float Distance; // negative: no hit
        Vec3 Normal;
    };
    const Quat none(1, 0, 0, 0);
    const Quat quarterY = math::QuatAngleAxis(90.0f, Vec3::Up());
    const Quat quarterZ = math::QuatAngleAxis(90.0f, Vec3::Forward());
    const ShapeDesc capsule = ShapeDesc::Capsule(0.5f, 3);
    // The capsule of height 3 ends at y = 1.5, and its upper cap is centred at y = 1. At x = 0.3
    // that cap rises sqrt(0.25 - 0.09) = 0.4 above its centre, so the ray travels 5 - 1.4 = 3.6,
    // and the normal is (0.3, 0.4) / 0.5 = (0.6, 0.8). Turning the box puts its half length of 1
    // along z, hence 5 - 1 = 4. A ray that starts inside a shape does not hit it.
    const SurfaceCase cases[] = {
        {"scaled sphere",
         ShapeDesc::Sphere(0.5f),
         none,
         {2, 2, 2},
         {0, 0, -5},
         Vec3::Forward(),
         4,
         Vec3::Back()},
        {"turned box",
         ShapeDesc::Box({1, 0.5f, 0.5f}),
         quarterY,
         Vec3::One(),
         {0, 0, -5},
         Vec3::Forward(),
         4,
         Vec3::Back()},
        {"past the box",
         ShapeDesc::Box({1, 0.5f, 0.5f}),
         quarterY,
         Vec3::One(),
         {0, 0.6f, -5},
         Vec3::Forward(),
         -1,
         {}},
        {"capsule side", capsule, none, Vec3::One(), {-5, 0.9f, 0}, Vec3::Right(), 4.5f, Vec3::Left()},
        {"capsule cap", capsule, none, Vec3::One(), {0, 5, 0}, Vec3::Down(), 3.5f, Vec3::Up()},
        {"capsule cap off axis",
         capsule,
         none,
         Vec3::One(),
         {0.3f, 5, 0},
         Vec3::Down(),
         3.6f,
         {0.6f, 0.8f, 0}},
        {"capsule lying down", capsule, quarterZ, Vec3::One(), {5, 0, 0}, Vec3::Left(), 3.5f, Vec3::Right()},
        {"from inside a sphere",
         ShapeDesc::Sphere(0.5f),
         none,
         Vec3::One(),
         {0, 0, 0},
         Vec3::Forward(),
         -1,
         {}},
        {"from inside a box",
         ShapeDesc::Box({1, 1, 1}),
         none,
         Vec3::One(),
         {0, 0, 0.5f},
         Vec3::Forward(),
         -1,
         {}},
        {"from inside a capsule", capsule, none, Vec3::One(), {0, 1.2f, 0}, Vec3::Up(), -1, {}},
    };
    for (const SurfaceCase& c : cases) {
        PhysicsWorld world;
        BodyDesc d;
        d.Shape = c.Shape;
        d.Placement.Rotation = c.Rotation;
        d.Placement.Scale = c.Scale;
        world.CreateBody(d);
        RayQuery ray;
        ray.Origin = c.Origin;
        ray.Direction = c.Direction;
        const std::optional<RayHit> hit = world.Raycast(ray);
        ASSERT_EQ(hit.has_value(), c.Distance >= 0) << c.Name;
        if (!hit) continue;
        EXPECT_NEAR(hit->Distance, c.Distance, 1e-4f) << c.Name;
        ExpectNear(hit->Normal, c.Normal, c.Name);
        // Works because the directions in the table have unit length.
        ExpectNear(hit->Point, c.Origin + c.Direction * c.Distance, c.Name);
    }
}

TEST(PhysicsWorld, RaycastPrefersANearBodyFoundAfterAFarOneWhoseBoxIsCloser) {
    PhysicsWorld world;
    world.CreateBody(SphereAt({25, 0, 22}, 26, 1)); // its box covers the origin, its surface is ~14.9 away
    world.CreateBody(SphereAt({0, 0, 10}, 0.5f, 2));
    // Left at its defaults, which start at the origin and look along +z.
    RayQuery ray;
    const std::optional<RayHit> hit = world.Raycast(ray);
    ASSERT_TRUE(hit.has_value());
    // The ray starts inside the large sphere's box, so that box is nearer than the small sphere's,
    // but a box distance must not count as a hit. The large surface is met at 22 - sqrt(26 * 26 -
    // 25 * 25) = 14.86, beyond the small sphere's 10 - 0.5 = 9.5.
    EXPECT_EQ(hit->UserData, 2u);
    EXPECT_NEAR(hit->Distance, 9.5f, 1e-4f);
}
