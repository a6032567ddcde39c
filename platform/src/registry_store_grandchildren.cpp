// Reading two levels of a hive at once: what a caller that walks every subkey of a key and reads
// below each would otherwise ask for in many queries, each its own transaction.
#include "registry_statement.h"
#include "registry_store.h"

namespace ztr::reg {

namespace {

// The child's name and folded name, then the third column as the entry's own name.
GrandchildDefault ReadLevelRow(sqlite3_stmt* s) {
    GrandchildDefault entry;
    entry.childName = ColumnText(s, 0);
    entry.childFolded = ColumnText(s, 1);
    entry.folded = ColumnText(s, 2);
    return entry;
}

}  // namespace

LONG Connection::ReadLevels(const char* query, KeyId key, std::string_view text,
                            std::string_view only, std::vector<GrandchildDefault>& out,
                            bool withValue) {
    out.clear();
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, query, -1, &s, nullptr);
    if (rc != SQLITE_OK)
        return StorageError(rc, ERROR_CANTREAD);
    sqlite3_bind_int64(s, 1, key);
    if (!text.empty())
        BindText(s, 2, text);
    if (!only.empty())
        BindText(s, 3, only);
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        GrandchildDefault entry = ReadLevelRow(s);
        if (withValue) {
            entry.hasValue = true;
            entry.type = static_cast<DWORD>(sqlite3_column_int64(s, 3));
            const auto* bytes = static_cast<const BYTE*>(sqlite3_column_blob(s, 4));
            entry.data.assign(bytes, bytes + sqlite3_column_bytes(s, 4));
        }
        out.push_back(std::move(entry));
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        return StorageError(rc, ERROR_CANTREAD);
    return out.empty() ? Missing(key, ERROR_SUCCESS) : ERROR_SUCCESS;
}

LONG Connection::GrandchildDefaults(KeyId key, std::vector<GrandchildDefault>& out) {
    return ReadLevels(
        "SELECT c.name, c.folded, g.folded, v.type, v.data FROM keys c "
        "JOIN keys g ON g.parent = c.id JOIN vals v ON v.key = g.id AND v.folded = '' "
        "WHERE c.parent = ?1",
        key, {}, {}, out, true);
}

LONG Connection::ListsBelowChildren(KeyId key, std::string_view list, std::string_view only,
                                    std::vector<GrandchildDefault>& out) {
    if (only.empty()) {
        return ReadLevels(
            "SELECT c.name, c.folded, e.name FROM keys c "
            "JOIN keys l ON l.parent = c.id AND l.folded = ?2 JOIN keys e ON e.parent = l.id "
            "WHERE c.parent = ?1",
            key, list, {}, out, false);
    }
    return ReadLevels(
        "SELECT c.name, c.folded, e.name FROM keys c "
        "JOIN keys l ON l.parent = c.id AND l.folded = ?2 "
        "JOIN keys e ON e.parent = l.id AND e.folded = ?3 WHERE c.parent = ?1",
        key, list, only, out, false);
}

}  // namespace ztr::reg
