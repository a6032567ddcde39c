#include "zontara/app/editor/typed_text.h"

#include "platform/qt/ansi_string.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_levels.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr const char* kLossyWarning =
    "Characters that patch texts cannot hold (outside the Windows-1252 code page) were stored "
    "as '?'.\n";

}  // namespace

std::string StoredTextFromTyped(const QString& text, bool* pbWarned) {
    bool bLossy = false;
    std::string stored = ztr::QStringToAnsi(text, &bLossy);
    if (bLossy && (pbWarned == nullptr || !*pbWarned)) {
        if (pbWarned != nullptr)
            *pbWarned = true;
        if (CManager* pManager = CPatchView::GetApplicationManager())
            pManager->Message(0, kLossyWarning, MESSAGE_LEVEL_WARNING);
    }
    return stored;
}
