// The settings manager's About box, opened from its window's system menu.
#pragma once

#include "settings_icon.h"
#include "tool_about_box.h"

namespace ztr::settings {

inline constexpr const char kAboutCaption[] = "About ZtrSMgr";
inline constexpr const char kAboutText[] = "ZtrSMgr Version 1.0";

class CSettingsAboutDlg : public tools::CToolAboutBox {
public:
    explicit CSettingsAboutDlg(QWidget* parent = nullptr)
        : CToolAboutBox({kAboutCaption, kAboutText, SettingsManagerIcon(), 260}, parent) {}
};

}  // namespace ztr::settings
