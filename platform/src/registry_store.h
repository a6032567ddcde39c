// One SQLite database holding a tree of registry keys: a hive, or a key saved to a file.
//
// Schema: keys(id, parent, name, folded, modified) with a unique index on (parent, folded), and
// vals(key, name, folded, type, data) keyed by (key, folded). Key ids are never reused
// (AUTOINCREMENT), so that a handle to a deleted key can never reach a newer key by accident.
// A Connection is used by one thread at a time; its statements are prepared once and kept.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ztr::reg {

using KeyId = std::int64_t;
inline constexpr KeyId kRootKey = 1;

// Write transactions this process has committed to any database so far: a read begun before the
// count moved may have missed a write.
std::uint64_t WritesCommitted();

// A name as the hive compares it: ASCII letters in lower case, every other byte as it is.
void FoldName(std::string_view name, std::string& folded);

// Components of a key path below some key (never empty components).
using KeyPath = std::vector<std::string_view>;

struct KeyEntry {
    KeyId id = 0;
    std::string name;
    std::string folded;
    std::int64_t modified = 0;  // FILETIME ticks
};

struct ValueEntry {
    std::string name;
    std::string folded;
    DWORD type = 0;
    std::vector<BYTE> data;
};

// A key with everything below it, as saved to and restored from a file.
struct KeyTree {
    std::string name;
    std::vector<ValueEntry> values;
    std::vector<KeyTree> children;
};

// One key two levels below another, with its default value when it has one.
struct GrandchildDefault {
    std::string childName;
    std::string childFolded;
    std::string folded;
    bool hasValue = false;
    DWORD type = 0;
    std::vector<BYTE> data;
};

// A value read by Connection::GetValue; valid until the next call on that connection.
struct ValueView {
    DWORD type = 0;
    const BYTE* data = nullptr;
    DWORD size = 0;
};

class Connection {
public:
    // Hive: shared with other processes (WAL journal, busy time-out). File: one self-contained
    // file (a saved key).
    enum class Mode { Hive, File };

    // Opens (creating when absent or empty) the database. A file that is not a registry database
    // gives ERROR_BADDB and is left untouched.
    static LONG Open(const std::string& path, Mode mode, bool readOnly,
                     std::unique_ptr<Connection>& out);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const std::string& path() const { return path_; }

    // Results below: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND (no such subkey or value),
    // ERROR_KEY_DELETED (the key itself is gone), or a storage failure.
    LONG Resolve(KeyId base, const KeyPath& path, KeyId& out);
    LONG Create(KeyId base, const KeyPath& path, KeyId& out, bool& created);
    LONG GetValue(KeyId key, std::string_view name, ValueView& out);
    LONG SetValue(KeyId key, std::string_view name, DWORD type, const BYTE* data, DWORD size);
    LONG DeleteValue(KeyId key, std::string_view name);

    // Enumeration in folded-name order; ERROR_NO_MORE_ITEMS past the end. `after` is a folded
    // name; the next entry is the first one greater than it (the first of all when null).
    LONG NextChild(KeyId key, const std::string* after, KeyEntry& out);
    LONG ChildAt(KeyId key, DWORD index, KeyEntry& out);
    LONG NextValue(KeyId key, const std::string* after, ValueEntry& out);
    LONG ValueAt(KeyId key, DWORD index, ValueEntry& out);
    LONG Children(KeyId key, std::vector<KeyEntry>& out);
    LONG Values(KeyId key, std::vector<ValueEntry>& out);
    LONG Modified(KeyId key, std::int64_t& out);
    // Every key two levels below the key that has a default value, with it, in one query.
    LONG GrandchildDefaults(KeyId key, std::vector<GrandchildDefault>& out);
    // For every child C of the key, the subkeys of C\list (`list` folded; only the one named
    // `only`, folded, unless it is empty), in one query: as entries whose childName is C's and
    // whose folded is the subkey's own name.
    LONG ListsBelowChildren(KeyId key, std::string_view list, std::string_view only,
                            std::vector<GrandchildDefault>& out);

    // ERROR_ACCESS_DENIED while the key has subkeys; the root cannot be deleted.
    LONG DeleteKey(KeyId key);
    // Deletes everything below the key and its values; the key itself too when includeSelf.
    LONG DeleteTree(KeyId key, bool includeSelf);

    LONG ReadTree(KeyId key, KeyTree& out);
    // Replaces the values and subkeys of the key by those of the tree (its name is ignored).
    LONG ReplaceTree(KeyId key, const KeyTree& tree);

    LONG Checkpoint();

    enum Sql : int;  // the statements, in registry_statement.h
    static constexpr int kMaxStatements = 32;

private:
    Connection(sqlite3* db, std::string path);
    LONG Validate(Mode mode, bool readOnly);
    LONG Initialise(Mode mode);
    LONG EnterWal();
    sqlite3_stmt* Statement(Sql which);
    LONG Exec(const char* sql);
    LONG StorageError(int rc, LONG fallback);
    // Runs body in one write transaction, committed when it returns ERROR_SUCCESS.
    LONG Write(const std::function<LONG()>& body);
    LONG BeginRead();
    void EndRead();
    void EndTransaction();
    LONG Exists(KeyId key, bool& exists);
    LONG Missing(KeyId key, LONG ifPresent);
    LONG ResolveSteps(KeyId base, const KeyPath& path, KeyId& out);
    LONG FindChild(KeyId parent, std::string_view name, KeyId& child);
    LONG InsertChild(KeyId parent, std::string_view name, KeyId& child);
    LONG Touch(KeyId key);
    LONG ReadTreeBelow(KeyId key, KeyTree& out);
    LONG WriteTreeBelow(KeyId key, const KeyTree& tree);
    LONG ReadEntry(sqlite3_stmt* s, int rc, KeyId key, KeyEntry& out);
    // Runs a two-level query (?1 the key, ?2 and ?3 the texts when not empty) whose rows give the
    // child's name and folded name, an entry's name and, withValue, a value's type and data.
    LONG ReadLevels(const char* query, KeyId key, std::string_view text, std::string_view only,
                    std::vector<GrandchildDefault>& out, bool withValue);
    LONG ReadEntry(sqlite3_stmt* s, int rc, KeyId key, ValueEntry& out);
    // Every row the statement gives for the key (its children or its values), in its order; a key
    // with none is told from a deleted one.
    template <class Entry>
    LONG ReadEntries(Sql which, KeyId key, std::vector<Entry>& out);

    sqlite3* db_;
    std::string path_;
    std::array<sqlite3_stmt*, kMaxStatements> statements_{};
    std::string folded_;
    std::vector<BYTE> value_;
};

}  // namespace ztr::reg
