#pragma once
// A scene node: placement in its parent and the hierarchy of its scene object.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

class SceneObject;
class UINode;

class Node : public Object {
public:
    explicit Node(SceneObject& owner);
    ~Node() override;

    [[nodiscard]] SceneObject& Owner() const noexcept { return mOwner; }
    [[nodiscard]] const std::string& Name() const;
    /// Component lookup on the owning scene object (see SceneObject).
    template <class T> [[nodiscard]] T* GetComponent() const;

    // World placement
    [[nodiscard]] Vec3 Position() const;
    void SetPosition(const Vec3& position);
    [[nodiscard]] Quat Rotation() const;
    void SetRotation(const Quat& rotation);
    /// Euler angles in degrees.
    [[nodiscard]] Vec3 EulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    [[nodiscard]] Vec3 Forward() const;
    [[nodiscard]] Vec3 Right() const;
    [[nodiscard]] Vec3 Up() const;
    /// Turns the node to look along `direction` with world up; a zero vector changes nothing.
    void SetForward(const Vec3& direction);
    /// Rotates about `axis` by `degrees`; the axis is in the node's own space unless `worldAxis`.
    void Rotate(const Vec3& axis, float degrees, bool worldAxis = false);
    [[nodiscard]] Vec3 LossyScale() const;

    // Local placement (in the parent's space)
    [[nodiscard]] const Vec3& LocalPosition() const noexcept { return mLocalPosition; }
    void SetLocalPosition(const Vec3& position);
    [[nodiscard]] const Quat& LocalRotation() const noexcept { return mLocalRotation; }
    void SetLocalRotation(const Quat& rotation);
    [[nodiscard]] Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);
    [[nodiscard]] const Vec3& LocalScale() const noexcept { return mLocalScale; }
    void SetLocalScale(const Vec3& scale);

    [[nodiscard]] const glm::mat4& LocalToWorld() const;
    [[nodiscard]] Vec3 TransformPoint(const Vec3& local) const;
    [[nodiscard]] Vec3 InverseTransformPoint(const Vec3& world) const;
    /// Grows whenever the world placement of this node changes (its own or an ancestor's).
    [[nodiscard]] uint64_t PlacementVersion() const noexcept;

    // Hierarchy
    [[nodiscard]] Node* Parent() const noexcept { return mParent; }
    /// Re-parents under `parent` (null: scene root). keepWorld keeps the world placement, else the local
    /// values.
    void SetParent(Node* parent, bool keepWorld = true);
    [[nodiscard]] size_t ChildCount() const noexcept { return mChildren.size(); }
    [[nodiscard]] Node& Child(size_t index) const { return *mChildren.at(index); }
    [[nodiscard]] const std::vector<Node*>& Children() const noexcept { return mChildren; }
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// The descendant at a path of child names "A/B/C", or null.
    [[nodiscard]] Node* Find(std::string_view path) const;
    [[nodiscard]] bool IsChildOf(const Node& ancestor) const;
    /// The path of names from `ancestor` (exclusive) down to this node, "A/B"; empty for the ancestor itself.
    [[nodiscard]] std::string PathFrom(const Node& ancestor) const;

    [[nodiscard]] virtual UINode* AsUI() noexcept { return nullptr; }
    [[nodiscard]] virtual const UINode* AsUI() const noexcept { return nullptr; }

protected:
    void MarkDirty();

private:
    friend class Scene;
    std::vector<Node*>& SiblingList() const;
    void markWorldDirty();
    void appendTo(std::vector<Node*>& list);
    /// Takes the node out of its sibling list (the others keep their order).
    void leave();
    /// Writes each node's index from `from` to the end of `list` into it.
    static void renumber(const std::vector<Node*>& list, size_t from);

    SceneObject& mOwner;
    Node* mParent = nullptr;
    std::vector<Node*> mChildren;
    Vec3 mLocalPosition;
    Quat mLocalRotation{1, 0, 0, 0};
    Vec3 mLocalScale{1, 1, 1};
    mutable glm::mat4 mWorld{1.0f};
    // A stale world matrix means stale ones below it: marking stops at a subtree already stale.
    mutable bool mWorldDirty = true;
    uint64_t mStamp = 0; // the scene's placement stamp at this node's latest own change
    // Where it was in its sibling list when last known; checked before it is trusted, so a list changed
    // elsewhere costs one renumbering, not a search per node.
    mutable int mSiblingIndex = -1;
};
