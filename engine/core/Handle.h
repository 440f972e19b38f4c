#pragma once
// Weak, generation-checked references to engine objects.

#include "engine/core/Object.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

/// Thrown when a dead handle is dereferenced; the engine's callback guard reports it with the component.
class DeadHandleError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A weak reference that compares by identity, works as a map key and tells whether its object still lives.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {
        if (object) {
            mIndex = object->SlotIndex();
            mGeneration = object->Generation();
        }
    }
    Handle(T& object) : Handle(&object) {}
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Handle(const Handle<U>& other)
        : mIndex(other.RawIndex()), mGeneration(other.RawGeneration()) {}

    /// The object, or null once it has been destroyed.
    [[nodiscard]] T* Get() const noexcept {
        return mGeneration ? static_cast<T*>(Object::Resolve(mIndex, mGeneration)) : nullptr;
    }
    [[nodiscard]] bool IsAlive() const noexcept { return Get() != nullptr; }
    [[nodiscard]] bool IsEmpty() const noexcept { return mGeneration == 0; }
    explicit operator bool() const noexcept { return IsAlive(); }

    /// Dereferencing an empty or dead handle throws DeadHandleError.
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    void Reset() noexcept { *this = Handle(); }

    friend bool operator==(const Handle& a, const Handle& b) noexcept {
        return a.mIndex == b.mIndex && a.mGeneration == b.mGeneration;
    }
    friend bool operator<(const Handle& a, const Handle& b) noexcept {
        return a.mIndex != b.mIndex ? a.mIndex < b.mIndex : a.mGeneration < b.mGeneration;
    }

    [[nodiscard]] uint32_t RawIndex() const noexcept { return mIndex; }
    [[nodiscard]] uint32_t RawGeneration() const noexcept { return mGeneration; }

private:
    T& Checked() const {
        T* object = Get();
        if (!object)
            throw DeadHandleError(mGeneration ? "dereferenced a handle to a destroyed object"
                                              : "dereferenced an empty handle");
        return *object;
    }

    uint32_t mIndex = 0;
    uint32_t mGeneration = 0; // 0: empty
};

template <class T> struct std::hash<Handle<T>> {
    size_t operator()(const Handle<T>& h) const noexcept {
        return std::hash<uint64_t>()((uint64_t(h.RawIndex()) << 32) | h.RawGeneration());
    }
};
