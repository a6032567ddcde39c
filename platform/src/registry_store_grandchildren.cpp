// Reading two levels of a hive at once: what a caller that walks every subkey of a key and reads
// a default value below each would otherwise ask for in many queries, each its own transaction.
#include "registry_statement.h"
#include "registry_store.h"

namespace ztr::reg {

LONG Connection::GrandchildDefaults(KeyId key, std::vector<GrandchildDefault>& out) {
    out.clear();
    static constexpr char kQuery[] =
        "SELECT c.name, c.folded, g.folded, v.type, v.data FROM keys c "
        "JOIN keys g ON g.parent = c.id "
        "JOIN vals v ON v.key = g.id AND v.folded = '' "
        "WHERE c.parent = ?1";
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, kQuery, -1, &s, nullptr);
    if (rc != SQLITE_OK)
        return StorageError(rc, ERROR_CANTREAD);
    sqlite3_bind_int64(s, 1, key);
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        GrandchildDefault entry;
        entry.childName = ColumnText(s, 0);
        entry.childFolded = ColumnText(s, 1);
        entry.folded = ColumnText(s, 2);
        entry.hasValue = true;
        entry.type = static_cast<DWORD>(sqlite3_column_int64(s, 3));
        const auto* bytes = static_cast<const BYTE*>(sqlite3_column_blob(s, 4));
        entry.data.assign(bytes, bytes + sqlite3_column_bytes(s, 4));
        out.push_back(std::move(entry));
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        return StorageError(rc, ERROR_CANTREAD);
    return out.empty() ? Missing(key, ERROR_SUCCESS) : ERROR_SUCCESS;
}

LONG Connection::ListsBelowChildren(KeyId key, std::string_view list,
                                    std::vector<GrandchildDefault>& out) {
    out.clear();
    static constexpr char kQuery[] =
        "SELECT c.name, c.folded, e.name FROM keys c "
        "JOIN keys l ON l.parent = c.id AND l.folded = ?2 "
        "JOIN keys e ON e.parent = l.id WHERE c.parent = ?1";
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, kQuery, -1, &s, nullptr);
    if (rc != SQLITE_OK)
        return StorageError(rc, ERROR_CANTREAD);
    sqlite3_bind_int64(s, 1, key);
    BindText(s, 2, list);
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        GrandchildDefault entry;
        entry.childName = ColumnText(s, 0);
        entry.childFolded = ColumnText(s, 1);
        entry.folded = ColumnText(s, 2);
        out.push_back(std::move(entry));
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        return StorageError(rc, ERROR_CANTREAD);
    return out.empty() ? Missing(key, ERROR_SUCCESS) : ERROR_SUCCESS;
}

}  // namespace ztr::reg
