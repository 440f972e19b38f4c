/*
 * Moves each item between two lists: AddItem takes a node from the pool or copies the template,
 * places it and starts its hop, and the item's OnEnd brings it back through onItemEnd.
 */
#include "anim/AutoFlyTo.h"

#include "anim/AutoFlyItem.h"
#include "engine/core/ContentError.h"
#include "engine/core/Scene.h"

#include <algorithm>

void AutoFlyTo::Reflect(Fields& f) {
    f.Add("Item", &AutoFlyTo::Item).CopiesUnder(".");
    f.Add("Target", &AutoFlyTo::Target);
    f.Require("Item", "the item template, a node with an AutoFlyItem, that every flying item copies");
    f.Require("Target", "the node the items fly to");
}

void AutoFlyTo::AddItem(const Vec3& startPos) {
    // Checked before takeItem, so a refused launch takes nothing out of the pool.
    if (!Target) {
        ReportContentError(*this, "Target", "is not set; no item is launched");
        return;
    }
    Node* item = takeItem();
    if (!item) return;
    AutoFlyItem::SetPositionOf(*item, startPos);
    AutoFlyItem& fly = *item->GetComponent<AutoFlyItem>();
    fly.Target = Target;
    fly.StartJump();
    // A handle, not a bare this: an item that outlives the group then ends its flight without
    // calling it.
    fly.OnEnd = [self = Handle<AutoFlyTo>(this)](Handle<Node> ended) {
        if (AutoFlyTo* group = self.Get()) group->onItemEnd(ended);
    };
    mItems.emplace_back(item);
}

Node* AutoFlyTo::takeItem() {
    while (!mItemPool.empty()) {
        Node* pooled = mItemPool.front().Get();
        mItemPool.pop_front();
        if (!pooled) continue; // destroyed by someone else meanwhile
        pooled->Owner().SetActive(true);
        return pooled;
    }
    Node* model = Item.Get();
    if (!model || !model->GetComponent<AutoFlyItem>()) {
        ReportContentError(*this, "Item",
                           model ? "has no AutoFlyItem; no item is launched"
                                 : "is not set; no item is launched");
        return nullptr;
    }
    if (RefuseCopyInto(*this, "Item", *model, GetNode())) return nullptr;
    SceneObject& original = model->Owner();
    // Active while copied, since AddItem activates nothing itself and a new copy must come out
    // running.
    original.SetActive(true);
    SceneObject& copy = GetScene().Instantiate(original, &GetNode());
    original.SetActive(false);
    return &copy.GetNode();
}

void AutoFlyTo::onItemEnd(Handle<Node> item) {
    if (Node* n = item.Get()) n->Owner().SetActive(false);
    mItemPool.push_back(item);
    std::erase(mItems, item);
    if (mItems.empty()) GetSceneObject().SetActive(false);
    // Last, so the callback sees updated lists: with two in flight and an empty pool, the first
    // arrival reads InFlight 1, Pooled 1.
    if (OnHitTarget) OnHitTarget();
}
