// Internal to the registry store: the statements of a connection and small helpers to use them.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "registry_store.h"

namespace ztr::reg {

enum Connection::Sql : int {
    kFindChild,
    kKeyExists,
    kInsertKey,
    kTouchKey,
    kGetValue,
    kSetValue,
    kDeleteValue,
    kFirstChild,
    kNextChild,
    kChildAt,
    kFirstValue,
    kNextValue,
    kValueAt,
    kChildren,
    kValues,
    kModified,
    kParentOf,
    kHasChild,
    kDeleteKeyValues,
    kDeleteKeyRow,
    kDeleteSubtreeValues,
    kDeleteSubtreeKeys,
    kBeginWrite,
    kBeginRead,
    kCommit,
    kSqlCount
};

inline std::int64_t Now() {
    // FILETIME: 100 ns ticks since 1601-01-01.
    constexpr std::int64_t kUnixEpochInTicks = 116444736000000000;
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochInTicks +
           std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

// Resets a statement when a call is done with it, so that no read transaction stays open.
class Reset {
public:
    explicit Reset(sqlite3_stmt* s) : s_(s) {}
    ~Reset() { sqlite3_reset(s_); }
    Reset(const Reset&) = delete;
    Reset& operator=(const Reset&) = delete;

private:
    sqlite3_stmt* s_;
};

inline void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; the default value's name is the empty text.
    sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

inline std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
                : std::string();
}

// Steps a statement that returns at most one integer; `found` tells whether it did.
inline int StepInt(sqlite3_stmt* s, std::int64_t& value, bool& found) {
    int rc = sqlite3_step(s);
    found = rc == SQLITE_ROW;
    if (found)
        value = sqlite3_column_int64(s, 0);
    return found || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Declares `var` as the connection's prepared statement `which`, reset when the scope ends;
// returns the storage error from the calling function when it cannot be prepared.
#define ZTR_USE_STATEMENT(var, which)                              \
    sqlite3_stmt* var = Statement(which);                          \
    if (!var)                                                      \
        return StorageError(sqlite3_errcode(db_), ERROR_CANTREAD); \
    Reset var##Reset(var)

}  // namespace ztr::reg
