// Contacts are read from Bullet's persistent manifolds after each detection pass. Bullet keeps a
// manifold for every pair whose bounding boxes overlap, and its points linger up to a small breaking
// distance apart, so a pair counts as touching only where a point has distance <= 0.
//
// Order: the touching pairs of a step are sorted by the creation serials of their bodies (the earlier
// body first), and new pairs are the set difference with the previous step's sorted list. The result
// does not depend on Bullet's pair cache or manifold order, which change with hashing and history.

#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Assert.h"
#include "engine/physics/BlockRecycler.h"
#include "engine/physics/RayShapes.h"
#include "engine/physics/internal/LayeredBroadphase.h"
#include "engine/physics/internal/ShapeFactory.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// Rays are cut to a finite length because Bullet needs both end points.
constexpr float kMaxRayLength = 1.0e6f;
constexpr float kFirstRaySegment = 4.0f; // units; each later segment is twice as long

void* bulletAlloc(size_t size, int alignment) {
    return BlockRecycler::Get().Allocate(size, static_cast<size_t>(alignment));
}
void bulletFree(void* block) {
    BlockRecycler::Get().Free(block);
}

// Every block Bullet takes for a world must come from the recycler, so the hook goes in before the
// first Bullet object is built.
struct BulletHeap {
    BulletHeap() {
        static const bool hooked = (btAlignedAllocSetCustomAligned(bulletAlloc, bulletFree), true);
        (void)hooked;
    }
};

// Pairs a world takes room for up front; beyond them its lists grow on the heap.
constexpr int kPairRoom = 4096;
// Trees that keep a spare node, with room for a few dozen filters.
constexpr uint64_t kSpareTreeNodes = 256;

// Room in the manifold list up front, so steps with new pairs do not grow it.
class RoomyDispatcher final : public btCollisionDispatcher {
public:
    explicit RoomyDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        m_manifoldsPtr.reserve(kPairRoom);
    }
};

// Bodies are placed, never simulated: their boxes are refreshed when their pose changes, so the
// per-pass walk over every object is not needed.
class PlacedCollisionWorld final : public btCollisionWorld {
public:
    using btCollisionWorld::btCollisionWorld;
    void updateAabbs() override {}
};

struct Body {
    std::unique_ptr<btCollisionObject> Object;
    std::unique_ptr<btCollisionShape> Shape;
    ShapeDesc Desc;
    Pose Placement;
    uint64_t UserData = 0;
    uint32_t Serial = 0; // 0: free slot
    uint32_t Group = 1;
    uint32_t Mask = collision_groups::All;
    bool Trigger = false;
    bool Static = false;
    bool Enabled = false;
    bool Dirty = false; // box out of date in the broadphase
};

struct TouchingPair {
    uint32_t SerialA = 0;
    uint32_t SerialB = 0;
    uint32_t SlotA = 0;
    uint32_t SlotB = 0;

    [[nodiscard]] bool operator<(const TouchingPair& o) const {
        return SerialA != o.SerialA ? SerialA < o.SerialA : SerialB < o.SerialB;
    }
    [[nodiscard]] bool operator==(const TouchingPair& o) const {
        return SerialA == o.SerialA && SerialB == o.SerialB;
    }
};

// Broadphase filter: group against mask both ways, and static bodies never pair with each other.
struct PairFilter final : btOverlapFilterCallback {
    const std::vector<Body>* Bodies = nullptr;

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto g0 = static_cast<uint32_t>(p0->m_collisionFilterGroup);
        const auto g1 = static_cast<uint32_t>(p1->m_collisionFilterGroup);
        const auto m0 = static_cast<uint32_t>(p0->m_collisionFilterMask);
        const auto m1 = static_cast<uint32_t>(p1->m_collisionFilterMask);
        if ((g0 & m1) == 0 || (g1 & m0) == 0) return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !((*Bodies)[o0->getUserIndex()].Static && (*Bodies)[o1->getUserIndex()].Static);
    }
};

// One mesh body's ray test through Bullet, to learn the triangle hit.
struct MeshRayHit final : btCollisionWorld::RayResultCallback {
    int Triangle = -1;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        Triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return result.m_hitFraction;
    }
};

// Collects the nearest hit among the bodies whose boxes a ray segment crosses. Distances are
// measured from the ray's own origin, so successive segments share one result.
struct NearestRayHit final : btBroadphaseRayCallback {
    const std::vector<Body>* Bodies = nullptr;
    Vec3 Origin, Dir;
    float MaxDistance = 0.0f;
    uint32_t Mask = collision_groups::All;
    bool HitTriggers = true;

    uint32_t Slot = 0;
    bool Found = false;
    float Distance = 0.0f;
    Vec3 Normal;
    int Triangle = -1;

    void setSegment(const Vec3& from, const Vec3& to) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = Dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / Dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = Vec3::Dot(Dir, to - from);
    }

    [[nodiscard]] float limit() const { return Found ? Distance : MaxDistance; }

    bool process(const btBroadphaseProxy* proxy) override {
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & Mask) == 0) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto slot = static_cast<uint32_t>(object->getUserIndex());
        const Body& body = (*Bodies)[slot];
        if (body.Trigger && !HitTriggers) return true;

        const btTransform& xf = object->getWorldTransform();
        const btCollisionShape* shape = object->getCollisionShape();
        if (body.Desc.Type == ShapeType::Mesh) {
            if (shape->getShapeType() != SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) return true;
            const float length = limit();
            MeshRayHit mesh;
            btCollisionWorld::rayTestSingle(
                btTransform(btQuaternion::getIdentity(), toBt(Origin)),
                btTransform(btQuaternion::getIdentity(), toBt(Vec3(Origin + Dir * length))),
                const_cast<btCollisionObject*>(object), shape, xf, mesh);
            if (mesh.hasHit()) keep(slot, mesh.m_closestHitFraction * length, Vec3::Zero(), mesh.Triangle);
            return true;
        }
        // Convex shapes are tested exactly in their own frame.
        const btQuaternion rotation = xf.getRotation();
        const btVector3 localOrigin = quatRotate(rotation.inverse(), toBt(Origin) - xf.getOrigin());
        const btVector3 localDir = quatRotate(rotation.inverse(), toBt(Dir));
        std::optional<ray_shapes::Hit> hit;
        switch (body.Desc.Type) {
        case ShapeType::Sphere:
            hit = ray_shapes::Sphere(fromBt(localOrigin), fromBt(localDir), limit(),
                                     static_cast<const btSphereShape*>(shape)->getRadius());
            break;
        case ShapeType::Box:
            hit = ray_shapes::Box(fromBt(localOrigin), fromBt(localDir), limit(),
                                  fromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()));
            break;
        case ShapeType::Capsule: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            hit = ray_shapes::Capsule(fromBt(localOrigin), fromBt(localDir), limit(), capsule->getRadius(),
                                      capsule->getHalfHeight());
            break;
        }
        case ShapeType::Mesh:
            break;
        }
        if (hit) keep(slot, hit->Distance, fromBt(quatRotate(rotation, toBt(hit->Normal))), -1);
        return true;
    }

    void keep(uint32_t slot, float distance, const Vec3& normal, int triangle) {
        // Equal distances keep the earlier-created body, whatever order the tree gives.
        if (Found && (distance > Distance ||
                      (distance == Distance && (*Bodies)[slot].Serial > (*Bodies)[Slot].Serial))) {
            return;
        }
        Found = true;
        Slot = slot;
        Distance = distance;
        Normal = normal;
        Triangle = triangle;
    }
};

} // namespace

struct PhysicsWorld::Impl {
    BulletHeap Heap; // first: before any member that allocates
    btDefaultCollisionConfiguration Config{makeConstructionInfo()};
    RoomyDispatcher Dispatcher{&Config};
    LayeredBroadphase Broadphase{kPairRoom};
    PlacedCollisionWorld World{&Dispatcher, &Broadphase, &Config};
    PairFilter Filter;
    ShapeFactory Shapes;

    std::vector<Body> Bodies;
    std::vector<uint32_t> FreeSlots;
    std::vector<uint32_t> DirtySlots;
    std::vector<uint32_t> LeftSerials;  // bodies that left the world since the last step
    std::vector<TouchingPair> Touching; // after the latest step, sorted
    std::vector<TouchingPair> Scratch;
    std::vector<ContactBegin> Begins;
    uint32_t NextSerial = 1;
    size_t LiveBodies = 0;

    Impl() {
        Filter.Bodies = &Bodies;
        Broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&Filter);
        World.setForceUpdateAllAabbs(false);
        Touching.reserve(kPairRoom);
        Scratch.reserve(kPairRoom);
        Begins.reserve(kPairRoom);
    }

    ~Impl() {
        for (Body& body : Bodies) {
            if (body.Serial != 0) release(body);
        }
    }

    static btDefaultCollisionConstructionInfo makeConstructionInfo() {
        // Room for crowds (the horde peaks at 1,500 pairs): pairs beyond the pools fall back to the heap. The
        // pools are filled as the world is made, so more room is paid for at every start.
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = kPairRoom;
        info.m_defaultMaxCollisionAlgorithmPoolSize = kPairRoom;
        return info;
    }

    Body* find(BodyId id) {
        if (id.Serial == 0 || id.Slot >= Bodies.size() || Bodies[id.Slot].Serial != id.Serial) return nullptr;
        return &Bodies[id.Slot];
    }
    const Body* find(BodyId id) const { return const_cast<Impl*>(this)->find(id); }

    static btTransform transformOf(const Body& body) {
        const Pose& p = body.Placement;
        const Vec3 origin = p.Position + p.Rotation * (body.Desc.Center * p.Scale);
        return btTransform(toBt(p.Rotation), toBt(origin));
    }

    void addToWorld(Body& body) {
        World.addCollisionObject(body.Object.get(), static_cast<int>(body.Group),
                                 static_cast<int>(body.Mask));
    }

    void removeFromWorld(Body& body) {
        World.removeCollisionObject(body.Object.get());
        LeftSerials.push_back(body.Serial);
    }

    void release(Body& body) {
        if (body.Enabled) removeFromWorld(body);
        body.Object.reset();
        Shapes.Release(body.Desc, std::move(body.Shape));
        body.Serial = 0;
    }

    void markDirty(uint32_t slot) {
        Body& body = Bodies[slot];
        if (!body.Enabled || body.Dirty) return;
        body.Dirty = true;
        DirtySlots.push_back(slot);
    }

    void flushPoses() {
        for (uint32_t slot : DirtySlots) {
            Body& body = Bodies[slot];
            if (!body.Dirty) continue;
            body.Dirty = false;
            if (body.Serial != 0 && body.Enabled) World.updateSingleAabb(body.Object.get());
        }
        DirtySlots.clear();
    }

    // A new shape invalidates the collision algorithms Bullet cached for the body's pairs.
    void replaceShape(Body& body, const ShapeDesc& desc) {
        std::unique_ptr<btCollisionShape> shape = Shapes.Build(desc, body.Placement.Scale);
        body.Object->setCollisionShape(shape.get());
        Shapes.Release(body.Desc, std::move(body.Shape));
        body.Shape = std::move(shape);
        body.Desc = desc;
        if (body.Enabled) {
            Broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body.Object->getBroadphaseHandle(),
                                                                      &Dispatcher);
        }
    }

    void forgetLeftPairs() {
        if (LeftSerials.empty()) return;
        std::sort(LeftSerials.begin(), LeftSerials.end());
        auto left = [this](uint32_t serial) {
            return std::binary_search(LeftSerials.begin(), LeftSerials.end(), serial);
        };
        Touching.erase(
            std::remove_if(Touching.begin(), Touching.end(),
                           [&](const TouchingPair& p) { return left(p.SerialA) || left(p.SerialB); }),
            Touching.end());
        LeftSerials.clear();
    }

    void collectTouching(std::vector<TouchingPair>& out) {
        out.clear();
        const int count = Dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* manifold = Dispatcher.getManifoldByIndexInternal(i);
            bool touching = false;
            for (int p = 0; p < manifold->getNumContacts() && !touching; ++p) {
                touching = manifold->getContactPoint(p).getDistance() <= 0.0f;
            }
            if (!touching) continue;
            const auto slot0 = static_cast<uint32_t>(manifold->getBody0()->getUserIndex());
            const auto slot1 = static_cast<uint32_t>(manifold->getBody1()->getUserIndex());
            TouchingPair pair{Bodies[slot0].Serial, Bodies[slot1].Serial, slot0, slot1};
            if (pair.SerialB < pair.SerialA) {
                std::swap(pair.SerialA, pair.SerialB);
                std::swap(pair.SlotA, pair.SlotB);
            }
            out.push_back(pair);
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
};

PhysicsWorld::PhysicsWorld() : mImpl(std::make_unique<Impl>()) {
}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    Impl& w = *mImpl;
    uint32_t slot;
    if (!w.FreeSlots.empty()) {
        slot = w.FreeSlots.back();
        w.FreeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(w.Bodies.size());
        w.Bodies.emplace_back();
        // lists of bodies grow with the body list, never in a step
        if (w.DirtySlots.capacity() < w.Bodies.capacity()) {
            w.DirtySlots.reserve(w.Bodies.capacity());
            w.LeftSerials.reserve(w.Bodies.capacity());
        }
        // A tree holds a leaf and an inner node per body, and each tree keeps one spare: with these
        // blocks made now, bodies moving between trees never go to the heap.
        BlockRecycler::Get().Provide(sizeof(btDbvtNode), 2 * w.Bodies.size() + kSpareTreeNodes);
    }
    Body& body = w.Bodies[slot];
    body.Desc = desc.Shape;
    body.Placement = desc.Placement;
    body.UserData = desc.UserData;
    body.Serial = w.NextSerial++;
    body.Group = desc.Group;
    body.Mask = desc.Mask;
    body.Trigger = desc.IsTrigger;
    body.Static = desc.IsStatic;
    body.Enabled = desc.Enabled;
    body.Dirty = false;
    body.Shape = w.Shapes.Build(desc.Shape, desc.Placement.Scale);
    body.Object = std::make_unique<btCollisionObject>();
    body.Object->setCollisionShape(body.Shape.get());
    body.Object->setUserIndex(static_cast<int>(slot));
    body.Object->setWorldTransform(Impl::transformOf(body));
    if (body.Enabled) w.addToWorld(body);
    ++w.LiveBodies;
    return {slot, body.Serial};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Body* body = mImpl->find(id);
    if (!body) return;
    mImpl->release(*body);
    mImpl->FreeSlots.push_back(id.Slot);
    --mImpl->LiveBodies;
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return mImpl->find(id) != nullptr;
}

size_t PhysicsWorld::BodyCount() const {
    return mImpl->LiveBodies;
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    Body* body = mImpl->find(id);
    GAME_ASSERT(body, "SetEnabled on a destroyed body");
    if (!body || body->Enabled == enabled) return;
    body->Enabled = enabled;
    if (enabled) {
        body->Object->setWorldTransform(Impl::transformOf(*body));
        mImpl->addToWorld(*body);
    } else {
        body->Dirty = false;
        mImpl->removeFromWorld(*body);
    }
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
    const Body* body = mImpl->find(id);
    return body && body->Enabled;
}

void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
    Body* body = mImpl->find(id);
    GAME_ASSERT(body, "SetPose on a destroyed body");
    if (!body || body->Placement == pose) return;
    const bool rescaled = body->Placement.Scale != pose.Scale;
    body->Placement = pose;
    if (rescaled) mImpl->replaceShape(*body, body->Desc);
    body->Object->setWorldTransform(Impl::transformOf(*body));
    mImpl->markDirty(id.Slot);
}

Pose PhysicsWorld::GetPose(BodyId id) const {
    const Body* body = mImpl->find(id);
    return body ? body->Placement : Pose{};
}

void PhysicsWorld::SetShape(BodyId id, const ShapeDesc& shape) {
    Body* body = mImpl->find(id);
    GAME_ASSERT(body, "SetShape on a destroyed body");
    if (!body) return;
    mImpl->replaceShape(*body, shape);
    body->Object->setWorldTransform(Impl::transformOf(*body));
    mImpl->markDirty(id.Slot);
}

void PhysicsWorld::SetTrigger(BodyId id, bool trigger) {
    if (Body* body = mImpl->find(id)) body->Trigger = trigger;
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
    const Body* body = mImpl->find(id);
    return body && body->Trigger;
}

void PhysicsWorld::SetFilter(BodyId id, uint32_t group, uint32_t mask) {
    Body* body = mImpl->find(id);
    GAME_ASSERT(body, "SetFilter on a destroyed body");
    if (!body || (body->Group == group && body->Mask == mask)) return;
    body->Group = group;
    body->Mask = mask;
    if (body->Enabled) {
        // Existing pairs were admitted under the old filter: re-enter the broadphase.
        mImpl->World.removeCollisionObject(body->Object.get());
        mImpl->addToWorld(*body);
    }
}

void PhysicsWorld::SetUserData(BodyId id, uint64_t userData) {
    if (Body* body = mImpl->find(id)) body->UserData = userData;
}

uint64_t PhysicsWorld::GetUserData(BodyId id) const {
    const Body* body = mImpl->find(id);
    return body ? body->UserData : 0;
}

std::span<const ContactBegin> PhysicsWorld::Step() {
    Impl& w = *mImpl;
    w.flushPoses();
    w.forgetLeftPairs();
    w.World.performDiscreteCollisionDetection();
    w.collectTouching(w.Scratch);

    w.Begins.clear();
    auto previous = w.Touching.begin();
    for (const TouchingPair& pair : w.Scratch) {
        while (previous != w.Touching.end() && *previous < pair)
            ++previous;
        if (previous != w.Touching.end() && *previous == pair) continue;
        const Body& a = w.Bodies[pair.SlotA];
        const Body& b = w.Bodies[pair.SlotB];
        w.Begins.push_back({BodyId{pair.SlotA, pair.SerialA}, BodyId{pair.SlotB, pair.SerialB}, a.UserData,
                            b.UserData, a.Trigger || b.Trigger});
    }
    std::swap(w.Touching, w.Scratch);
    return w.Begins;
}

uint64_t PhysicsWorld::BulletAllocationCount() {
    return BlockRecycler::Get().HeapBlocks();
}

size_t PhysicsWorld::TouchingPairCount() const {
    return mImpl->Touching.size();
}

std::optional<RayHit> PhysicsWorld::Raycast(const RayQuery& ray) {
    Impl& w = *mImpl;
    const Vec3 dir = ray.Direction.Normalized();
    if (dir.SqrLength() == 0.0f || !(ray.MaxDistance > 0.0f)) return std::nullopt;
    w.flushPoses();

    NearestRayHit result;
    result.Bodies = &w.Bodies;
    result.Origin = ray.Origin;
    result.Dir = dir;
    result.MaxDistance = std::min(ray.MaxDistance, kMaxRayLength);
    result.Mask = ray.Mask;
    result.HitTriggers = ray.HitTriggers;
    // Bullet's tree walk cannot shorten a ray as hits come in, so the ray is walked in growing
    // segments: once a hit lies within the segments walked, no farther body can be nearer.
    float walked = 0.0f;
    float segment = kFirstRaySegment;
    while (walked < result.MaxDistance && !(result.Found && result.Distance <= walked)) {
        const float next = std::min(walked + segment, result.MaxDistance);
        const Vec3 from = ray.Origin + dir * walked;
        const Vec3 to = ray.Origin + dir * next;
        result.setSegment(from, to);
        w.Broadphase.rayTest(toBt(from), toBt(to), result);
        walked = next;
        segment *= 2.0f;
    }
    if (!result.Found) return std::nullopt;

    const Body& body = w.Bodies[result.Slot];
    RayHit hit;
    hit.Body = {result.Slot, body.Serial};
    hit.UserData = body.UserData;
    hit.Distance = result.Distance;
    hit.Point = ray.Origin + dir * hit.Distance;
    hit.Normal = result.Normal;

    if (body.Desc.Type == ShapeType::Mesh && result.Triangle >= 0) {
        const CollisionMesh& mesh = *body.Desc.Mesh;
        const auto triangle = static_cast<size_t>(result.Triangle);
        if (triangle < mesh.TriangleCount()) {
            const Pose& p = body.Placement;
            const Vec3 scale = ShapeFactory::MeshScale(p.Scale);
            const btTransform xf = Impl::transformOf(body);
            const Vec3 local = (glm::inverse(p.Rotation) * (hit.Point - fromBt(xf.getOrigin()))) / scale;
            hit.TexCoord = mesh.TexCoordAt(triangle, local);
            // The triangle's normal under a non-uniform scale needs the inverse-transpose.
            const Vec3 a = mesh.Positions[mesh.Indices[triangle * 3]];
            const Vec3 b = mesh.Positions[mesh.Indices[triangle * 3 + 1]];
            const Vec3 c = mesh.Positions[mesh.Indices[triangle * 3 + 2]];
            Vec3 n = Vec3(p.Rotation * (Vec3::Cross(b - a, c - a) / scale)).Normalized();
            if (Vec3::Dot(n, dir) > 0.0f) n = -n;
            hit.Normal = n;
        }
    }
    return hit;
}
