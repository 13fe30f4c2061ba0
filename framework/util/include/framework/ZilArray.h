// Array functions on a vector taken by reference; those that change the length change it in place.
// "Nothing" is T's default value. Random indexes come from ZilRandom::Range(int, int), both ends included.
#pragma once

#include "framework/ZilRandom.h"

#include <algorithm>
#include <utility>
#include <vector>

class ZilArray
{
public:
    ZilArray() = delete;

    template <class T> static void Add(std::vector<T>& aArray, T aValue) { aArray.push_back(std::move(aValue)); }
    template <class T> static void RemoveAt(std::vector<T>& aArray, int aIndex)
    {
        if (aIndex >= 0 && aIndex < static_cast<int>(aArray.size()))
        {
            aArray.erase(aArray.begin() + aIndex);
        }
    }
    template <class T> static std::vector<T> Clone(const std::vector<T>& aArray) { return aArray; }
    template <class T> static bool Contains(const std::vector<T>& aArray, const T& aValue)
    {
        return std::find(aArray.begin(), aArray.end(), aValue) != aArray.end();
    }
    // -1 when none matches.
    template <class T, class Predicate> static int FindIndex(const std::vector<T>& aArray, Predicate aPredicate)
    {
        for (std::size_t i = 0; i < aArray.size(); ++i)
        {
            if (aPredicate(aArray[i]))
            {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    template <class T> static T First(const std::vector<T>& aArray) { return aArray.empty() ? T{} : aArray.front(); }
    template <class T> static T Last(const std::vector<T>& aArray) { return aArray.empty() ? T{} : aArray.back(); }
    template <class T> static T GetRandom(const std::vector<T>& aArray)
    {
        if (aArray.empty())
        {
            return T{};
        }
        return aArray[static_cast<std::size_t>(ZilRandom::Range(0, static_cast<int>(aArray.size()) - 1))];
    }
    // Nothing when the index is outside.
    template <class T> static T Pop(std::vector<T>& aArray, int aIndex)
    {
        if (aIndex < 0 || aIndex >= static_cast<int>(aArray.size()))
        {
            return T{};
        }
        T value = std::move(aArray[static_cast<std::size_t>(aIndex)]);
        aArray.erase(aArray.begin() + aIndex);
        return value;
    }
    template <class T> static T PopFirst(std::vector<T>& aArray) { return Pop(aArray, 0); }
    template <class T> static T PopLast(std::vector<T>& aArray)
    {
        return Pop(aArray, static_cast<int>(aArray.size()) - 1);
    }
    template <class T> static T PopRandom(std::vector<T>& aArray)
    {
        if (aArray.empty())
        {
            return T{};
        }
        return Pop(aArray, ZilRandom::Range(0, static_cast<int>(aArray.size()) - 1));
    }
    // For i from the last index down to 1, swaps entry i with entry Range(0, i).
    template <class T> static void Shuffle(std::vector<T>& aArray)
    {
        for (int i = static_cast<int>(aArray.size()) - 1; i >= 1; --i)
        {
            std::swap(aArray[static_cast<std::size_t>(i)], aArray[static_cast<std::size_t>(ZilRandom::Range(0, i))]);
        }
    }
    // Nothing when the indexes are equal, negative or outside.
    template <class T> static void Swap(std::vector<T>& aArray, int aIndexA, int aIndexB)
    {
        const int count = static_cast<int>(aArray.size());
        if (aIndexA == aIndexB || aIndexA < 0 || aIndexB < 0 || aIndexA >= count || aIndexB >= count)
        {
            return;
        }
        std::swap(aArray[static_cast<std::size_t>(aIndexA)], aArray[static_cast<std::size_t>(aIndexB)]);
    }
};
