// Values of a key: reading, writing, enumeration and deletion.
#include <sqlite3.h>

#include "registry_error.h"
#include "registry_statement.h"

namespace ztr::reg {

LONG Connection::GetValue(KeyId key, std::string_view name, ValueView& out) {
    ZTR_USE_STATEMENT(s, kGetValue);
    FoldName(name, folded_);
    sqlite3_bind_int64(s, 1, key);
    BindText(s, 2, folded_);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE)
        return ERROR_KEY_DELETED;
    if (rc != SQLITE_ROW)
        return StorageError(rc, ERROR_CANTREAD);
    if (sqlite3_column_type(s, 0) == SQLITE_NULL)
        return ERROR_FILE_NOT_FOUND;
    const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(s, 1));
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(s, 1));
    value_.assign(data, data + size);
    out.type = static_cast<DWORD>(sqlite3_column_int64(s, 0));
    out.data = value_.data();
    out.size = static_cast<DWORD>(size);
    return ERROR_SUCCESS;
}

LONG Connection::SetValue(KeyId key, std::string_view name, DWORD type, const BYTE* data,
                          DWORD size) {
    return Write([&]() -> LONG {
        if (LONG result = Missing(key, ERROR_SUCCESS))
            return result;
        {
            ZTR_USE_STATEMENT(s, kSetValue);
            FoldName(name, folded_);
            static const BYTE kEmpty = 0;
            sqlite3_bind_int64(s, 1, key);
            BindText(s, 2, name);
            BindText(s, 3, folded_);
            sqlite3_bind_int64(s, 4, type);
            // A null pointer would bind SQL NULL; an empty value is an empty blob.
            sqlite3_bind_blob(s, 5, data ? data : &kEmpty, static_cast<int>(size), SQLITE_STATIC);
            int rc = sqlite3_step(s);
            if (rc != SQLITE_DONE)
                return StorageError(rc, ERROR_CANTWRITE);
        }
        return Touch(key);
    });
}

LONG Connection::DeleteValue(KeyId key, std::string_view name) {
    return Write([&]() -> LONG {
        if (LONG result = Missing(key, ERROR_SUCCESS))
            return result;
        {
            ZTR_USE_STATEMENT(s, kDeleteValue);
            FoldName(name, folded_);
            sqlite3_bind_int64(s, 1, key);
            BindText(s, 2, folded_);
            int rc = sqlite3_step(s);
            if (rc != SQLITE_DONE)
                return StorageError(rc, ERROR_CANTWRITE);
            if (sqlite3_changes(db_) == 0)
                return ERROR_FILE_NOT_FOUND;
        }
        return Touch(key);
    });
}

LONG Connection::ReadEntry(sqlite3_stmt* s, int rc, KeyId key, ValueEntry& out) {
    if (rc == SQLITE_DONE)
        return Missing(key, ERROR_NO_MORE_ITEMS);
    if (rc != SQLITE_ROW)
        return StorageError(rc, ERROR_CANTREAD);
    out.name = ColumnText(s, 0);
    out.folded = ColumnText(s, 1);
    out.type = static_cast<DWORD>(sqlite3_column_int64(s, 2));
    const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(s, 3));
    out.data.assign(data, data + sqlite3_column_bytes(s, 3));
    return ERROR_SUCCESS;
}

LONG Connection::NextValue(KeyId key, const std::string* after, ValueEntry& out) {
    ZTR_USE_STATEMENT(s, after ? kNextValue : kFirstValue);
    sqlite3_bind_int64(s, 1, key);
    if (after)
        BindText(s, 2, *after);
    return ReadEntry(s, sqlite3_step(s), key, out);
}

LONG Connection::ValueAt(KeyId key, DWORD index, ValueEntry& out) {
    ZTR_USE_STATEMENT(s, kValueAt);
    sqlite3_bind_int64(s, 1, key);
    sqlite3_bind_int64(s, 2, index);
    return ReadEntry(s, sqlite3_step(s), key, out);
}

LONG Connection::Values(KeyId key, std::vector<ValueEntry>& out) {
    return ReadEntries(kValues, key, out);
}

}  // namespace ztr::reg
