#include "platform/prefs/PreferenceStore.h"

#include "ServiceLog.h"

#include <cmath>
#include <limits>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <set>
#include <system_error>
#include <variant>

namespace platform
{
namespace
{

constexpr std::string_view kWhere = "prefs";

// Stored type tags; the numbers are on disk, never renumber them.
enum class ValueType : int
{
    Int = 0,
    Float = 1,
    String = 2,
};

using Value = std::variant<int32_t, float, std::string>;

std::string UtcStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

bool IsCorruption(int aCode)
{
    const int primary = aCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace

struct PreferenceStore::Impl
{
    // std::less<> lets string_view keys look up without building a string.
    std::map<std::string, Value, std::less<>> values;
    // Keys changed since the last good save: true = write the current value, false = delete the row.
    std::map<std::string, bool, std::less<>> dirty;
    bool clearAll = false;
    // Until the table has been read once, a read serves a default the disk may contradict: such keys
    // are noted, and when the table is read at last the disk's value wins over a write derived from
    // that default (a session count read as 0 and written as 1 must not replace the real count).
    bool tableRead = false;
    bool retriedBeforeRead = false;
    std::set<std::string, std::less<>> readBlind;
    std::set<std::string, std::less<>> wrongType;

    std::filesystem::path path;
    std::filesystem::path movedAside;
    bool persistent = false;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;

    ~Impl() { Close(); }

    void Close()
    {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        upsert = nullptr;
        remove = nullptr;
        if (db)
        {
            sqlite3_close_v2(db);
            db = nullptr;
        }
    }

    void LogSqlite(std::string_view aWhat, int aCode)
    {
        std::string message(aWhat);
        message += " (";
        message += path.string();
        message += "): ";
        message += db ? sqlite3_errmsg(db) : sqlite3_errstr(aCode);
        Log(LogLevel::Error, kWhere, message);
    }

    int Exec(const char* aSql) { return sqlite3_exec(db, aSql, nullptr, nullptr, nullptr); }

    // Opens the file and reads the table. Keys with pending changes keep their in-memory value, so a store
    // that could not open at first merges what is on disk when it finally can (except keys read blind,
    // see readBlind).
    enum class OpenResult
    {
        Ok,
        Corrupt,
        Failed
    };

    OpenResult TryOpen()
    {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK)
        {
            LogSqlite("cannot open preference database", rc);
            Close();
            return OpenResult::Failed;
        }
        // A short wait rides out a checkpoint by another tool; the frame never waits long.
        sqlite3_busy_timeout(db, 200);
        const char* setup = "PRAGMA journal_mode=WAL;"
                            "PRAGMA synchronous=FULL;"
                            "CREATE TABLE IF NOT EXISTS prefs("
                            " key TEXT PRIMARY KEY NOT NULL,"
                            " type INTEGER NOT NULL,"
                            " value) WITHOUT ROWID;";
        rc = Exec(setup);
        if (rc == SQLITE_OK)
        {
            rc = ReadTable();
        }
        if (rc == SQLITE_OK)
        {
            return OpenResult::Ok;
        }
        const bool corrupt = IsCorruption(rc) || IsCorruption(sqlite3_extended_errcode(db));
        LogSqlite(corrupt ? "preference database is corrupt" : "cannot read preference database", rc);
        Close();
        return corrupt ? OpenResult::Corrupt : OpenResult::Failed;
    }

    int ReadTable()
    {
        sqlite3_stmt* select = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
        if (rc != SQLITE_OK)
        {
            return rc;
        }
        // On a plain open nothing is pending: rows go straight into the map, in key order (the table's
        // BINARY order is the map's byte order), so each insert is at the end.
        const bool direct = values.empty() && dirty.empty() && !clearAll;
        std::map<std::string, Value, std::less<>> merged;
        auto& read = direct ? values : merged;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW)
        {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
            switch (static_cast<ValueType>(sqlite3_column_int(select, 1)))
            {
            case ValueType::Int:
                read.emplace_hint(read.end(), std::move(key), static_cast<int32_t>(sqlite3_column_int64(select, 2)));
                break;
            case ValueType::Float: {
                const double stored = sqlite3_column_double(select, 2);
                // A value a float cannot hold would read as infinite and be written back so.
                if (!std::isfinite(stored) || std::fabs(stored) > std::numeric_limits<float>::max())
                {
                    Log(LogLevel::Error, kWhere,
                        "entry \"" + key + "\" holds " + std::to_string(stored) + ", which no float holds; skipped (" +
                            path.string() + ")");
                    break;
                }
                read.emplace_hint(read.end(), std::move(key), static_cast<float>(stored));
                break;
            }
            case ValueType::String: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
                read.emplace_hint(read.end(), std::move(key),
                                  std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 2))));
                break;
            }
            default:
                Log(LogLevel::Error, kWhere, "entry \"" + key + "\" has an unknown type; skipped (" + path.string() + ")");
                break;
            }
        }
        sqlite3_finalize(select);
        // Rows read before damage midway through the table are kept (a corrupt file is moved aside and
        // they go to the fresh one), not dropped with the rest.
        if (!direct && !clearAll)
        {
            for (auto& [key, value] : merged)
            {
                if (!dirty.contains(key) || readBlind.contains(key))
                {
                    values.insert_or_assign(key, std::move(value));
                    dirty.erase(key);
                }
            }
        }
        if (rc != SQLITE_DONE)
        {
            return rc;
        }
        tableRead = true;
        readBlind.clear();
        return SQLITE_OK;
    }

    void MoveAside()
    {
        std::filesystem::path target = path;
        target += ".corrupt-" + UtcStamp();
        std::error_code error;
        for (int n = 1; std::filesystem::exists(target, error); ++n)
        {
            target = path;
            target += ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
        }
        std::filesystem::rename(path, target, error);
        if (error)
        {
            Log(LogLevel::Error, kWhere,
                "cannot move corrupt database " + path.string() + " aside: " + error.message());
            return;
        }
        // The journal files belong to the corrupt copy; keep them beside it.
        for (const char* suffix : {"-wal", "-shm"})
        {
            std::filesystem::path side = path;
            side += suffix;
            if (std::filesystem::exists(side, error))
            {
                std::filesystem::path sideTarget = target;
                sideTarget += suffix;
                std::filesystem::rename(side, sideTarget, error);
            }
        }
        movedAside = target;
        Log(LogLevel::Error, kWhere, "corrupt preference database moved to " + target.string() + "; starting fresh");
        // The fresh file starts empty: whatever the memory holds (all of the table when the damage shows
        // after the open) must reach it with the next save.
        for (const auto& entry : values)
        {
            Mark(entry.first, true);
        }
        clearAll = false;
    }

    bool EnsureOpen()
    {
        if (db)
        {
            return true;
        }
        OpenResult result = TryOpen();
        if (result == OpenResult::Corrupt)
        {
            MoveAside();
            result = TryOpen();
        }
        return result == OpenResult::Ok;
    }

    void Mark(std::string_view aKey, bool aWrite)
    {
        auto it = dirty.find(aKey);
        if (it == dirty.end())
        {
            dirty.emplace(std::string(aKey), aWrite);
        }
        else
        {
            it->second = aWrite;
        }
    }

    // A read before the table was ever read: one more try at the file first, then note the key if the
    // read serves a default.
    void BeforeRead(std::string_view aKey)
    {
        if (!persistent || tableRead)
        {
            return;
        }
        if (!retriedBeforeRead)
        {
            retriedBeforeRead = true;
            EnsureOpen();
        }
        if (!tableRead && !values.contains(aKey))
        {
            readBlind.emplace(aKey);
        }
    }

    // The stored value of aKey when it holds a T, else null. A key that holds another type is told once
    // per key: the caller gets its default, and a silent default hides a damaged or foreign entry.
    template <typename T> const T* Find(std::string_view aKey)
    {
        BeforeRead(aKey);
        auto it = values.find(aKey);
        if (it == values.end())
            return nullptr;
        const T* value = std::get_if<T>(&it->second);
        if (!value && wrongType.emplace(aKey).second)
            Log(LogLevel::Warning, kWhere,
                "entry \"" + std::string(aKey) + "\" holds a " + TypeName(it->second) + ", not the " +
                    TypeName(Value(std::in_place_type<T>)) + " asked for; the default is used");
        return value;
    }

    static std::string TypeName(const Value& aValue)
    {
        switch (aValue.index())
        {
        case 0:
            return "integer";
        case 1:
            return "float";
        default:
            return "text";
        }
    }

    template <typename T> void Set(std::string_view aKey, T aValue)
    {
        auto it = values.find(aKey);
        if (it == values.end())
        {
            values.emplace(std::string(aKey), Value(std::in_place_type<T>, std::move(aValue)));
        }
        else
        {
            it->second.emplace<T>(std::move(aValue));
        }
        if (persistent)
        {
            Mark(aKey, true);
        }
    }

    // Prepared on the first save, so opening costs no more than reading the table.
    int PrepareStatements()
    {
        int rc = SQLITE_OK;
        if (!upsert)
        {
            rc = sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                                    SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
        }
        if (rc == SQLITE_OK && !remove)
        {
            rc = sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove,
                                    nullptr);
        }
        return rc;
    }

    int BindAndStep(sqlite3_stmt* aStatement)
    {
        const int rc = sqlite3_step(aStatement);
        sqlite3_reset(aStatement);
        sqlite3_clear_bindings(aStatement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int WriteChanges()
    {
        if (clearAll)
        {
            const int rc = Exec("DELETE FROM prefs");
            if (rc != SQLITE_OK)
            {
                return rc;
            }
        }
        for (const auto& [key, write] : dirty)
        {
            int rc = SQLITE_OK;
            if (!write)
            {
                sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                rc = BindAndStep(remove);
            }
            else
            {
                const Value& value = values.at(key);
                sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                sqlite3_bind_int(upsert, 2, static_cast<int>(value.index()));
                if (const auto* i = std::get_if<int32_t>(&value))
                {
                    sqlite3_bind_int(upsert, 3, *i);
                }
                else if (const auto* f = std::get_if<float>(&value))
                {
                    sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
                }
                else
                {
                    const auto& s = std::get<std::string>(value);
                    sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                }
                rc = BindAndStep(upsert);
            }
            if (rc != SQLITE_OK)
            {
                return rc;
            }
        }
        return SQLITE_OK;
    }

    // One transaction of every pending change; the SQLite code of the first failure.
    int Commit()
    {
        int rc = PrepareStatements();
        if (rc == SQLITE_OK)
        {
            rc = Exec("BEGIN IMMEDIATE");
            if (rc != SQLITE_OK)
            {
                return rc;
            }
            rc = WriteChanges();
        }
        if (rc == SQLITE_OK)
        {
            rc = Exec("COMMIT");
        }
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db))
        {
            const int failed = sqlite3_extended_errcode(db);
            Exec("ROLLBACK");
            return IsCorruption(failed) ? failed : rc;
        }
        return rc;
    }

    bool Save()
    {
        if (!persistent)
        {
            return true;
        }
        if (dirty.empty() && !clearAll)
        {
            return true;
        }
        if (!EnsureOpen())
        {
            Log(LogLevel::Error, kWhere, "save failed; changes kept in memory (" + path.string() + ")");
            return false;
        }
        int rc = Commit();
        if (rc != SQLITE_OK && (IsCorruption(rc) || IsCorruption(sqlite3_extended_errcode(db))))
        {
            // Damage that the open did not read into: retrying would fail the same way on every save for
            // the rest of the run. The memory holds the whole table, so a fresh file gets all of it.
            LogSqlite("preference database is corrupt", rc);
            Close();
            MoveAside();
            if (!EnsureOpen())
            {
                Log(LogLevel::Error, kWhere, "save failed; changes kept in memory (" + path.string() + ")");
                return false;
            }
            rc = Commit();
        }
        if (rc != SQLITE_OK)
        {
            LogSqlite("save failed; changes kept in memory", rc);
            return false;
        }
        dirty.clear();
        clearAll = false;
        return true;
    }
};

PreferenceStore::PreferenceStore() : _impl(std::make_unique<Impl>()) {}

PreferenceStore::PreferenceStore(const std::filesystem::path& aPath) : _impl(std::make_unique<Impl>())
{
    _impl->path = aPath;
    _impl->persistent = true;
    _impl->EnsureOpen();
}

PreferenceStore::~PreferenceStore() = default;

int32_t PreferenceStore::GetInt(std::string_view aKey, int32_t aDefault) const
{
    const auto* value = _impl->Find<int32_t>(aKey);
    return value ? *value : aDefault;
}

float PreferenceStore::GetFloat(std::string_view aKey, float aDefault) const
{
    const auto* value = _impl->Find<float>(aKey);
    return value ? *value : aDefault;
}

std::string PreferenceStore::GetString(std::string_view aKey, std::string_view aDefault) const
{
    const auto* value = _impl->Find<std::string>(aKey);
    return value ? *value : std::string(aDefault);
}

void PreferenceStore::SetInt(std::string_view aKey, int32_t aValue) { _impl->Set<int32_t>(aKey, aValue); }

void PreferenceStore::SetFloat(std::string_view aKey, float aValue)
{
    if (!std::isfinite(aValue))
    {
        Log(LogLevel::Error, kWhere, "entry \"" + std::string(aKey) + "\": a value that is not finite is refused");
        return;
    }
    _impl->Set<float>(aKey, aValue);
}

void PreferenceStore::SetString(std::string_view aKey, std::string_view aValue)
{
    _impl->Set<std::string>(aKey, std::string(aValue));
}

bool PreferenceStore::HasKey(std::string_view aKey) const
{
    _impl->BeforeRead(aKey);
    return _impl->values.find(aKey) != _impl->values.end();
}

void PreferenceStore::DeleteKey(std::string_view aKey)
{
    auto it = _impl->values.find(aKey);
    const bool present = it != _impl->values.end();
    if (present)
    {
        _impl->values.erase(it);
    }
    // Without the file open the key may still be on disk; the delete must reach it later.
    if (_impl->persistent && (present || !_impl->db))
    {
        _impl->Mark(aKey, false);
    }
}

void PreferenceStore::DeleteAll()
{
    _impl->values.clear();
    _impl->dirty.clear();
    if (_impl->persistent)
    {
        _impl->clearAll = true;
    }
}

bool PreferenceStore::Save() { return _impl->Save(); }

bool PreferenceStore::IsPersistent() const { return _impl->persistent; }

bool PreferenceStore::IsOpen() const { return _impl->db != nullptr; }

bool PreferenceStore::HasUnsavedChanges() const { return !_impl->dirty.empty() || _impl->clearAll; }

std::size_t PreferenceStore::Count() const { return _impl->values.size(); }

std::vector<std::string> PreferenceStore::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(_impl->values.size());
    for (const auto& entry : _impl->values)
    {
        keys.push_back(entry.first);
    }
    return keys;
}

const std::filesystem::path& PreferenceStore::Path() const { return _impl->path; }

const std::filesystem::path& PreferenceStore::MovedAsidePath() const { return _impl->movedAside; }

} // namespace platform
