// NonrecurringRandom: draws numbers of an inclusive range without repetition.
//
// Each cycle draws every number of the pool once, uniformly among those left. When the pool runs empty it
// is refilled with the whole range less the number drawn last (when the range holds more than one number),
// so no number ever comes twice in a row, across refills too: over 0..2 the first cycle draws 0, 1 and 2
// once each, every later cycle the two numbers other than the last one drawn. An empty range (start above
// end) answers its start, with one warning. Uses platform::Random (the game's seeded source).
#pragma once

#include <vector>

class NonrecurringRandom
{
public:
    NonrecurringRandom(int aStartNum, int aEndNum);

    int GetRandomNumber();

    // The numbers not yet drawn in this cycle.
    const std::vector<int>& Pool() const { return _listNumbersRange; }

private:
    void FullRangeNumbersList();

    int _startNum;
    int _endNum;
    std::vector<int> _listNumbersRange;
    int _lastIndex = -1;
    bool _hasLast = false;
    bool _warnedEmpty = false;
};
