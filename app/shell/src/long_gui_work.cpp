#include "zontara/app/shell/long_gui_work.h"

#include <atomic>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr {

namespace {

std::atomic<int> g_nUnderWay{0};

}  // namespace

CLongGuiWork::CLongGuiWork() {
    ++g_nUnderWay;
}

CLongGuiWork::~CLongGuiWork() {
    --g_nUnderWay;
}

bool IsLongGuiWorkUnderWay() {
    return g_nUnderWay.load() > 0;
}

}  // namespace ztr
