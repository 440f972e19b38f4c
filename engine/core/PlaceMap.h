#pragma once
// A string-keyed map that iterates in the order of its places: a new key takes the place of the most
// recently removed key whose place is still free, otherwise a new place after all others. With no removals
// this is insertion order. The scheduler and the window manager depend on this order for ties and call
// orders.

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

template <class V> class PlaceMap {
public:
    /// Adds key -> value; throws std::invalid_argument when the key is present (the entry is not replaced).
    V& Insert(const std::string& key, V value) {
        if (mIndex.count(key)) throw std::invalid_argument("key already present: " + key);
        size_t place;
        if (!mFree.empty()) {
            place = mFree.back();
            mFree.pop_back();
            mPlaces[place] = Place{key, std::move(value), true};
        } else {
            place = mPlaces.size();
            mPlaces.push_back(Place{key, std::move(value), true});
        }
        mIndex.emplace(key, place);
        ++mCount;
        return mPlaces[place].Value;
    }
    /// Sets the value of a present key, or inserts it.
    V& Set(const std::string& key, V value) {
        if (V* found = Find(key)) return *found = std::move(value);
        return Insert(key, std::move(value));
    }
    /// Removes the key; false when absent.
    bool Erase(const std::string& key) {
        auto it = mIndex.find(key);
        if (it == mIndex.end()) return false;
        Place& p = mPlaces[it->second];
        p.Used = false;
        p.Value = V();
        p.Key.clear();
        mFree.push_back(it->second);
        mIndex.erase(it);
        --mCount;
        return true;
    }
    /// Empties the map and its places, as in a new map.
    void Clear() {
        mPlaces.clear();
        mFree.clear();
        mIndex.clear();
        mCount = 0;
    }

    [[nodiscard]] V* Find(const std::string& key) {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : &mPlaces[it->second].Value;
    }
    [[nodiscard]] const V* Find(const std::string& key) const {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : &mPlaces[it->second].Value;
    }
    [[nodiscard]] bool Contains(const std::string& key) const { return mIndex.count(key) != 0; }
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
    struct Place {
        std::string Key;
        V Value{};
        bool Used = false;
    };
    std::vector<Place> mPlaces;
    std::vector<size_t> mFree; // most recently freed last
    std::unordered_map<std::string, size_t> mIndex;
    size_t mCount = 0;
};
