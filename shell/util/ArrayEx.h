// ArrayEx: small operations over a std::vector used as an array. Operations that change the length
// change the caller's vector; the element getters answer nullopt where the array has nothing to give.
// Random picks use platform::Random (the game's seeded source). Main thread only.
#pragma once

#include <platform/core/Random.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

class ArrayEx
{
public:
    ArrayEx() = delete;

    template <class T> static void Add(std::vector<T>& aArray, T aValue) { aArray.push_back(std::move(aValue)); }
    template <class T> static std::vector<T> Clone(const std::vector<T>& aArray) { return aArray; }
    template <class T> static bool Contains(const std::vector<T>& aArray, const T& aValue)
    {
        return std::find(aArray.begin(), aArray.end(), aValue) != aArray.end();
    }
    template <class T> static std::optional<T> First(const std::vector<T>& aArray)
    {
        return aArray.empty() ? std::nullopt : std::optional<T>(aArray.front());
    }
    template <class T> static std::optional<T> Last(const std::vector<T>& aArray)
    {
        return aArray.empty() ? std::nullopt : std::optional<T>(aArray.back());
    }
    // The element at aIndex, removed; nullopt (and no change) for an index outside the array.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
// GCC 12 reports the guarded access below for constant out-of-range indexes it has already ruled out.
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
    template <class T> static std::optional<T> Pop(std::vector<T>& aArray, int aIndex)
    {
        if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= aArray.size())
        {
            return std::nullopt;
        }
        const auto it = aArray.begin() + aIndex;
        std::optional<T> value(std::move(*it));
        aArray.erase(it);
        return value;
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    template <class T> static std::optional<T> PopFirst(std::vector<T>& aArray) { return Pop(aArray, 0); }
    template <class T> static std::optional<T> PopLast(std::vector<T>& aArray)
    {
        return Pop(aArray, static_cast<int>(aArray.size()) - 1);
    }
    // A uniformly chosen element (every element can be drawn).
    template <class T> static std::optional<T> GetRandom(const std::vector<T>& aArray)
    {
        if (aArray.empty())
        {
            return std::nullopt;
        }
        return aArray[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(aArray.size())))];
    }
    template <class T> static std::optional<T> PopRandom(std::vector<T>& aArray)
    {
        if (aArray.empty())
        {
            return std::nullopt;
        }
        return Pop(aArray, platform::Random::Range(0, static_cast<int>(aArray.size())));
    }
    // A new array without the element at aIndex (which lies within the array).
    template <class T> static std::vector<T> RemoveAt(const std::vector<T>& aArray, int aIndex)
    {
        std::vector<T> copy = aArray;
        if (aIndex >= 0 && aIndex < static_cast<int>(copy.size()))
        {
            copy.erase(copy.begin() + aIndex);
        }
        return copy;
    }
    // Sattolo's shuffle: every element ends at a different position.
    template <class T> static void Shuffle(std::vector<T>& aArray)
    {
        for (int i = static_cast<int>(aArray.size()) - 1; i >= 1; --i)
        {
            const int j = platform::Random::Range(0, i);
            std::swap(aArray[static_cast<std::size_t>(i)], aArray[static_cast<std::size_t>(j)]);
        }
    }
    // Nothing when the indexes are equal, negative or outside the array.
    template <class T> static void Swap(std::vector<T>& aArray, int aIndexA, int aIndexB)
    {
        const int size = static_cast<int>(aArray.size());
        if (aIndexA == aIndexB || aIndexA < 0 || aIndexB < 0 || aIndexA >= size || aIndexB >= size)
        {
            return;
        }
        std::swap(aArray[static_cast<std::size_t>(aIndexA)], aArray[static_cast<std::size_t>(aIndexB)]);
    }
};
