/*
 * Walks the node trees from the scene's roots, parent before children, and feeds each node's
 * values into one running 64-bit hash. The result therefore depends on the order of roots and
 * siblings.
 */
#include "engine/core/SceneHash.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <cstring>

namespace {

// FNV-1a over the values' bits: -0 and 0 differ, and so does any last-bit difference.
class Fnv {
public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            mHash = (mHash ^ bytes[i]) * 1099511628211ull;
    }
    void Add(float v) { Add(&v, sizeof v); }
    [[nodiscard]] uint64_t Value() const noexcept { return mHash; }

private:
    uint64_t mHash = 14695981039346656037ull;
};

void addNode(Fnv& h, const Node& node) {
    const bool active = node.Owner().ActiveSelf();
    h.Add(&active, sizeof active);
    const Vec3& p = node.LocalPosition();
    const Quat& q = node.LocalRotation();
    const Vec3& s = node.LocalScale();
    for (const float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z})
        h.Add(v);
    // The count records the tree's shape. Without it, a root with a child and grandchild would
    // hash like a root with two children holding the same values.
    const uint64_t children = node.ChildCount();
    h.Add(&children, sizeof children);
    for (const Node* child : node.Children())
        addNode(h, *child);
}

} // namespace

uint64_t HashScene(const Scene& scene) {
    Fnv h;
    for (const Node* root : scene.Roots())
        addNode(h, *root);
    return h.Value();
}
