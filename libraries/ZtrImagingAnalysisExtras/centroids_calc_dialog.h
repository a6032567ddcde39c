// The parameter selection dialog of CentroidsCalc: a check box on each cross of a stick figure,
// "&Area" below it, "Set &All" and "Set &None". Ticking and unticking follow the points'
// dependencies; the block takes the boxes only on the host's OK command (its Apply button).
// Lives on the GUI thread; Init and Done reach it from the scheduler thread through
// EnableControlsLater.
#pragma once

#include <QtWidgets/QDialog>
#include <array>

#include "centroids_calc_vector.h"
#include "platform/qt/message_event.h"

class QCheckBox;
class QPushButton;

namespace ztr::analysisextras {

class CCentroidsCalc;

class CCentroidsCalcCustomDlg : public QDialog {
public:
    explicit CCentroidsCalcCustomDlg(CCentroidsCalc* block);
    ~CCentroidsCalcCustomDlg() override;
    CCentroidsCalcCustomDlg(const CCentroidsCalcCustomDlg&) = delete;
    CCentroidsCalcCustomDlg& operator=(const CCentroidsCalcCustomDlg&) = delete;

    HWND Hwnd() { return ztr::ToHwnd(this); }
    void EnableControls(bool enable);
    // The same from any thread: done on the dialog's own.
    void EnableControlsLater(bool enable);
    // The window's top-left screen corner into the block's record.
    void StorePosition();
    // save: the boxes become the block's flags; otherwise the boxes show the flags.
    void ExchangeFlags(bool save);

protected:
    bool event(QEvent* event) override;
    // Enter and Escape leave the dialog where it is: it is a page of the host's block dialog.
    void accept() override {}
    void reject() override {}

private:
    void OnInitDialog();
    void OnOK();
    void OnBoxClicked(SilhouetteFlag flag);
    void SetAll(bool ticked);
    void SetModified();

    CCentroidsCalc* m_block;
    std::array<QCheckBox*, kSilhouetteFlags> m_boxes{};
    QPushButton* m_setAll = nullptr;
    QPushButton* m_setNone = nullptr;
    ztr::WindowRegistration m_registration{this};
};

}  // namespace ztr::analysisextras
