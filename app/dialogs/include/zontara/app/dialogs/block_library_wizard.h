// The block-library wizard of the Tools menu: it asks what block or datatype to make (name,
// vendor and version, library paths and, for a block, execution kind and description, parameters,
// inputs, outputs and visual settings) into CWizardData and, on Finish, writes the component into
// a block-library project folder (made when it does not exist).
#pragma once

#include <QtWidgets/QWizard>

#include <span>
#include <vector>

#include "newlib/wizard_data.h"

class QMenu;
class QWidget;

namespace ztr::dialogs {

// The object name of the Tools menu's command that opens the wizard.
inline constexpr const char* kNewBlockLibraryCommand = "ZtrNewBlockLibrary";

class CBlockLibraryWizard : public QWizard {
public:
    explicit CBlockLibraryWizard(QWidget* parent = nullptr);
    const ztr::newlib::CWizardData& Data() const { return m_data; }

    // The page ids, in the order a block visits them; a datatype goes from kLibrary to kFinish.
    enum Page {
        kStart,
        kVendor,
        kLibrary,
        kDescription,
        kParams,
        kInputs,
        kOutputs,
        kDraw,
        kFinish
    };

private:
    ztr::newlib::CWizardData m_data;
};

// Adds "New Block Library..." to every "&Tools" menu of the frame's menu sets.
void AddBlockLibraryWizardCommand(QWidget& frame, std::span<QMenu* const> frameMenus,
                                  std::span<QMenu* const> patchMenus);

}  // namespace ztr::dialogs
