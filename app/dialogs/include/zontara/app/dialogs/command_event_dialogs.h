// The dialogs that choose when a command control fires: the event (a click, a key, the patch's
// lock, unlock, start or stop, or a timer) with its mouse variant, key and period, and the dialog
// that waits for the one key press that becomes the control's key.
#pragma once

#include <QtWidgets/QDialog>

#include <functional>
#include <string>

#include "platform/types.h"

class CCommandParamChangerView;
class CPatchView;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CKeyInsertDlg : public QDialog {
public:
    static constexpr UINT kDialogId = 167;
    static constexpr const char* kPromptText =
        "Press a key to be used as the accelerator.\nAllowed function keys, letters and digits. "
        "Not allowed modifiers (Alt, Ctrl, Shift)";

    explicit CKeyInsertDlg(QWidget* pParent = nullptr);
    // The virtual-key code of the key, 0 before one was pressed.
    UINT GetKey() const { return m_nKey; }
    // Letters, digits and F1 to F12 close the dialog with their code; other keys do nothing.
    BOOL OnKey(int nQtKey);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    QPushButton* m_pCancel;
    UINT m_nKey = 0;
};

class CCommandModeDlg : public QDialog {
public:
    static constexpr UINT kDialogId = 164;
    static constexpr UINT kEventId = 1040;
    static constexpr UINT kKeyNameId = 1041;
    static constexpr UINT kSetKeyId = 1042;
    static constexpr UINT kPeriodId = 1043;
    static constexpr const char* kKeyTakenText =
        "The key it's already assigned to another ParamChanger";

    // pChanger: the control being edited; pPatch: its key map and message output.
    CCommandModeDlg(CCommandParamChangerView* pChanger, CPatchView* pPatch,
                    QWidget* pParent = nullptr);

    int m_nEvent = -1;
    int m_nPeriod = 0;
    int m_nMouse = -1;
    std::string m_strKeyName;
    UINT m_nKey = 0;

    // Fills the controls from the members and enables them for the event.
    void InitDialog();
    void accept() override;
    // "Set Key": runs the key dialog (replaceable for tests) and takes the key when it is free.
    void OnSetKey();
    void SetKeyRunner(std::function<UINT()> runner) { m_keyRunner = std::move(runner); }

    QComboBox* GetEventList() const { return m_pEvent; }
    QWidget* GetMouseButton(int nChoice) const;
    QLabel* GetKeyName() const { return m_pKeyName; }
    QPushButton* GetSetKey() const { return m_pSetKey; }
    QLineEdit* GetPeriod() const { return m_pPeriod; }
    QSpinBox* GetSpin() const { return m_pSpin; }

    // The name of a virtual key: "F%i" for F1 to F12, else the character.
    static std::string KeyName(UINT nKey);

private:
    void EnableForEvent(int nEvent);

    CCommandParamChangerView* m_pChanger;
    CPatchView* m_pPatch;
    QComboBox* m_pEvent;
    QButtonGroup* m_pMouse;
    QLabel* m_pKeyName;
    QPushButton* m_pSetKey;
    QLineEdit* m_pPeriod;
    QSpinBox* m_pSpin;
    std::function<UINT()> m_keyRunner;
};

namespace ztr {

// The command's Set Event: the dialog filled from the control; on OK the control takes the
// event, fire flags, key and period. FALSE when cancelled.
BOOL RunCommandModeDialog(CCommandParamChangerView& changer, CPatchView& patch, QWidget* pParent);

}  // namespace ztr
