// Keys of a hive: look-up, creation, enumeration and deletion.
#include <sqlite3.h>

#include "registry_error.h"
#include "registry_statement.h"

namespace ztr::reg {

LONG Connection::FindChild(KeyId parent, std::string_view name, KeyId& child) {
    ZTR_USE_STATEMENT(s, kFindChild);
    FoldName(name, folded_);
    sqlite3_bind_int64(s, 1, parent);
    BindText(s, 2, folded_);
    bool found = false;
    int rc = StepInt(s, child, found);
    if (rc != SQLITE_OK)
        return StorageError(rc, ERROR_CANTREAD);
    return found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG Connection::InsertChild(KeyId parent, std::string_view name, KeyId& child) {
    ZTR_USE_STATEMENT(s, kInsertKey);
    FoldName(name, folded_);
    sqlite3_bind_int64(s, 1, parent);
    BindText(s, 2, name);
    BindText(s, 3, folded_);
    sqlite3_bind_int64(s, 4, Now());
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE)
        return StorageError(rc, ERROR_CANTWRITE);
    child = sqlite3_last_insert_rowid(db_);
    return Touch(parent);
}

LONG Connection::Touch(KeyId key) {
    ZTR_USE_STATEMENT(s, kTouchKey);
    sqlite3_bind_int64(s, 1, key);
    sqlite3_bind_int64(s, 2, Now());
    int rc = sqlite3_step(s);
    return rc == SQLITE_DONE ? ERROR_SUCCESS : StorageError(rc, ERROR_CANTWRITE);
}

LONG Connection::Resolve(KeyId base, const KeyPath& path, KeyId& out) {
    if (path.size() < 2 || !sqlite3_get_autocommit(db_))
        return ResolveSteps(base, path, out);
    // Several look-ups in one read transaction take the hive's read lock once, not each time.
    if (LONG result = BeginRead())
        return result;
    LONG result = ResolveSteps(base, path, out);
    EndRead();
    return result;
}

LONG Connection::ResolveSteps(KeyId base, const KeyPath& path, KeyId& out) {
    if (path.empty()) {
        out = base;
        return Missing(base, ERROR_SUCCESS);
    }
    KeyId at = base;
    for (std::size_t i = 0; i < path.size(); ++i) {
        LONG result = FindChild(at, path[i], at);
        if (result == ERROR_FILE_NOT_FOUND && i == 0)
            return Missing(base, ERROR_FILE_NOT_FOUND);
        if (result != ERROR_SUCCESS)
            return result;
    }
    out = at;
    return ERROR_SUCCESS;
}

LONG Connection::Create(KeyId base, const KeyPath& path, KeyId& out, bool& created) {
    return Write([&]() -> LONG {
        if (LONG result = Missing(base, ERROR_SUCCESS))
            return result;
        KeyId at = base;
        created = false;
        for (std::string_view name : path) {
            LONG result = FindChild(at, name, at);
            if (result == ERROR_FILE_NOT_FOUND) {
                result = InsertChild(at, name, at);
                created = true;
            } else {
                created = false;
            }
            if (result != ERROR_SUCCESS)
                return result;
        }
        out = at;
        return ERROR_SUCCESS;
    });
}

LONG Connection::ReadEntry(sqlite3_stmt* s, int rc, KeyId key, KeyEntry& out) {
    if (rc == SQLITE_DONE)
        return Missing(key, ERROR_NO_MORE_ITEMS);
    if (rc != SQLITE_ROW)
        return StorageError(rc, ERROR_CANTREAD);
    out.id = sqlite3_column_int64(s, 0);
    out.name = ColumnText(s, 1);
    out.folded = ColumnText(s, 2);
    out.modified = sqlite3_column_int64(s, 3);
    return ERROR_SUCCESS;
}

LONG Connection::NextChild(KeyId key, const std::string* after, KeyEntry& out) {
    ZTR_USE_STATEMENT(s, after ? kNextChild : kFirstChild);
    sqlite3_bind_int64(s, 1, key);
    if (after)
        BindText(s, 2, *after);
    return ReadEntry(s, sqlite3_step(s), key, out);
}

LONG Connection::ChildAt(KeyId key, DWORD index, KeyEntry& out) {
    ZTR_USE_STATEMENT(s, kChildAt);
    sqlite3_bind_int64(s, 1, key);
    sqlite3_bind_int64(s, 2, index);
    return ReadEntry(s, sqlite3_step(s), key, out);
}

LONG Connection::Children(KeyId key, std::vector<KeyEntry>& out) {
    return ReadEntries(kChildren, key, out);
}

LONG Connection::Modified(KeyId key, std::int64_t& out) {
    ZTR_USE_STATEMENT(s, kModified);
    sqlite3_bind_int64(s, 1, key);
    bool found = false;
    int rc = StepInt(s, out, found);
    if (rc != SQLITE_OK)
        return StorageError(rc, ERROR_CANTREAD);
    return found ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

LONG Connection::DeleteKey(KeyId key) {
    return Write([&]() -> LONG {
        std::int64_t parent = 0;
        {
            ZTR_USE_STATEMENT(s, kParentOf);
            sqlite3_bind_int64(s, 1, key);
            bool found = false;
            int rc = StepInt(s, parent, found);
            if (rc != SQLITE_OK)
                return StorageError(rc, ERROR_CANTREAD);
            if (!found)
                return ERROR_FILE_NOT_FOUND;
            if (sqlite3_column_type(s, 0) == SQLITE_NULL)
                return ERROR_ACCESS_DENIED;  // the root of the hive
        }
        {
            ZTR_USE_STATEMENT(s, kHasChild);
            sqlite3_bind_int64(s, 1, key);
            std::int64_t ignored = 0;
            bool hasChild = false;
            int rc = StepInt(s, ignored, hasChild);
            if (rc != SQLITE_OK)
                return StorageError(rc, ERROR_CANTREAD);
            if (hasChild)
                return ERROR_ACCESS_DENIED;
        }
        for (Sql which : {kDeleteKeyValues, kDeleteKeyRow}) {
            ZTR_USE_STATEMENT(s, which);
            sqlite3_bind_int64(s, 1, key);
            int rc = sqlite3_step(s);
            if (rc != SQLITE_DONE)
                return StorageError(rc, ERROR_CANTWRITE);
        }
        return Touch(parent);
    });
}

LONG Connection::DeleteTree(KeyId key, bool includeSelf) {
    return Write([&]() -> LONG {
        std::int64_t parent = 0;
        bool isRoot = false;
        {
            ZTR_USE_STATEMENT(s, kParentOf);
            sqlite3_bind_int64(s, 1, key);
            bool found = false;
            int rc = StepInt(s, parent, found);
            if (rc != SQLITE_OK)
                return StorageError(rc, ERROR_CANTREAD);
            if (!found)
                return includeSelf ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
            isRoot = sqlite3_column_type(s, 0) == SQLITE_NULL;
        }
        if (includeSelf && isRoot)
            return ERROR_ACCESS_DENIED;
        {
            ZTR_USE_STATEMENT(s, kDeleteSubtreeValues);
            sqlite3_bind_int64(s, 1, key);
            int rc = sqlite3_step(s);
            if (rc != SQLITE_DONE)
                return StorageError(rc, ERROR_CANTWRITE);
        }
        {
            ZTR_USE_STATEMENT(s, kDeleteSubtreeKeys);
            sqlite3_bind_int64(s, 1, key);
            sqlite3_bind_int64(s, 2, includeSelf ? 0 : key);
            int rc = sqlite3_step(s);
            if (rc != SQLITE_DONE)
                return StorageError(rc, ERROR_CANTWRITE);
        }
        return Touch(includeSelf ? parent : key);
    });
}

}  // namespace ztr::reg
