#pragma once
// A string-keyed map that iterates in the order of its places: a new key takes the place of the most
// recently removed key whose place is still free, otherwise a new place after all others. With no removals
// this is insertion order. The scheduler and the window manager depend on this order for ties and call
// orders. Keys are found by a scan: the maps hold a handful of keys, and a freed place keeps its room, so
// taking it again allocates nothing.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <class V> class PlaceMap {
public:
    /// Adds key -> value; throws std::invalid_argument when the key is present (the entry is not replaced).
    V& Insert(const std::string& key, V value) {
        if (Contains(key)) throw std::invalid_argument("key already present: " + key);
        size_t place;
        if (!mFree.empty()) {
            place = mFree.back();
            mFree.pop_back();
        } else {
            place = mPlaces.size();
            mPlaces.emplace_back();
        }
        Place& p = mPlaces[place];
        p.Key.assign(key);
        p.Value = std::move(value);
        p.Used = true;
        ++mCount;
        return p.Value;
    }
    /// Sets the value of a present key, or inserts it.
    V& Set(const std::string& key, V value) {
        if (V* found = Find(key)) return *found = std::move(value);
        return Insert(key, std::move(value));
    }
    /// Removes the key; false when absent.
    bool Erase(const std::string& key) {
        const size_t place = placeOf(key);
        if (place == kNone) return false;
        Place& p = mPlaces[place];
        p.Used = false;
        p.Value = V();
        p.Key.clear();
        mFree.push_back(place);
        --mCount;
        return true;
    }
    /// Empties the map and its places, as in a new map.
    void Clear() {
        mPlaces.clear();
        mFree.clear();
        mCount = 0;
    }
    /// Room for `count` places, so that inserting up to that many allocates nothing.
    void Reserve(size_t count) {
        mPlaces.reserve(count);
        mFree.reserve(count);
    }

    [[nodiscard]] V* Find(const std::string& key) {
        const size_t place = placeOf(key);
        return place == kNone ? nullptr : &mPlaces[place].Value;
    }
    [[nodiscard]] const V* Find(const std::string& key) const {
        const size_t place = placeOf(key);
        return place == kNone ? nullptr : &mPlaces[place].Value;
    }
    [[nodiscard]] bool Contains(const std::string& key) const { return placeOf(key) != kNone; }
    [[nodiscard]] size_t Size() const noexcept { return mCount; }
    [[nodiscard]] bool Empty() const noexcept { return mCount == 0; }

    /// Calls f(key, value) for every entry in place order. The map must not change during the walk.
    template <class F> void ForEach(F&& f) {
        for (Place& p : mPlaces)
            if (p.Used) f(static_cast<const std::string&>(p.Key), p.Value);
    }
    template <class F> void ForEach(F&& f) const {
        for (const Place& p : mPlaces)
            if (p.Used) f(p.Key, p.Value);
    }
    /// The keys in place order.
    [[nodiscard]] std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        keys.reserve(mCount);
        ForEach([&](const std::string& k, const V&) { keys.push_back(k); });
        return keys;
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    [[nodiscard]] size_t placeOf(std::string_view key) const {
        for (size_t i = 0; i < mPlaces.size(); ++i)
            if (mPlaces[i].Used && mPlaces[i].Key == key) return i;
        return kNone;
    }

    struct Place {
        std::string Key;
        V Value{};
        bool Used = false;
    };
    std::vector<Place> mPlaces;
    std::vector<size_t> mFree; // most recently freed last
    size_t mCount = 0;
};
