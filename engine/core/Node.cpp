/*
 * Keeps a tree of nodes that store their local placement and derive the world placement when it is
 * read. World setters convert to local values and go through the local setters, which end in
 * MarkDirty; that takes a new stamp from the scene and marks the cached matrices of the subtree
 * stale. LocalToWorld then rebuilds what is stale, parents first. Sibling order lives in the
 * parent's child list or, for a node without a parent, in the scene's root list, and each node
 * remembers its index there.
 */
#include "engine/core/Node.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>

Node::Node(SceneObject& owner) : mOwner(owner) {
}

Node::~Node() = default;

const std::string& Node::Name() const {
    return mOwner.Name();
}

void Node::MarkDirty() {
    // Stamps only grow, so the newest along the chain of parents moves whenever any of them changes; the
    // version is read where it is needed (colliders) instead of being pushed down every subtree.
    mStamp = ++mOwner.GetScene().mPlacementStamps;
    // The stamp above grows even if the matrix is already stale, so PlacementVersion moves on
    // every change although the marking stops early.
    markWorldDirty();
}

void Node::markWorldDirty() {
    if (mWorldDirty) return;
    mWorldDirty = true;
    for (Node* child : mChildren)
        child->markWorldDirty();
}

// With stamps of 5 here and 9 on the parent the version is 9; a later change to either takes a
// newer stamp and raises it.
uint64_t Node::PlacementVersion() const noexcept {
    uint64_t version = mStamp;
    for (const Node* p = mParent; p; p = p->mParent)
        version = std::max(version, p->mStamp);
    return version;
}

const glm::mat4& Node::LocalToWorld() const {
    if (!mWorldDirty) return mWorld;
    // translate * rotate * scale and the parent's product, written out for affine matrices: the terms
    // left out are products with exact zeros, and the rest add up in the order the full products use.
    const glm::mat3 r = glm::mat3_cast(mLocalRotation);
    const glm::vec3 x = r[0] * mLocalScale.x;
    const glm::vec3 y = r[1] * mLocalScale.y;
    const glm::vec3 z = r[2] * mLocalScale.z;
    const glm::vec3 t(mLocalPosition);
    if (!mParent) {
        mWorld = glm::mat4(glm::vec4(x, 0.0f), glm::vec4(y, 0.0f), glm::vec4(z, 0.0f), glm::vec4(t, 1.0f));
    } else {
        // Brings the chain above up to date first, so a node turns fresh only when its ancestors
        // are. markWorldDirty relies on this when it stops at a stale node.
        const glm::mat4& p = mParent->LocalToWorld();
        mWorld[0] = p[0] * x.x + p[1] * x.y + p[2] * x.z;
        mWorld[1] = p[0] * y.x + p[1] * y.y + p[2] * y.z;
        mWorld[2] = p[0] * z.x + p[1] * z.y + p[2] * z.z;
        // A position takes in the parent's translation p[3]; the three axes above are directions
        // and leave it out. A parent at x = 10 with scale 2 puts a local x of 1 at 2 * 1 + 10 =
        // 12.
        mWorld[3] = p[0] * t.x + p[1] * t.y + p[2] * t.z + p[3];
    }
    mWorldDirty = false;
    return mWorld;
}

Vec3 Node::Position() const {
    if (!mParent) return mLocalPosition;
    return Vec3(LocalToWorld()[3]);
}

void Node::SetPosition(const Vec3& position) {
    if (!mParent) {
        SetLocalPosition(position);
        return;
    }
    // Needs a parent matrix that can be inverted, so no scale of 0 along the chain.
    SetLocalPosition(Vec3(glm::inverse(mParent->LocalToWorld()) * glm::vec4(glm::vec3(position), 1.0f)));
}

Quat Node::Rotation() const {
    // Multiplies rotations up the chain instead of reading them from the matrix, which has scale
    // mixed in.
    return mParent ? mParent->Rotation() * mLocalRotation : mLocalRotation;
}

void Node::SetRotation(const Quat& rotation) {
    // World is parent * local, so local is inverse(parent) * world; the order matters.
    SetLocalRotation(mParent ? glm::inverse(mParent->Rotation()) * rotation : rotation);
}

Vec3 Node::EulerAngles() const {
    return math::EulerFromQuat(Rotation());
}

void Node::SetEulerAngles(const Vec3& degrees) {
    SetRotation(math::QuatFromEuler(degrees));
}

Vec3 Node::Forward() const {
    return Vec3(Rotation() * glm::vec3(0, 0, 1));
}

Vec3 Node::Right() const {
    return Vec3(Rotation() * glm::vec3(1, 0, 0));
}

Vec3 Node::Up() const {
    return Vec3(Rotation() * glm::vec3(0, 1, 0));
}

void Node::SetForward(const Vec3& direction) {
    // QuatLookRotation answers a zero direction with identity, which would turn the node to world
    // forward.
    if (direction.SqrLength() == 0.0f) return;
    SetRotation(math::QuatLookRotation(direction, Vec3::Up()));
}

void Node::Rotate(const Vec3& axis, float degrees, bool worldAxis) {
    const Quat turn = math::QuatAngleAxis(degrees, axis);
    // On the left the turn acts about a world axis, on the right about the node's own. After a yaw
    // of 90 degrees the node's own x axis points along world -z, so the two differ.
    if (worldAxis)
        SetRotation(turn * Rotation());
    else
        SetLocalRotation(mLocalRotation * turn);
}

Vec3 Node::LossyScale() const {
    // Multiplies per axis and ignores rotations in between, so it is exact only where those don't
    // mix unequal scales.
    return mParent ? Vec3(mParent->LossyScale() * mLocalScale) : mLocalScale;
}

void Node::SetLocalPosition(const Vec3& position) {
    mLocalPosition = position;
    MarkDirty();
}

void Node::SetLocalRotation(const Quat& rotation) {
    // Keeps rounding from building up over many small turns.
    mLocalRotation = glm::normalize(rotation);
    MarkDirty();
}

Vec3 Node::LocalEulerAngles() const {
    return math::EulerFromQuat(mLocalRotation);
}

void Node::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(math::QuatFromEuler(degrees));
}

void Node::SetLocalScale(const Vec3& scale) {
    mLocalScale = scale;
    MarkDirty();
}

Vec3 Node::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * glm::vec4(glm::vec3(local), 1.0f));
}

Vec3 Node::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(LocalToWorld()) * glm::vec4(glm::vec3(world), 1.0f));
}

std::vector<Node*>& Node::SiblingList() const {
    return mParent ? mParent->mChildren : mOwner.GetScene().mRoots;
}

void Node::SetParent(Node* parent, bool keepWorld) {
    if (parent == mParent) return;
    // The walk starts at `parent` itself, so a node can't be its own parent either. A cycle would
    // make the walks up the chain endless; throwing before any change leaves the tree as it was.
    for (const Node* p = parent; p; p = p->mParent)
        if (p == this)
            throw std::invalid_argument("SetParent: '" + Name() + "' cannot become its own descendant");
    // Read while the old parent is still in place, since all three depend on it.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    // SiblingList goes by mParent, so leaving must come before the assignment and appending after
    // it.
    leave();
    mParent = parent;
    appendTo(SiblingList());
    if (keepWorld) {
        mLocalPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        mLocalRotation =
            parent ? glm::normalize(glm::inverse(parent->Rotation()) * worldRotation) : worldRotation;
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3::One();
        // A world scale of 6 under a parent scale of 2 becomes 3 locally; a parent scale of 0
        // gives 0 instead of a division by zero.
        mLocalScale = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    }
    // The placement fields were written directly, so this is needed here. The new stamp also makes
    // the version grow when the new ancestors carry older stamps than the former ones.
    MarkDirty();
    mOwner.GetScene().RefreshActive(mOwner);
}

void Node::renumber(const std::vector<Node*>& list, size_t from) {
    for (size_t i = from; i < list.size(); ++i)
        list[i]->mSiblingIndex = static_cast<int>(i);
}

void Node::appendTo(std::vector<Node*>& list) {
    mOwner.GetScene().hierarchyChanged();
    mSiblingIndex = static_cast<int>(list.size());
    list.push_back(this);
}

void Node::leave() {
    auto& list = SiblingList();
    const auto at = static_cast<size_t>(SiblingIndex());
    // SiblingIndex gives the list's size for a node that isn't in it, so leaving twice does
    // nothing.
    if (at >= list.size()) return;
    mOwner.GetScene().hierarchyChanged();
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    renumber(list, at);
    mSiblingIndex = -1;
}

int Node::SiblingIndex() const {
    const auto& list = SiblingList();
    const auto at = static_cast<size_t>(mSiblingIndex);
    // The remembered index counts only if the list really holds this node there.
    if (mSiblingIndex >= 0 && at < list.size() && list[at] == this) return mSiblingIndex;
    // Renumbers all the siblings, so their next lookups are direct too.
    renumber(list, 0);
    const auto again = static_cast<size_t>(mSiblingIndex);
    // Not in the list at all: a node being destroyed has already left it.
    if (mSiblingIndex < 0 || again >= list.size() || list[again] != this) mSiblingIndex = -1;
    return mSiblingIndex < 0 ? static_cast<int>(list.size()) : mSiblingIndex;
}

void Node::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int from = SiblingIndex();
    mOwner.GetScene().hierarchyChanged();
    if (from == static_cast<int>(list.size())) {
        // Not among its siblings (it is being destroyed): it goes back in at the index.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
        renumber(list, static_cast<size_t>(index));
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == from) return;
    const auto begin = list.begin();
    // Rotating shifts just the nodes in between: in A B C D, moving 0 to 2 gives B C A D, and
    // moving 3 to 1 gives A D B C.
    if (from < index)
        std::rotate(begin + from, begin + from + 1, begin + index + 1);
    else
        std::rotate(begin + index, begin + from, begin + from + 1);
    // Nodes outside this range kept their places and their indices.
    const auto low = static_cast<size_t>(std::min(from, index));
    const auto high = static_cast<size_t>(std::max(from, index));
    for (size_t i = low; i <= high; ++i)
        list[i]->mSiblingIndex = static_cast<int>(i);
}

void Node::SetAsLastSibling() {
    // One past the end on purpose: the clamp makes it the last place, and a node not in the list
    // is inserted at the end.
    SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

// An empty path gives this node. Among children of the same name the first in sibling order is
// taken, with no second try if the rest of the path fails below it.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Node* next = nullptr;
        for (Node* child : current->mChildren) {
            if (child->Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        // Must stop here: npos + 1 wraps to 0, so nothing would be removed and the same name would
        // be sought again one level down.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(current);
}

// A node counts as a child of itself.
bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* p = this; p; p = p->mParent)
        if (p == &ancestor) return true;
    return false;
}

// Built from the end: "B", then "A/B". If `ancestor` isn't above this node, the path runs from the
// root.
std::string Node::PathFrom(const Node& ancestor) const {
    std::string path;
    for (const Node* p = this; p && p != &ancestor; p = p->mParent)
        path = path.empty() ? p->Name() : p->Name() + "/" + path;
    return path;
}
