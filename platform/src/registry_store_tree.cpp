// Whole subtrees of a hive, for saving a key to a file and restoring it.
#include <sqlite3.h>

#include "registry_error.h"
#include "registry_statement.h"

namespace ztr::reg {

LONG Connection::ReadTreeBelow(KeyId key, KeyTree& out) {
    if (LONG result = Values(key, out.values))
        return result;
    std::vector<KeyEntry> children;
    if (LONG result = Children(key, children))
        return result;
    out.children.resize(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        out.children[i].name = std::move(children[i].name);
        if (LONG result = ReadTreeBelow(children[i].id, out.children[i]))
            return result;
    }
    return ERROR_SUCCESS;
}

LONG Connection::ReadTree(KeyId key, KeyTree& out) {
    // One read transaction, so that the copy is of one moment.
    if (LONG result = BeginRead())
        return result;
    LONG result = ReadTreeBelow(key, out);
    EndRead();
    return result;
}

LONG Connection::WriteTreeBelow(KeyId key, const KeyTree& tree) {
    for (const ValueEntry& value : tree.values) {
        ZTR_USE_STATEMENT(s, kSetValue);
        FoldName(value.name, folded_);
        static const BYTE kEmpty = 0;
        sqlite3_bind_int64(s, 1, key);
        BindText(s, 2, value.name);
        BindText(s, 3, folded_);
        sqlite3_bind_int64(s, 4, value.type);
        sqlite3_bind_blob(s, 5, value.data.empty() ? &kEmpty : value.data.data(),
                          static_cast<int>(value.data.size()), SQLITE_STATIC);
        int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE)
            return StorageError(rc, ERROR_CANTWRITE);
    }
    for (const KeyTree& child : tree.children) {
        KeyId id = 0;
        LONG result = FindChild(key, child.name, id);
        if (result == ERROR_FILE_NOT_FOUND)
            result = InsertChild(key, child.name, id);
        if (result == ERROR_SUCCESS)
            result = WriteTreeBelow(id, child);
        if (result != ERROR_SUCCESS)
            return result;
    }
    return ERROR_SUCCESS;
}

LONG Connection::ReplaceTree(KeyId key, const KeyTree& tree) {
    return Write([&]() -> LONG {
        if (LONG result = Missing(key, ERROR_SUCCESS))
            return result;
        for (Sql which : {kDeleteSubtreeValues, kDeleteSubtreeKeys}) {
            ZTR_USE_STATEMENT(s, which);
            sqlite3_bind_int64(s, 1, key);
            if (which == kDeleteSubtreeKeys)
                sqlite3_bind_int64(s, 2, key);
            int rc = sqlite3_step(s);
            if (rc != SQLITE_DONE)
                return StorageError(rc, ERROR_CANTWRITE);
        }
        if (LONG result = WriteTreeBelow(key, tree))
            return result;
        return Touch(key);
    });
}

}  // namespace ztr::reg
