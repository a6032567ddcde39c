#include "info_records.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zontara/sdk/assertion.h"
#include "zontara/sdk/block.h"

namespace ztr::sdk {
namespace {

void FreshInput(ZTR_INPUT_INFO* record) {
    std::memset(record, 0, sizeof(*record));
}

void FreshOutput(ZTR_OUTPUT_INFO* record) {
    std::memset(record, 0, sizeof(*record));
    record->iInPlaceNdx = -1;
    record->iAnyNdx = -1;
}

void FreshParam(ZTR_PARAM_INFO* record) {
    std::memset(record, 0, sizeof(*record));
}

void FreshOption(char** option) {
    *option = nullptr;
}

void ClearOption(char** option) {
    std::free(*option);
    *option = nullptr;
}

void FreshIcon(DWORD* id) {
    *id = 0;
}

void ClearIcon(DWORD* /*id*/) {}

template <typename Record>
bool ResizeTable(Record** table, int* count, int n, void (*fresh)(Record*),
                 void (*clear)(Record*)) {
    const int old = *count;
    const int wanted = std::max(n, 0);
    if (wanted == old) {
        return true;
    }
    // A count read from a patch or a parameter may be anything: the table stays as it is rather
    // than take memory without bound.
    if (wanted > kZtrMaxTableRecords) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "A block table of %d records was refused: a table holds at most %d.", wanted,
                      kZtrMaxTableRecords);
        ZtrBlockCheckFailed(ZTR_BLOCK_CHECKS, __FILE__, __LINE__, text);
        return false;
    }
    Record* resized = nullptr;
    if (wanted > 0) {
        resized = static_cast<Record*>(std::malloc(sizeof(Record) * static_cast<size_t>(wanted)));
        if (resized == nullptr) {
            return false;
        }
        for (int i = 0; i < wanted; ++i) {
            fresh(&resized[i]);
        }
        const int kept = std::min(old, wanted);
        if (kept > 0) {
            std::memcpy(static_cast<void*>(resized), static_cast<const void*>(*table),
                        sizeof(Record) * static_cast<size_t>(kept));
        }
    }
    for (int i = wanted; i < old; ++i) {
        clear(&(*table)[i]);
    }
    std::free(*table);
    *table = resized;
    *count = wanted;
    return true;
}

}  // namespace

char* CopyText(LPCSTR text) {
    if (text == nullptr) {
        return nullptr;
    }
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(size));
    if (copy != nullptr) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

void ReplaceText(char** field, LPCSTR text) {
    char* copy = CopyText(text);
    std::free(*field);
    *field = copy;
}

void ClearInput(ZTR_INPUT_INFO* record) {
    std::free(record->pchName);
    FreshInput(record);
}

void ClearOutput(ZTR_OUTPUT_INFO* record) {
    std::free(record->pchName);
    FreshOutput(record);
}

void ClearParam(ZTR_PARAM_INFO* record) {
    std::free(record->pchName);
    std::free(record->pchUnit);
    ResizeOptions(&record->pOptions, &record->iNumOptions, 0);
    FreshParam(record);
}

bool ResizeInputs(ZTR_INPUT_INFO** table, int* count, int n) {
    return ResizeTable(table, count, n, FreshInput, ClearInput);
}

bool ResizeOutputs(ZTR_OUTPUT_INFO** table, int* count, int n) {
    return ResizeTable(table, count, n, FreshOutput, ClearOutput);
}

bool ResizeParams(ZTR_PARAM_INFO** table, int* count, int n) {
    return ResizeTable(table, count, n, FreshParam, ClearParam);
}

bool ResizeOptions(char*** options, int* count, int n) {
    return ResizeTable(options, count, n, FreshOption, ClearOption);
}

bool ResizeIcons(DWORD** table, int* count, int n) {
    return ResizeTable(table, count, n, FreshIcon, ClearIcon);
}

bool CountToHold(int index, int count, int* needed) {
    if (index < 0 || index == INT_MAX) {
        return false;
    }
    *needed = std::max(index + 1, count);
    return true;
}

}  // namespace ztr::sdk
