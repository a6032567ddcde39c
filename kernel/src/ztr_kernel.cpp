#include "zontara/kernel/ztr_kernel.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "thread_record.h"

using ztr::kernel::CurrentRecord;
using ztr::kernel::EnsureRecord;

namespace {

// A thread's store before its record is known here: kept apart, so that every later store is a
// load and a store.
[[gnu::noinline]] void SetErrorCodeInNewRecord(HRESULT hr) {
    if (auto* record = ztr::kernel::MakeRecord()) {
        record->code = hr;
    }
}

}  // namespace

void ZtrKernel_SetErrorCode(HRESULT hr) {
    if (auto* record = ztr::kernel::t_pOwnRecord) {
        record->code = hr;
        return;
    }
    SetErrorCodeInNewRecord(hr);
}

INT_PTR ZtrKernel_GetCodeSlotOffset() {
    // The slot holds the record, whose code comes first.
    static_assert(offsetof(ztr::kernel::ThreadRecord, code) == 0);
#if defined(ZTR_KERNEL_INITIAL_EXEC_TLS) && defined(__x86_64__)
    return reinterpret_cast<char*>(&ztr::kernel::t_pOwnRecord) -
           static_cast<char*>(__builtin_thread_pointer());
#else
    return 0;
#endif
}

HRESULT ZtrKernel_GetErrorCode() {
    // A thread that never stored anything reads the code a fresh record starts with, without
    // paying for a record it does not need.
    const auto* record = CurrentRecord();
    return record != nullptr ? record->code : E_FAIL;
}

void ZtrKernel_SetString(const char* text) {
    auto* record = text != nullptr ? EnsureRecord() : CurrentRecord();
    if (record == nullptr) {
        return;
    }
    std::free(record->text);
    record->text = nullptr;
    if (text == nullptr) {
        return;
    }
    const std::size_t size = std::strlen(text) + 1;
    if (auto* copy = static_cast<char*>(std::malloc(size))) {
        std::memcpy(copy, text, size);
        record->text = copy;
    }
}

char* ZtrKernel_GetString() {
    const auto* record = CurrentRecord();
    return record != nullptr ? record->text : nullptr;
}
