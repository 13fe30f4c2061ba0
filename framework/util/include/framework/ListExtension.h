// Operations on lists (std::vector, std::deque or any list with the same members). "Nothing" is the
// element type's default value; none of these fails on an empty list or an index outside it. Random
// indexes come from ZilRandom::Range(int, int), both ends included.
#pragma once

#include "framework/ZilRandom.h"

#include <utility>

class ListExtension
{
public:
    ListExtension() = delete;

    template <class List> static typename List::value_type PopFirst(List& aList) { return Pop(aList, 0); }
    template <class List> static typename List::value_type PopLast(List& aList)
    {
        return Pop(aList, static_cast<int>(aList.size()) - 1);
    }
    // Nothing when aIndex < 0 or aIndex >= count.
    template <class List> static typename List::value_type Pop(List& aList, int aIndex)
    {
        if (aIndex < 0 || aIndex >= static_cast<int>(aList.size()))
        {
            return typename List::value_type{};
        }
        auto at = aList.begin() + aIndex;
        typename List::value_type value = std::move(*at);
        aList.erase(at);
        return value;
    }
    template <class List> static typename List::value_type PopRandom(List& aList)
    {
        if (aList.empty())
        {
            return typename List::value_type{};
        }
        return Pop(aList, ZilRandom::Range(0, static_cast<int>(aList.size()) - 1));
    }
    // Not removed.
    template <class List> static typename List::value_type GetRandom(const List& aList)
    {
        if (aList.empty())
        {
            return typename List::value_type{};
        }
        return aList[static_cast<std::size_t>(ZilRandom::Range(0, static_cast<int>(aList.size()) - 1))];
    }
    template <class List> static typename List::value_type First(const List& aList)
    {
        return aList.empty() ? typename List::value_type{} : aList.front();
    }
    template <class List> static typename List::value_type Last(const List& aList)
    {
        return aList.empty() ? typename List::value_type{} : aList.back();
    }
    template <class List> static List Clone(const List& aList) { return aList; }
    // For i from count - 1 down to 1, exchanges i with Range(0, i): a list of 0 or 1 draws nothing.
    template <class List> static void Shuffle(List& aList)
    {
        for (int i = static_cast<int>(aList.size()) - 1; i >= 1; --i)
        {
            using std::swap;
            swap(aList[static_cast<std::size_t>(i)], aList[static_cast<std::size_t>(ZilRandom::Range(0, i))]);
        }
    }
    // Nothing when the indexes are equal, either is negative or either is >= count.
    template <class List> static void Swap(List& aList, int aIndexA, int aIndexB)
    {
        const int count = static_cast<int>(aList.size());
        if (aIndexA == aIndexB || aIndexA < 0 || aIndexB < 0 || aIndexA >= count || aIndexB >= count)
        {
            return;
        }
        using std::swap;
        swap(aList[static_cast<std::size_t>(aIndexA)], aList[static_cast<std::size_t>(aIndexB)]);
    }
};
