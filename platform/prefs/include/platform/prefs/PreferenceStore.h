#pragma once

// The player's key-value preference store.
//
// Values are typed: a 32-bit integer, a 32-bit float or a UTF-8 string under a UTF-8 key (any bytes,
// Cyrillic and other non-ASCII letters included). A key holds one type at a time; a read with another
// type returns the default, as a read of an absent key does. A write is visible to every later read at
// once and becomes durable only when Save() returns true.
//
// Persistent stores live in one SQLite file (WAL journal, synchronous FULL). The whole table is read when
// the store opens; reads never touch the disk. Save() writes only the keys changed since the last good
// save, in one transaction, so a crash at any moment leaves either the previous save or the new one on
// disk, never a mix. A failed save (disk full, read-only folder, the file locked by someone else) logs an
// error, returns false and keeps every change pending for the next Save().
//
// A file that is not a readable database is renamed aside ("<name>.corrupt-<UTC time>", kept for
// inspection), the error is logged, and a fresh database is started in its place; rows read before the
// damage showed go to the fresh file. A file that cannot be opened at all (missing folder, no permission)
// leaves a store that works in memory; the first read tries the file once more, and each Save() tries to
// open it again. When the file opens at last, pending changes win over what it holds, except a change to
// a key that was read (as its default) before the file was ever read: there the file's value wins, so a
// read-modify-write made meanwhile cannot replace the real value.
//
// Thread: not thread-safe. The game uses it from the main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

class PreferenceStore
{
public:
    // An in-memory store: nothing reaches the disk, Save() always succeeds. For tests and tools.
    PreferenceStore();
    // Opens (or creates) the database file at aPath; the folder should exist. Never throws: problems are
    // logged and handled as described above.
    explicit PreferenceStore(const std::filesystem::path& aPath);
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    static std::unique_ptr<PreferenceStore> CreateInMemory() { return std::make_unique<PreferenceStore>(); }
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& aPath)
    {
        return std::make_unique<PreferenceStore>(aPath);
    }

    int32_t GetInt(std::string_view aKey, int32_t aDefault = 0) const;
    float GetFloat(std::string_view aKey, float aDefault = 0.0f) const;
    std::string GetString(std::string_view aKey, std::string_view aDefault = {}) const;

    void SetInt(std::string_view aKey, int32_t aValue);
    void SetFloat(std::string_view aKey, float aValue);
    void SetString(std::string_view aKey, std::string_view aValue);

    // True when the key holds a value of any type.
    bool HasKey(std::string_view aKey) const;
    void DeleteKey(std::string_view aKey);
    void DeleteAll();

    // Makes every change since the last good save durable. True on success (and for an in-memory store);
    // false after a logged error, with the changes kept for the next call.
    bool Save();

    // Diagnostics for tools and tests.
    bool IsPersistent() const;             // opened on a path (even when the file is not open right now)
    bool IsOpen() const;                   // the database file is open
    bool HasUnsavedChanges() const;        // some change has not reached the disk yet
    std::size_t Count() const;             // number of keys
    std::vector<std::string> Keys() const; // every key, sorted by byte value
    const std::filesystem::path& Path() const;
    // Where the last corrupt database was moved to; empty when none was found since the store opened.
    const std::filesystem::path& MovedAsidePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace platform
