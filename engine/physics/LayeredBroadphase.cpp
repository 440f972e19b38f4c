#include "engine/physics/internal/LayeredBroadphase.h"

#include "engine/core/Assert.h"

namespace {

// In layers that do not meet their own kind (shots against targets, bodies that meet nothing), the
// boxes of moving bodies are stretched ahead of their motion by this many half-sizes, so a body
// re-enters its tree every few steps instead of at every step. Stretched boxes meet more candidate
// pairs; in a layer that meets itself a crowd's boxes would stretch into each other, so there they
// stay tight.
constexpr btScalar kPrediction = 8.0f;
constexpr int kSearchStackRoom = 1024; // node pairs a tree-against-tree walk holds at once

bool accepts(uint32_t groupA, uint32_t maskA, uint32_t groupB, uint32_t maskB) {
    return (groupA & maskB) != 0 && (groupB & maskA) != 0;
}

// Adds every overlapping leaf pair of two trees to the cache (whose filter has the last word).
struct PairAdder final : btDbvt::ICollide {
    btOverlappingPairCache* Pairs = nullptr;
    int Added = 0;

    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        Pairs->addOverlappingPair(static_cast<btDbvtProxy*>(a->data), static_cast<btDbvtProxy*>(b->data));
        ++Added;
    }
};

} // namespace

LayeredBroadphase::LayeredBroadphase(int pairRoom) {
    // The cache grows its lists and hash as pairs come; filling it once and emptying it leaves the room.
    std::vector<btBroadphaseProxy> dummies;
    while (static_cast<int>(dummies.size() * (dummies.size() - 1) / 2) < pairRoom || dummies.size() < 2) {
        dummies.emplace_back(btVector3(0, 0, 0), btVector3(0, 0, 0), nullptr, 1, 1);
        dummies.back().m_uniqueId = static_cast<int>(dummies.size());
    }
    int added = 0;
    for (size_t i = 0; i < dummies.size() && added < pairRoom; ++i) {
        for (size_t j = i + 1; j < dummies.size() && added < pairRoom; ++j, ++added) {
            mPairs.addOverlappingPair(&dummies[i], &dummies[j]);
        }
    }
    for (size_t i = 0; i < dummies.size(); ++i) {
        for (size_t j = i + 1; j < dummies.size(); ++j)
            mPairs.removeOverlappingPair(&dummies[i], &dummies[j], nullptr);
    }
    mLastUid = static_cast<int>(dummies.size());
}

LayeredBroadphase::~LayeredBroadphase() = default;

size_t LayeredBroadphase::layerFor(uint32_t group, uint32_t mask) {
    for (size_t i = 0; i < mLayers.size(); ++i) {
        if (mLayers[i].Group == group && mLayers[i].Mask == mask) return i;
    }
    Layer layer;
    layer.Group = group;
    layer.Mask = mask;
    layer.SelfPairs = accepts(group, mask, group, mask);
    layer.Trees = std::make_unique<btDbvtBroadphase>(&mPairs);
    // Pairs are searched once per step, tree against tree, never box by box as bodies move.
    layer.Trees->m_deferedcollide = true;
    layer.Trees->m_prediction = layer.SelfPairs ? 0.0f : kPrediction;
    // the tree walks' stacks take their room now rather than at the first search that needs it
    for (btDbvt& tree : layer.Trees->m_sets)
        tree.m_stkStack.reserve(kSearchStackRoom);
    const size_t index = mLayers.size();
    for (size_t i = 0; i < index; ++i) {
        if (accepts(group, mask, mLayers[i].Group, mLayers[i].Mask)) mCrossings.emplace_back(i, index);
    }
    mLayers.push_back(std::move(layer));
    return index;
}

btDbvtBroadphase& LayeredBroadphase::treesOf(const btBroadphaseProxy* proxy) const {
    const auto group = static_cast<uint32_t>(proxy->m_collisionFilterGroup);
    const auto mask = static_cast<uint32_t>(proxy->m_collisionFilterMask);
    for (const Layer& layer : mLayers) {
        if (layer.Group == group && layer.Mask == mask) return *layer.Trees;
    }
    GAME_ASSERT(false, "a proxy whose filter changed behind the broadphase's back");
    return *mLayers.front().Trees;
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                  int shapeType, void* userPtr, int collisionFilterGroup,
                                                  int collisionFilterMask, btDispatcher* dispatcher) {
    btDbvtBroadphase& trees = *mLayers[layerFor(static_cast<uint32_t>(collisionFilterGroup),
                                                static_cast<uint32_t>(collisionFilterMask))]
                                   .Trees;
    trees.m_gid = mLastUid;
    btBroadphaseProxy* proxy = trees.createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                 collisionFilterMask, dispatcher);
    mLastUid = trees.m_gid;
    return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    treesOf(proxy).destroyProxy(proxy, dispatcher);
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    treesOf(proxy).setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    treesOf(proxy).getAabb(proxy, aabbMin, aabbMax);
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                                const btVector3& aabbMax) {
    for (Layer& layer : mLayers)
        layer.Trees->rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    for (Layer& layer : mLayers)
        layer.Trees->aabbTest(aabbMin, aabbMax, callback);
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    for (Layer& layer : mLayers) {
        // Each layer's own pass rests bodies that stopped moving, keeps its trees in shape and drops
        // pairs whose boxes parted; it searches pairs within the layer only if the filter allows them.
        layer.Trees->m_deferedcollide = layer.SelfPairs;
        layer.Trees->calculateOverlappingPairs(dispatcher);
        layer.Trees->m_deferedcollide = true;
    }
    for (const auto& [a, b] : mCrossings)
        collideAcross(*mLayers[a].Trees, *mLayers[b].Trees);
}

void LayeredBroadphase::collideAcross(btDbvtBroadphase& a, btDbvtBroadphase& b) {
    // Two resting trees need no search: their pairs were found when one of them last moved.
    PairAdder adder;
    adder.Pairs = &mPairs;
    btDbvt& scratch = a.m_sets[btDbvtBroadphase::DYNAMIC_SET];
    scratch.collideTTpersistentStack(a.m_sets[0].m_root, b.m_sets[0].m_root, adder);
    scratch.collideTTpersistentStack(a.m_sets[0].m_root, b.m_sets[1].m_root, adder);
    scratch.collideTTpersistentStack(a.m_sets[1].m_root, b.m_sets[0].m_root, adder);
    // the next clean-up pass looks at least at as many pairs as were found
    b.m_newpairs += adder.Added;
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    bool first = true;
    for (const Layer& layer : mLayers) {
        btVector3 lo, hi;
        layer.Trees->getBroadphaseAabb(lo, hi);
        if (first) {
            aabbMin = lo;
            aabbMax = hi;
            first = false;
        } else {
            aabbMin.setMin(lo);
            aabbMax.setMax(hi);
        }
    }
    if (first) aabbMin = aabbMax = btVector3(0, 0, 0);
}
