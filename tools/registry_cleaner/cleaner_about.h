// The registry cleaner's About box, opened from its window's system menu.
#pragma once

#include "cleaner_icon.h"
#include "tool_about_box.h"

namespace ztr::regclean {

inline constexpr const char kAboutCaption[] = "About Zontara Registry Cleaner";
inline constexpr const char kAboutText[] = "Zontara Registry Cleaner Version 1.0";

class CCleanerAboutDlg : public tools::CToolAboutBox {
public:
    explicit CCleanerAboutDlg(QWidget* parent = nullptr)
        : CToolAboutBox({kAboutCaption, kAboutText, RegistryCleanerIcon(), 300}, parent) {}
};

}  // namespace ztr::regclean
