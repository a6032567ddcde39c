#include "zontara/app/shell/font_warm_up.h"

#include <fontconfig/fontconfig.h>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr {

CFontWarmUp::CFontWarmUp() : m_reader([] { FcInit(); }) {}

CFontWarmUp::~CFontWarmUp() {
    Await();
}

void CFontWarmUp::Await() {
    if (m_reader.joinable()) {
        m_reader.join();
    }
}

}  // namespace ztr
