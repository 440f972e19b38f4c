#pragma once
// The attach operations of the listeners: the component of a class on a node, added when missing.

#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"

template <class T> T& FindOrAdd(Node& trans) {
    if (T* found = trans.GetComponent<T>()) return *found;
    return trans.Owner().AddComponent<T>();
}
