// Per-level, per-item and extra-level records and their loaders.
//
// Each record is one JSON object text under its own preference key:
//   LevelData      "lvl_" + LevelIndex                      (one main level, by game index)
//   PurchaserData  "purchaser_" + the PurchaseId's name     (one shop item)
//   HardLevelData  "hard_lvl_" / "epic_lvl_" + LevelIndex   (one extra level of the hard or epic set)
//
// Caches: every loader keeps each record it has read for the life of the process, one object per index or
// id, so all users share it; a change to a cached record is seen by everyone at once and reaches the store
// only when someone saves it (Save* flushes the store at once). A new current store (PlayerPrefs::
// SetCurrent) empties the caches: records are read again from it. References returned by the loaders stay
// valid for the life of the process (after a store change they are the earlier store's records).
//
// Bad data: a stored text that does not parse as a record is logged as an error and the record starts from
// its default (the text stays in the store until the record is saved again); the game goes on.
// Main thread only.
#pragma once

#include "shell/save/RecordEnums.h"

#include <framework/ZilMembers.h>

#include <cstdint>
#include <string>
#include <vector>

class LevelData
{
public:
    LevelData() = default;
    explicit LevelData(int32_t aLevelIndex) : LevelIndex(aLevelIndex) {}

    int32_t LevelIndex = 0;
    // The scene this index was first played with ("" until then); replays load it again.
    std::string SceneName;
    int32_t Scores = 0;
    int32_t Stars = 0;
    LevelModeId LevelMode = LevelModeId::Close;
    int32_t countLaunch = 0;

    // Each keeps the larger of the stored and the given value.
    void SetMode(LevelModeId aMode);
    void SetStars(int32_t aStars);
    void SetScores(int32_t aScores);

    std::string Key() const;

    template <class TSelf, class TVisitor> static void VisitMembers(TSelf& aSelf, TVisitor& aVisitor)
    {
        aVisitor.Field(JsonFieldAttribute{"LevelIndex"}, aSelf.LevelIndex);
        aVisitor.Field(JsonFieldAttribute{"SceneName"}, aSelf.SceneName);
        aVisitor.Field(JsonFieldAttribute{"Scores"}, aSelf.Scores);
        aVisitor.Field(JsonFieldAttribute{"Stars"}, aSelf.Stars);
        aVisitor.Field(JsonFieldAttribute{"LevelMode"}, aSelf.LevelMode);
        aVisitor.Field(JsonFieldAttribute{"countLaunch"}, aSelf.countLaunch);
    }
};

class PurchaserData
{
public:
    PurchaserData() = default;
    explicit PurchaserData(::PurchaseId aId) : PurchaseId(aId) {}

    ::PurchaseId PurchaseId = ::PurchaseId::CowboyHat;
    bool HasSelected = false;
    bool HasBought = false;

    std::string Key() const;

    template <class TSelf, class TVisitor> static void VisitMembers(TSelf& aSelf, TVisitor& aVisitor)
    {
        aVisitor.Field(JsonFieldAttribute{"PurchaseId"}, aSelf.PurchaseId);
        aVisitor.Field(JsonFieldAttribute{"HasSelected"}, aSelf.HasSelected);
        aVisitor.Field(JsonFieldAttribute{"HasBought"}, aSelf.HasBought);
    }
};

// One extra level; the same class serves the hard and the epic set (the loader decides the key prefix).
class HardLevelData
{
public:
    HardLevelData() = default;
    explicit HardLevelData(int32_t aLevelIndex) : LevelIndex(aLevelIndex) {}

    int32_t LevelIndex = 0;
    LevelAdditionalId LevelMode = LevelAdditionalId::Lock;

    // Keeps the larger of the stored and the given mode.
    void SetMode(LevelAdditionalId aMode);

    template <class TSelf, class TVisitor> static void VisitMembers(TSelf& aSelf, TVisitor& aVisitor)
    {
        aVisitor.Field(JsonFieldAttribute{"LevelIndex"}, aSelf.LevelIndex);
        aVisitor.Field(JsonFieldAttribute{"LevelMode"}, aSelf.LevelMode);
    }
};

class LevelDataLoader
{
public:
    LevelDataLoader() = delete;
    // LoadLevelByIndex for 0 .. aTotalLevels - 1, in order.
    static void PreloadData(int32_t aTotalLevels);
    // The cached record of that game index; on first use read from "lvl_" + index (a new record with mode
    // Close and no scene name when nothing usable is stored). Indexes past the configured list are
    // records of their own.
    static LevelData& LoadLevelByIndex(int32_t aLevelIndex);
    // Stores the record's JSON under "lvl_" + its index and flushes; false when the flush failed.
    static bool SaveLevel(const LevelData& aLevelData);
    // Sets the record's key without making it durable: the next save of the store (a SaveBox write in
    // the same step) carries it in the same transaction, so the two change together or not at all.
    static void Stage(const LevelData& aLevelData);
    // Stores every record's JSON and flushes once: one transaction however many records.
    static bool SaveLevels(const std::vector<const LevelData*>& aLevels);
};

class PurchaserDataLoader
{
public:
    PurchaserDataLoader() = delete;
    // Load for every PurchaseId member in value order.
    static void PreloadData();
    static PurchaserData& Load(PurchaseId aPurchaseId);
    static bool Save(const PurchaserData& aPurchaserData);
};

class HardLevelDataLoader
{
public:
    HardLevelDataLoader() = delete;
    // Sets the record's key without making it durable: the next save of the store (a SaveBox write in
    // the same step) carries it in the same transaction, so the two change together or not at all.
    static void Stage(const HardLevelData& aLevelData);
    static void PreloadData(int32_t aTotalHardLevels);
    static HardLevelData& Load(int32_t aLevelIndex);
    static bool Save(const HardLevelData& aLevelData);
    // The cached records in the order they were first loaded.
    static std::vector<HardLevelData*> GetLevelData();
};

class EpicLevelDataLoader
{
public:
    EpicLevelDataLoader() = delete;
    // Sets the record's key without making it durable: the next save of the store (a SaveBox write in
    // the same step) carries it in the same transaction, so the two change together or not at all.
    static void Stage(const HardLevelData& aLevelData);
    static void PreloadData(int32_t aTotalEpicLevels);
    static HardLevelData& Load(int32_t aLevelIndex);
    static bool Save(const HardLevelData& aLevelData);
    static std::vector<HardLevelData*> GetLevelData();
};

