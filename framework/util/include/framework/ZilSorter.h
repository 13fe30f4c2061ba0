// A list of entries with a float sort index. Sort(-1) orders by ascending index, Sort(1) by descending;
// the sort is not stable, so equal indexes keep no guaranteed order.
#pragma once

#include <algorithm>
#include <vector>

template <class T> struct SorterData
{
    T userData{};
    float sortIndex = 0.0f;
};

template <class T> class ZilSorter
{
public:
    void Add(T aData, float aSortIndex) { _items.push_back({std::move(aData), aSortIndex}); }
    bool Contains(const T& aData) const
    {
        return std::any_of(_items.begin(), _items.end(), [&](const SorterData<T>& aItem) { return aItem.userData == aData; });
    }
    // Removes the first entry holding aData.
    bool Remove(const T& aData)
    {
        auto at = std::find_if(_items.begin(), _items.end(),
                               [&](const SorterData<T>& aItem) { return aItem.userData == aData; });
        if (at == _items.end())
        {
            return false;
        }
        _items.erase(at);
        return true;
    }
    void RemoveAt(int aIndex) { _items.erase(_items.begin() + aIndex); }
    SorterData<T>& operator[](int aIndex) { return _items[static_cast<std::size_t>(aIndex)]; }
    const SorterData<T>& operator[](int aIndex) const { return _items[static_cast<std::size_t>(aIndex)]; }
    T& GetAt(int aIndex) { return _items[static_cast<std::size_t>(aIndex)].userData; }
    void SetIndex(int aIndex, float aSortIndex) { _items[static_cast<std::size_t>(aIndex)].sortIndex = aSortIndex; }
    void Clear() { _items.clear(); }
    int Count() const { return static_cast<int>(_items.size()); }

    void Sort(int aSortOrder)
    {
        // comparison(a, b) = aSortOrder when a < b: a goes first exactly when that is negative.
        std::sort(_items.begin(), _items.end(), [aSortOrder](const SorterData<T>& aA, const SorterData<T>& aB) {
            if (aA.sortIndex < aB.sortIndex)
            {
                return aSortOrder < 0;
            }
            if (aA.sortIndex > aB.sortIndex)
            {
                return -aSortOrder < 0;
            }
            return false;
        });
    }

private:
    std::vector<SorterData<T>> _items;
};
