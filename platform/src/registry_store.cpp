#include "registry_store.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "registry_error.h"
#include "registry_statement.h"

namespace ztr::reg {

namespace {

// "ZTRG" in the database header marks a file as ours; a file without it is never written.
constexpr int kApplicationId = 0x5A545247;
constexpr int kSchemaVersion = 1;
// Long enough for the registration tool to write a whole library while the program reads.
constexpr int kBusyTimeoutMs = 30000;

constexpr const char* kSchema =
    "CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER, name TEXT NOT NULL,"
    " folded TEXT NOT NULL, modified INTEGER NOT NULL DEFAULT 0);"
    "CREATE UNIQUE INDEX keys_by_parent ON keys(parent, folded);"
    "CREATE TABLE vals(key INTEGER NOT NULL, name TEXT NOT NULL, folded TEXT NOT NULL,"
    " type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, folded)) WITHOUT ROWID;"
    "INSERT INTO keys(id, parent, name, folded) VALUES(1, NULL, '', '');";

constexpr const char* kSubtree =
    "WITH RECURSIVE t(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM keys k JOIN t ON k.parent = "
    "t.id)";

const std::string& SqlText(int which) {
    static const std::string texts[] = {
        "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2",
        "SELECT 1 FROM keys WHERE id = ?1",
        "INSERT INTO keys(parent, name, folded, modified) VALUES(?1, ?2, ?3, ?4)",
        "UPDATE keys SET modified = ?2 WHERE id = ?1",
        "SELECT v.type, v.data FROM keys k LEFT JOIN vals v ON v.key = k.id AND v.folded = ?2"
        " WHERE k.id = ?1",
        "INSERT INTO vals(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
        " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
        "DELETE FROM vals WHERE key = ?1 AND folded = ?2",
        "SELECT id, name, folded, modified FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1",
        "SELECT id, name, folded, modified FROM keys WHERE parent = ?1 AND folded > ?2"
        " ORDER BY folded LIMIT 1",
        "SELECT id, name, folded, modified FROM keys WHERE parent = ?1 ORDER BY folded"
        " LIMIT 1 OFFSET ?2",
        "SELECT name, folded, type, data FROM vals WHERE key = ?1 ORDER BY folded LIMIT 1",
        "SELECT name, folded, type, data FROM vals WHERE key = ?1 AND folded > ?2"
        " ORDER BY folded LIMIT 1",
        "SELECT name, folded, type, data FROM vals WHERE key = ?1 ORDER BY folded"
        " LIMIT 1 OFFSET ?2",
        "SELECT id, name, folded, modified FROM keys WHERE parent = ?1 ORDER BY folded",
        "SELECT name, folded, type, data FROM vals WHERE key = ?1 ORDER BY folded",
        "SELECT modified FROM keys WHERE id = ?1",
        "SELECT parent FROM keys WHERE id = ?1",
        "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1",
        "DELETE FROM vals WHERE key = ?1",
        "DELETE FROM keys WHERE id = ?1",
        std::string(kSubtree) + " DELETE FROM vals WHERE key IN (SELECT id FROM t)",
        // ?2 is the one key of the subtree to keep (0 keeps none).
        std::string(kSubtree) + " DELETE FROM keys WHERE id IN (SELECT id FROM t) AND id <> ?2",
        "BEGIN IMMEDIATE",
        "BEGIN",
        "COMMIT",
    };
    static_assert(sizeof texts / sizeof texts[0] == Connection::kSqlCount);
    static_assert(Connection::kSqlCount <= Connection::kMaxStatements);
    return texts[which];
}

}  // namespace

void FoldName(std::string_view name, std::string& folded) {
    folded.resize(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        folded[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
}

Connection::Connection(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

Connection::~Connection() {
    for (sqlite3_stmt* s : statements_)
        sqlite3_finalize(s);
    sqlite3_close(db_);
}

namespace {

// The path as the path part of a file: URI (the characters URIs give a meaning escaped).
std::string UriPath(const std::string& path) {
    std::string uri;
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#' || static_cast<unsigned char>(c) < 0x21) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri;
}

}  // namespace

LONG Connection::Open(const std::string& path, Mode mode, bool readOnly,
                      std::unique_ptr<Connection>& out) {
    sqlite3* db = nullptr;
    int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // A connection is used by one thread at a time (the hives' pool hands it over under a lock).
    flags |= SQLITE_OPEN_NOMUTEX;
    std::string name = path;
    if (readOnly && mode == Mode::Hive) {
        // A hive read where it may not be written (an installation's) cannot have the shared
        // memory file of its write-ahead log made beside it: it is read as a file nobody changes.
        name = "file:" + UriPath(path) + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return FailDamagedHive(path, reason);
    }
    std::unique_ptr<Connection> connection(new Connection(db, path));
    sqlite3_extended_result_codes(db, 1);
    if (mode == Mode::Hive)
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (LONG result = connection->Validate(mode, readOnly))
        return result;
    out = std::move(connection);
    return ERROR_SUCCESS;
}

LONG Connection::StorageError(int rc, LONG fallback) {
    std::string reason = sqlite3_errmsg(db_);
    switch (rc & 0xFF) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:
            return FailDamagedHive(path_, reason);
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return Fail(ERROR_ACCESS_DENIED,
                        "registry hive \"" + path_ + "\" cannot be written (" + reason + ")");
        case SQLITE_NOMEM:
            return Fail(ERROR_OUTOFMEMORY, "registry hive \"" + path_ + "\": " + reason);
        default:
            return Fail(fallback, "registry hive \"" + path_ + "\": " + reason);
    }
}

LONG Connection::Exec(const char* sql) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? ERROR_SUCCESS : StorageError(rc, ERROR_CANTWRITE);
}

sqlite3_stmt* Connection::Statement(Sql which) {
    sqlite3_stmt*& s = statements_[which];
    if (!s) {
        const std::string& text = SqlText(which);
        if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()),
                               SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            s = nullptr;
        }
    }
    return s;
}

namespace {

enum class FileKind { Empty, Registry, Newer, Foreign };

// What the file holds, read in one statement so that the answer is of one moment even while
// another process sets the file up.
int ReadFileKind(sqlite3* db, FileKind& kind) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT (SELECT application_id FROM pragma_application_id),"
                                " (SELECT user_version FROM pragma_user_version),"
                                " (SELECT count(*) FROM sqlite_schema)",
                                -1, &s, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::int64_t applicationId = sqlite3_column_int64(s, 0);
        std::int64_t version = sqlite3_column_int64(s, 1);
        std::int64_t objects = sqlite3_column_int64(s, 2);
        if (applicationId == kApplicationId)
            kind = version > kSchemaVersion ? FileKind::Newer : FileKind::Registry;
        else if (applicationId == 0 && objects == 0)
            kind = FileKind::Empty;
        else
            kind = FileKind::Foreign;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return rc;
}

}  // namespace

LONG Connection::Validate(Mode mode, bool readOnly) {
    FileKind kind = FileKind::Empty;
    if (int rc = ReadFileKind(db_, kind))
        return StorageError(rc, ERROR_CANTREAD);
    if (kind == FileKind::Empty && readOnly)
        return FailDamagedHive(path_, "the file holds no registry keys");
    if (kind == FileKind::Empty) {
        if (LONG result = Initialise(mode))
            return result;
    } else if (kind == FileKind::Foreign) {
        return FailDamagedHive(path_, "the file is a database of another kind");
    } else if (kind == FileKind::Newer) {
        return FailDamagedHive(path_, "the file was written by a newer version");
    }
    if (mode == Mode::Hive && !readOnly) {
        // Durable against a crash of any process; a power cut may lose the last commits but never
        // leaves the file inconsistent.
        if (LONG result = Exec("PRAGMA synchronous = NORMAL"))
            return result;
    }
    return ERROR_SUCCESS;
}

LONG Connection::EnterWal() {
    // Switching the journal takes the file for a moment and does not wait for a busy file as
    // other statements do: several processes starting on a new hive together wait here in turn.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        int rc = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return ERROR_SUCCESS;
        if ((rc & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() > deadline)
            return StorageError(rc, ERROR_CANTWRITE);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

LONG Connection::Initialise(Mode mode) {
    if (mode == Mode::Hive) {
        if (LONG result = EnterWal())
            return result;
    }
    if (LONG result = Exec("BEGIN IMMEDIATE"))
        return result;
    // Another process may have set the file up while this one waited for the lock.
    FileKind kind = FileKind::Empty;
    LONG result = ERROR_SUCCESS;
    if (int rc = ReadFileKind(db_, kind)) {
        result = StorageError(rc, ERROR_CANTREAD);
    } else if (kind == FileKind::Empty) {
        std::string schema = std::string(kSchema) +
                             "PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
        result = Exec(schema.c_str());
    } else if (kind != FileKind::Registry) {
        result = FailDamagedHive(path_, "the file is a database of another kind");
    }
    if (result == ERROR_SUCCESS)
        return Exec("COMMIT");
    EndTransaction();
    return result;
}

namespace {
std::atomic<std::uint64_t> g_writesCommitted{0};
}  // namespace

std::uint64_t WritesCommitted() {
    return g_writesCommitted.load(std::memory_order_acquire);
}

LONG Connection::Write(const std::function<LONG()>& body) {
    {
        ZTR_USE_STATEMENT(begin, kBeginWrite);
        int rc = sqlite3_step(begin);
        if (rc != SQLITE_DONE)
            return StorageError(rc, ERROR_CANTWRITE);
    }
    LONG result = body();
    if (result == ERROR_SUCCESS) {
        ZTR_USE_STATEMENT(commit, kCommit);
        int rc = sqlite3_step(commit);
        if (rc == SQLITE_DONE) {
            g_writesCommitted.fetch_add(1, std::memory_order_release);
            return ERROR_SUCCESS;
        }
        result = StorageError(rc, ERROR_CANTWRITE);
    }
    EndTransaction();
    return result;
}

LONG Connection::BeginRead() {
    ZTR_USE_STATEMENT(begin, kBeginRead);
    int rc = sqlite3_step(begin);
    return rc == SQLITE_DONE ? ERROR_SUCCESS : StorageError(rc, ERROR_CANTREAD);
}

void Connection::EndRead() {
    if (sqlite3_stmt* commit = Statement(kCommit)) {
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }
    EndTransaction();
}

void Connection::EndTransaction() {
    // After a failed commit or a read the transaction may still be open; a connection must never
    // keep one, or it would go on reading an old state of the hive.
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

LONG Connection::Exists(KeyId key, bool& exists) {
    ZTR_USE_STATEMENT(s, kKeyExists);
    sqlite3_bind_int64(s, 1, key);
    std::int64_t ignored = 0;
    int rc = StepInt(s, ignored, exists);
    return rc == SQLITE_OK ? ERROR_SUCCESS : StorageError(rc, ERROR_CANTREAD);
}

LONG Connection::Missing(KeyId key, LONG ifPresent) {
    bool exists = false;
    if (LONG result = Exists(key, exists))
        return result;
    return exists ? ifPresent : ERROR_KEY_DELETED;
}

template <class Entry>
LONG Connection::ReadEntries(Sql which, KeyId key, std::vector<Entry>& out) {
    out.clear();
    {
        ZTR_USE_STATEMENT(s, which);
        sqlite3_bind_int64(s, 1, key);
        for (;;) {
            Entry entry;
            int rc = sqlite3_step(s);
            if (rc == SQLITE_DONE)
                break;
            if (LONG result = ReadEntry(s, rc, key, entry))
                return result;
            out.push_back(std::move(entry));
        }
    }
    return out.empty() ? Missing(key, ERROR_SUCCESS) : ERROR_SUCCESS;
}
template LONG Connection::ReadEntries(Sql, KeyId, std::vector<KeyEntry>&);
template LONG Connection::ReadEntries(Sql, KeyId, std::vector<ValueEntry>&);

LONG Connection::Checkpoint() {
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy only means that other processes are reading; what they have committed stays safe.
    if (rc == SQLITE_OK || (rc & 0xFF) == SQLITE_BUSY)
        return ERROR_SUCCESS;
    return StorageError(rc, ERROR_CANTWRITE);
}

}  // namespace ztr::reg
