// NameGenerator: random player names, first names, middle names and place names from four word lists.
//
// A pick is one list entry, never a combination: the entry at ZilRandom::Range(0, count - 1), the
// framework's inclusive integer range, so the first and the last entry each come up half as often as any
// other. An empty list gives "". NameGeneratorLoader caches one generator for the process: GetLite reads
// only the names list (the leaderboard's need), GetFull all four. Main thread only.
#pragma once

#include <framework/ZilJSON.h>

#include <memory>
#include <string>

class NameGenerator
{
public:
    // A list that is not given becomes an empty one.
    explicit NameGenerator(std::shared_ptr<ZilJSONArray> aNames = nullptr,
                           std::shared_ptr<ZilJSONArray> aFirstNames = nullptr,
                           std::shared_ptr<ZilJSONArray> aMiddleNames = nullptr,
                           std::shared_ptr<ZilJSONArray> aPlaces = nullptr);

    std::string GetName() const;
    std::string GetFirstName() const;
    std::string GetMiddleName() const;
    std::string GetPlace() const;

    int NameCount() const;

private:
    static std::string Pick(const std::shared_ptr<ZilJSONArray>& aList);

    std::shared_ptr<ZilJSONArray> _names;
    std::shared_ptr<ZilJSONArray> _firstNames;
    std::shared_ptr<ZilJSONArray> _middleNames;
    std::shared_ptr<ZilJSONArray> _places;
};

class NameGeneratorLoader
{
public:
    NameGeneratorLoader() = delete;

    // The cached generator, lite or full; else one with the names list only.
    static std::shared_ptr<NameGenerator> GetLite();
    // The cached generator when it is full; else a new one with all four lists, which replaces it.
    static std::shared_ptr<NameGenerator> GetFull();
    // Forgets the cached generator (tests, a content reload).
    static void Reset();

private:
    static inline std::shared_ptr<NameGenerator> _generator;
    static inline bool _isFull = false;
};
