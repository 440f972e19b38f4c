#pragma once
// A broadphase that keeps the bodies of each filter (group and mask) in trees of their own and looks
// for pairs only within and between the trees whose filters accept each other. A crowd of bodies that
// cannot meet one another (bullets against bullets) or anything at all (bodies with an empty mask)
// then costs tree upkeep and no pair search.
//
// Each filter's trees are one of Bullet's dynamic-tree broadphases (a moving and a resting tree),
// all feeding one pair cache; pairs across filters are searched tree against tree at each step.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class LayeredBroadphase final : public btBroadphaseInterface {
public:
    /// Takes room for `pairRoom` pairs at once, so steps that find new pairs stay off the heap.
    explicit LayeredBroadphase(int pairRoom);
    ~LayeredBroadphase() override;
    LayeredBroadphase(const LayeredBroadphase&) = delete;
    LayeredBroadphase& operator=(const LayeredBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &mPairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &mPairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

private:
    struct Layer {
        uint32_t Group = 0;
        uint32_t Mask = 0;
        bool SelfPairs = false; // the filter accepts bodies of its own kind
        std::unique_ptr<btDbvtBroadphase> Trees;
    };

    size_t layerFor(uint32_t group, uint32_t mask);
    [[nodiscard]] btDbvtBroadphase& treesOf(const btBroadphaseProxy* proxy) const;
    void collideAcross(btDbvtBroadphase& a, btDbvtBroadphase& b);

    btHashedOverlappingPairCache mPairs; // before the layers: their trees point at it
    std::vector<Layer> mLayers;
    std::vector<std::pair<size_t, size_t>> mCrossings; // layers whose filters accept each other
    int mLastUid = 0; // proxy ids are unique across layers: the pair cache keys on them
};
