#include "zontara/app/dialogs/command_event_dialogs.h"

#include <QtGui/QIntValidator>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include "platform/qt/ansi_string.h"
#include "zontara/app/dialogs/dialog_parts.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/patch_data.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr const char* kEventNames[] = {"MouseClick", "KeyPress",  "PatchLock", "PatchUnLock",
                                       "PatchStart", "PatchStop", "Timer"};
constexpr int kMouseClick = 0;
constexpr int kKeyPress = 1;
constexpr int kTimer = 6;

// The virtual-key code of a letter, a digit or F1 to F12; 0 for any other key.
UINT VirtualKeyOf(int nQtKey) {
    if (nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z)
        return static_cast<UINT>(65 + (nQtKey - Qt::Key_A));
    if (nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9)
        return static_cast<UINT>(48 + (nQtKey - Qt::Key_0));
    if (nQtKey >= Qt::Key_F1 && nQtKey <= Qt::Key_F12)
        return static_cast<UINT>(112 + (nQtKey - Qt::Key_F1));
    return 0;
}

}  // namespace

CKeyInsertDlg::CKeyInsertDlg(QWidget* pParent)
    : QDialog(pParent), m_pCancel(new QPushButton(QStringLiteral("Cancel"))) {
    setObjectName(QString::number(kDialogId));
    setFont(ztr::DialogFont());
    m_pCancel->setObjectName(QStringLiteral("2"));
    m_pCancel->setDefault(true);
    m_pCancel->installEventFilter(this);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(QString::fromLatin1(kPromptText)));
    pLayout->addWidget(m_pCancel, 0, Qt::AlignHCenter);
    m_pCancel->setFocus();
}

BOOL CKeyInsertDlg::OnKey(int nQtKey) {
    const UINT nKey = VirtualKeyOf(nQtKey);
    if (nKey == 0)
        return FALSE;
    m_nKey = nKey;
    accept();
    return TRUE;
}

bool CKeyInsertDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::KeyPress) {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->key() == Qt::Key_Escape)
            return QDialog::eventFilter(pWatched, pEvent);
        // A key the dialog does not take gets no default handling either (Space would press
        // Cancel).
        OnKey(pKey->key());
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void CKeyInsertDlg::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_Escape) {
        QDialog::keyPressEvent(pEvent);
        return;
    }
    OnKey(pEvent->key());
}

CCommandModeDlg::CCommandModeDlg(CCommandParamChangerView* pChanger, CPatchView* pPatch,
                                 QWidget* pParent)
    : QDialog(pParent),
      m_pChanger(pChanger),
      m_pPatch(pPatch),
      m_pEvent(new QComboBox),
      m_pMouse(new QButtonGroup(this)),
      m_pKeyName(new QLabel),
      m_pSetKey(new QPushButton(QStringLiteral("&Set Key"))),
      m_pPeriod(new QLineEdit),
      m_pSpin(new QSpinBox) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Command ParamChanger Mode"));
    setFont(ztr::DialogFont());
    m_pEvent->setObjectName(QString::number(kEventId));
    for (const char* pszName : kEventNames)
        m_pEvent->addItem(QString::fromLatin1(pszName));
    auto* pEventRow = new QHBoxLayout;
    auto* pEventLabel = new QLabel(QStringLiteral("&Event"));
    pEventLabel->setBuddy(m_pEvent);
    pEventRow->addWidget(pEventLabel);
    pEventRow->addWidget(m_pEvent, 1);

    auto* pMouseBox = new QGroupBox(QStringLiteral("Mouse"));
    auto* pMouseLayout = new QVBoxLayout(pMouseBox);
    const char* const radios[] = {"ButtonDown", "ButtonUp", "Both"};
    for (int i = 0; i < 3; ++i) {
        auto* pRadio = new QRadioButton(QString::fromLatin1(radios[i]));
        pRadio->setObjectName(QString::number(1110 + i));
        m_pMouse->addButton(pRadio, i);
        pMouseLayout->addWidget(pRadio);
    }

    auto* pKeyBox = new QGroupBox(QStringLiteral("Keyboard"));
    auto* pKeyLayout = new QVBoxLayout(pKeyBox);
    m_pKeyName->setObjectName(QString::number(kKeyNameId));
    m_pKeyName->setAlignment(Qt::AlignCenter);
    m_pSetKey->setObjectName(QString::number(kSetKeyId));
    pKeyLayout->addWidget(new QLabel(QStringLiteral("Command on key:")));
    pKeyLayout->addWidget(m_pKeyName);
    pKeyLayout->addWidget(m_pSetKey);

    auto* pTimerBox = new QGroupBox(QStringLiteral("Timer"));
    auto* pTimerLayout = new QHBoxLayout(pTimerBox);
    m_pPeriod->setObjectName(QString::number(kPeriodId));
    m_pPeriod->setAlignment(Qt::AlignCenter);
    m_pPeriod->setValidator(new QIntValidator(-32767, 32767, m_pPeriod));
    // The spin button writes integers into the edit; it stays enabled whatever the event.
    m_pSpin->setObjectName(QStringLiteral("1036"));
    m_pSpin->setRange(-32767, 32767);
    m_pSpin->setFixedWidth(18);
    connect(m_pSpin, &QSpinBox::valueChanged, this,
            [this](int nValue) { m_pPeriod->setText(QString::number(nValue)); });
    auto* pPeriodLabel = new QLabel(QStringLiteral("&Period (ms)"));
    pPeriodLabel->setBuddy(m_pPeriod);
    pTimerLayout->addWidget(pPeriodLabel);
    pTimerLayout->addWidget(m_pPeriod);
    pTimerLayout->addWidget(m_pSpin);

    auto* pGroups = new QHBoxLayout;
    pGroups->addWidget(pMouseBox);
    pGroups->addWidget(pKeyBox);
    QDialogButtonBox* pButtons = ztr::MakeOkCancel(*this);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pEventRow);
    pLayout->addLayout(pGroups);
    pLayout->addWidget(pTimerBox);
    pLayout->addWidget(pButtons);

    connect(m_pEvent, &QComboBox::currentIndexChanged, this,
            [this](int nEvent) { EnableForEvent(nEvent); });
    connect(m_pSetKey, &QPushButton::clicked, this, [this] { OnSetKey(); });
    m_keyRunner = [this]() -> UINT {
        CKeyInsertDlg dialog(this);
        return dialog.exec() == QDialog::Accepted ? dialog.GetKey() : 0;
    };
}

QWidget* CCommandModeDlg::GetMouseButton(int nChoice) const {
    return m_pMouse->button(nChoice);
}

void CCommandModeDlg::InitDialog() {
    m_pEvent->setCurrentIndex(m_nEvent);
    if (QAbstractButton* pRadio = m_pMouse->button(m_nMouse))
        pRadio->setChecked(true);
    m_pPeriod->setText(QString::number(m_nPeriod));
    m_pSpin->setValue(m_nPeriod);
    m_pKeyName->setText(ztr::AnsiToQString(m_strKeyName));
    EnableForEvent(m_nEvent);
}

void CCommandModeDlg::EnableForEvent(int nEvent) {
    if (nEvent < 0)
        return;
    for (QAbstractButton* pRadio : m_pMouse->buttons())
        pRadio->setEnabled(nEvent == kMouseClick);
    m_pKeyName->setEnabled(nEvent == kKeyPress);
    m_pSetKey->setEnabled(nEvent == kKeyPress);
    m_pPeriod->setEnabled(nEvent == kTimer);
}

std::string CCommandModeDlg::KeyName(UINT nKey) {
    if (nKey >= 112 && nKey <= 123) {
        // Appended to, not put after a literal: GCC 12 at -O3 takes a literal put before a
        // temporary string for an overlapping copy (a false -Wrestrict).
        std::string name(1, 'F');
        name += std::to_string(nKey - 111);
        return name;
    }
    return std::string(1, static_cast<char>(nKey));
}

void CCommandModeDlg::OnSetKey() {
    const UINT nKey = m_keyRunner ? m_keyRunner() : 0;
    if (nKey == 0)
        return;
    CCommandParamChangerView* pOwner =
        m_pPatch != nullptr ? m_pPatch->GetCommandEvents().LookupKey(nKey) : nullptr;
    if (pOwner == m_pChanger && pOwner != nullptr)
        return;
    if (pOwner != nullptr) {
        if (CPatchData* pData = m_pPatch->GetPatchData())
            pData->Report(0, (std::string(kKeyTakenText)).c_str(), MESSAGE_LEVEL_ERROR);
        return;
    }
    m_nKey = nKey;
    m_strKeyName = KeyName(nKey);
    m_pKeyName->setText(ztr::AnsiToQString(m_strKeyName));
}

void CCommandModeDlg::accept() {
    m_nEvent = m_pEvent->currentIndex();
    m_nPeriod = m_pPeriod->text().toInt();
    m_nMouse = m_pMouse->checkedId();
    QDialog::accept();
}

BOOL ztr::RunCommandModeDialog(CCommandParamChangerView& changer, CPatchView& patch,
                               QWidget* pParent) {
    CCommandModeDlg dialog(&changer, &patch, pParent);
    dialog.m_nEvent = changer.GetEventMode();
    dialog.m_nPeriod = changer.GetPeriod();
    dialog.m_nKey = changer.GetKey();
    dialog.m_strKeyName = changer.GetKeyName();
    const BOOL bPress = changer.GetFireOnPress();
    const BOOL bRelease = changer.GetFireOnRelease();
    dialog.m_nMouse = bPress && bRelease ? 2 : bPress ? 0 : bRelease ? 1 : -1;
    dialog.InitDialog();
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    changer.SetFireFlags(dialog.m_nMouse == 0 || dialog.m_nMouse == 2,
                         dialog.m_nMouse == 1 || dialog.m_nMouse == 2);
    changer.SetKeyName(dialog.m_strKeyName);
    changer.SetEventMode(dialog.m_nEvent, dialog.m_nPeriod, dialog.m_nKey);
    patch.SetModified();
    return TRUE;
}
