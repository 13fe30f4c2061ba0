/*
 * Keeps a pool of the integers not yet drawn and takes one from a random position per call. The
 * constructor fills the pool, and the draw that empties it refills it at once, so between calls
 * the pool is empty only when the range itself is.
 */
#include "shell/util/NonrecurringRandom.h"

#include <framework/A.h>
#include <platform/core/Random.h>

#include <algorithm>

NonrecurringRandom::NonrecurringRandom(int aStartNum, int aEndNum) : _startNum(aStartNum), _endNum(aEndNum)
{
    FullRangeNumbersList();
}

int NonrecurringRandom::GetRandomNumber()
{
    if (_listNumbersRange.empty())
    {
        if (!_warnedEmpty)
        {
            _warnedEmpty = true;
            A::Warning("NonrecurringRandom over the empty range " + std::to_string(_startNum) + ".." +
                           std::to_string(_endNum) + " answers its start.",
                       "[NonrecurringRandom]");
        }
        return _startNum;
    }
    const int position = platform::Random::Range(0, static_cast<int>(_listNumbersRange.size()));
    const int number = _listNumbersRange[static_cast<std::size_t>(position)];
    _listNumbersRange.erase(_listNumbersRange.begin() + position);
    // Both fields must be set before the refill below, which reads them to leave this number out.
    _lastIndex = number;
    _hasLast = true;
    if (_listNumbersRange.empty())
    {
        FullRangeNumbersList();
    }
    return number;
}

void NonrecurringRandom::FullRangeNumbersList()
{
    _listNumbersRange.clear();
    // The counter is wider than int, so an end of INT_MAX still ends the loop instead of
    // overflowing.
    for (long long n = _startNum; n <= _endNum; ++n)
    {
        _listNumbersRange.push_back(static_cast<int>(n));
    }
    // The number drawn last leaves the new cycle (looked up by value, whatever the range starts at).
    if (_hasLast && _listNumbersRange.size() > 1)
    {
        const auto it = std::find(_listNumbersRange.begin(), _listNumbersRange.end(), _lastIndex);
        if (it != _listNumbersRange.end())
        {
            _listNumbersRange.erase(it);
        }
    }
}
