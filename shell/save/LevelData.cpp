/*
 * Loads, caches and stores level, purchase and extra-level records as JSON texts in the preference
 * store. A loader first asks its cache, which empties itself when the store generation has
 * changed. On a miss it builds a default record, overlays the stored text, forces the index or id
 * back to the one asked for, and caches the result. Callers change the shared record in place,
 * then either save it, which flushes at once, or stage it for a later flush.
 */
#include "shell/save/LevelData.h"

#include <framework/A.h>
#include <framework/ZilJSON.h>
#include <platform/prefs/PlayerPrefs.h>

#include <algorithm>
#include <map>
#include <memory>

namespace
{
constexpr const char* kSender = "[Records]";

// Fills aRecord from the text stored under aKey. An absent or empty text leaves it as constructed; a text
// that does not parse as an object is logged and leaves it as constructed too.
template <class T> void ReadRecord(const std::string& aKey, T& aRecord)
{
    const std::string text = platform::PlayerPrefs::GetString(aKey, "");
    if (text.empty())
    {
        return;
    }
    try
    {
        ZilJSONNode node = ZilJSON::Parse(text);
        if (!node || !node->AsObject())
        {
            A::Error("Record `" + aKey + "` is not a JSON object; using the default record.", kSender);
            return;
        }
        // Deserialize works on a copy, so a text that throws halfway, say after LevelIndex but
        // before Stars, leaves aRecord untouched rather than half filled.
        T parsed = aRecord;
        ZilJSON::Deserialize(node, parsed);
        aRecord = parsed;
    }
    catch (const std::exception& aError)
    {
        A::Error("Record `" + aKey + "` does not parse (" + aError.what() + "); using the default record.",
                 kSender);
    }
}

template <class T> bool WriteRecord(const std::string& aKey, const T& aRecord)
{
    platform::PlayerPrefs::SetString(aKey, ZilJSON::Serialize(aRecord)->ToString());
    return platform::PlayerPrefs::Save();
}

template <class T> void StageRecord(const std::string& aKey, const T& aRecord)
{
    platform::PlayerPrefs::SetString(aKey, ZilJSON::Serialize(aRecord)->ToString());
}

// One cache per loader: records by index, plus the order they were first loaded in. A cache read from an
// earlier store (PlayerPrefs::SetCurrent since) starts empty; its records are kept, not freed, so the
// references handed out stay valid.
template <class T, class TKey> struct Cache
{
    std::map<TKey, std::unique_ptr<T>> byKey;
    // Points at the records owned by byKey, so the two are filled and cleared together; the map
    // sorts by key and cannot give the load order.
    std::vector<T*> order;
    std::vector<std::unique_ptr<T>> retired;
    uint64_t generation = 0;

    T* Find(const TKey& aKey)
    {
        auto it = byKey.find(aKey);
        return it == byKey.end() ? nullptr : it->second.get();
    }
    // The key must not be in byKey yet: emplace would keep the old record and destroy the new one,
    // leaving a dangling pointer in order. The loaders call Find first.
    T& Add(const TKey& aKey, std::unique_ptr<T> aRecord)
    {
        T* raw = aRecord.get();
        byKey.emplace(aKey, std::move(aRecord));
        order.push_back(raw);
        return *raw;
    }
    Cache& OfCurrentStore()
    {
        const uint64_t now = platform::PlayerPrefs::StoreGeneration();
        if (generation != now)
        {
            generation = now;
            // Moving the unique_ptr leaves the record at its address, so references already handed
            // out survive the clear below.
            for (auto& [key, record] : byKey)
                retired.push_back(std::move(record));
            byKey.clear();
            order.clear();
        }
        return *this;
    }
};

// Access goes through OfCurrentStore, so a store change is noticed at the next call, not at the
// moment it happens.
Cache<LevelData, int32_t>& LevelCache()
{
    static Cache<LevelData, int32_t> cache;
    return cache.OfCurrentStore();
}
Cache<PurchaserData, PurchaseId>& PurchaserCache()
{
    static Cache<PurchaserData, PurchaseId> cache;
    return cache.OfCurrentStore();
}
Cache<HardLevelData, int32_t>& HardCache()
{
    static Cache<HardLevelData, int32_t> cache;
    return cache.OfCurrentStore();
}
// Kept apart from HardCache because both sets use the same index numbers: hard level 3 and epic
// level 3 are different records.
Cache<HardLevelData, int32_t>& EpicCache()
{
    static Cache<HardLevelData, int32_t> cache;
    return cache.OfCurrentStore();
}

HardLevelData& LoadExtra(Cache<HardLevelData, int32_t>& aCache, const char* aPrefix, int32_t aLevelIndex)
{
    if (HardLevelData* found = aCache.Find(aLevelIndex))
    {
        return *found;
    }
    auto record = std::make_unique<HardLevelData>(aLevelIndex);
    ReadRecord(aPrefix + std::to_string(aLevelIndex), *record);
    // The key decides which level this is, whatever the text says.
    record->LevelIndex = aLevelIndex;
    return aCache.Add(aLevelIndex, std::move(record));
}
} // namespace

void LevelData::SetMode(LevelModeId aMode)
{
    // Enumerators compare by value, so their numbers are the ranking: a Passed level (4) given
    // Open (2) stays Passed, while a Skiped one (3) given Passed becomes Passed.
    LevelMode = std::max(LevelMode, aMode);
}

void LevelData::SetStars(int32_t aStars)
{
    Stars = std::max(Stars, aStars);
}

void LevelData::SetScores(int32_t aScores)
{
    Scores = std::max(Scores, aScores);
}

std::string LevelData::Key() const
{
    return "lvl_" + std::to_string(LevelIndex);
}

std::string PurchaserData::Key() const
{
    // The name from the enum's table is part of the key, so changing that text would make stored
    // purchases unreachable.
    return "purchaser_" + ZilEnumToText(PurchaseId);
}

void HardLevelData::SetMode(LevelAdditionalId aMode)
{
    LevelMode = std::max(LevelMode, aMode);
}

void LevelDataLoader::PreloadData(int32_t aTotalLevels)
{
    for (int32_t i = 0; i < aTotalLevels; ++i)
    {
        LoadLevelByIndex(i);
    }
}

LevelData& LevelDataLoader::LoadLevelByIndex(int32_t aLevelIndex)
{
    auto& cache = LevelCache();
    if (LevelData* found = cache.Find(aLevelIndex))
    {
        return *found;
    }
    auto record = std::make_unique<LevelData>(aLevelIndex);
    ReadRecord(record->Key(), *record);
    // A text under lvl_5 that claims LevelIndex 7 still yields record 5; otherwise SaveLevel,
    // which builds its key from this field, would overwrite lvl_7.
    record->LevelIndex = aLevelIndex;
    return cache.Add(aLevelIndex, std::move(record));
}

bool LevelDataLoader::SaveLevel(const LevelData& aLevelData)
{
    return WriteRecord(aLevelData.Key(), aLevelData);
}

void LevelDataLoader::Stage(const LevelData& aLevelData)
{
    StageRecord(aLevelData.Key(), aLevelData);
}

bool LevelDataLoader::SaveLevels(const std::vector<const LevelData*>& aLevels)
{
    for (const LevelData* level : aLevels)
    {
        if (level != nullptr)
        {
            platform::PlayerPrefs::SetString(level->Key(), ZilJSON::Serialize(*level)->ToString());
        }
    }
    return platform::PlayerPrefs::Save();
}


void PurchaserDataLoader::PreloadData()
{
    // Walks the name table rather than a number range, because PurchaseId has gaps in its values.
    for (const auto& entry : ZilEnumNames<PurchaseId>::Table)
    {
        Load(entry.Value);
    }
}

PurchaserData& PurchaserDataLoader::Load(PurchaseId aPurchaseId)
{
    auto& cache = PurchaserCache();
    if (PurchaserData* found = cache.Find(aPurchaseId))
    {
        return *found;
    }
    auto record = std::make_unique<PurchaserData>(aPurchaseId);
    ReadRecord(record->Key(), *record);
    record->PurchaseId = aPurchaseId;
    return cache.Add(aPurchaseId, std::move(record));
}

bool PurchaserDataLoader::Save(const PurchaserData& aPurchaserData)
{
    return WriteRecord(aPurchaserData.Key(), aPurchaserData);
}


void HardLevelDataLoader::PreloadData(int32_t aTotalHardLevels)
{
    for (int32_t i = 0; i < aTotalHardLevels; ++i)
    {
        Load(i);
    }
}

HardLevelData& HardLevelDataLoader::Load(int32_t aLevelIndex)
{
    return LoadExtra(HardCache(), "hard_lvl_", aLevelIndex);
}

bool HardLevelDataLoader::Save(const HardLevelData& aLevelData)
{
    // The record does not know its set, so the prefix comes from the loader: an epic record passed
    // here would be stored under a hard_lvl_ key.
    return WriteRecord("hard_lvl_" + std::to_string(aLevelData.LevelIndex), aLevelData);
}

void HardLevelDataLoader::Stage(const HardLevelData& aLevelData)
{
    StageRecord("hard_lvl_" + std::to_string(aLevelData.LevelIndex), aLevelData);
}

std::vector<HardLevelData*> HardLevelDataLoader::GetLevelData()
{
    // Returns a copy of the list, but its pointers lead to the shared cached records. It holds
    // only levels loaded so far from the current store, so it is empty until PreloadData or Load
    // has run.
    return HardCache().order;
}


void EpicLevelDataLoader::PreloadData(int32_t aTotalEpicLevels)
{
    for (int32_t i = 0; i < aTotalEpicLevels; ++i)
    {
        Load(i);
    }
}

HardLevelData& EpicLevelDataLoader::Load(int32_t aLevelIndex)
{
    return LoadExtra(EpicCache(), "epic_lvl_", aLevelIndex);
}

bool EpicLevelDataLoader::Save(const HardLevelData& aLevelData)
{
    return WriteRecord("epic_lvl_" + std::to_string(aLevelData.LevelIndex), aLevelData);
}

void EpicLevelDataLoader::Stage(const HardLevelData& aLevelData)
{
    StageRecord("epic_lvl_" + std::to_string(aLevelData.LevelIndex), aLevelData);
}

std::vector<HardLevelData*> EpicLevelDataLoader::GetLevelData()
{
    return EpicCache().order;
}


