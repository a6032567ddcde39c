// The generation's debug check: in debug builds a failed condition is reported on standard error
// with its source line, and the code goes on; release builds check nothing.
#pragma once

namespace ztr::oldsdk {

void ReportFailedCheck(const char* file, int line, const char* condition);

}  // namespace ztr::oldsdk

#ifdef NDEBUG
#define ZTR_OLD_ASSERT(condition) static_cast<void>(0)
#else
#define ZTR_OLD_ASSERT(condition)       \
    ((condition) ? static_cast<void>(0) \
                 : ::ztr::oldsdk::ReportFailedCheck(__FILE__, __LINE__, #condition))
#endif
