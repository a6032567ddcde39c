#include "zontara/app/dialogs/block_info_dialog.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "platform/profile.h"
#include "platform/qt/ansi_string.h"
#include "zontara/app/dialogs/block_info_report.h"
#include "zontara/app/dialogs/dialog_parts.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr int kClientWidth = 330;
constexpr int kClientHeight = 280;

QString FromCrLf(const std::string& text) {
    return ztr::AnsiToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

CBlockInfoDlg::CBlockInfoDlg(QWidget* pParent)
    : QDialog(pParent),
      m_pDetails(new QPushButton(QStringLiteral("Show Details"), this)),
      m_pPin(new QToolButton(this)),
      m_pReport(new QPlainTextEdit(this)) {
    m_bPinned = ztr::GetProfileInt(kSection, "pinned", 0) != 0 ? TRUE : FALSE;
    m_bDetails = ztr::GetProfileInt(kSection, "details", 0) != 0 ? TRUE : FALSE;
    m_nLeft = static_cast<int>(ztr::GetProfileInt(kSection, "posX", -1));
    m_nTop = static_cast<int>(ztr::GetProfileInt(kSection, "posY", -1));
    m_nWidth = static_cast<int>(ztr::GetProfileInt(kSection, "sizeX", -1));
    m_nHeight = static_cast<int>(ztr::GetProfileInt(kSection, "sizeY", -1));

    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Block Info"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(ztr::DialogFont());
    m_pDetails->setObjectName(QString::number(kDetailsId));
    m_pPin->setObjectName(QString::number(kPinId));
    m_pReport->setObjectName(QString::number(kReportId));
    m_pReport->setReadOnly(true);
    m_pReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSize(8);
    m_pReport->setFont(fixed);
    m_pPin->setCheckable(true);
    m_pPin->setAutoRaise(true);
    m_pDetails->setGeometry(3, 2, 90, 20);
    m_pPin->setGeometry(kClientWidth - 24, 2, 20, 20);
    m_pReport->move(3, 24);
    resize(kClientWidth, kClientHeight);
    connect(m_pDetails, &QPushButton::clicked, this, [this] { OnDetails(); });
    connect(m_pPin, &QToolButton::clicked, this, [this] { OnPin(); });

    // What initialisation does with the stored state.
    m_pPin->setIcon(MakePinIcon(m_bPinned != FALSE));
    m_pPin->setChecked(m_bPinned != FALSE);
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const QRect workArea = pScreen != nullptr ? pScreen->availableGeometry() : QRect();
    if (workArea.contains(QPoint(m_nLeft, m_nTop))) {
        move(m_nLeft, m_nTop);
        if (m_nWidth > 0 && m_nHeight > 0)
            resize(m_nWidth, m_nHeight);
    }
    ShowReport();
}

CBlockInfoDlg::~CBlockInfoDlg() {
    ztr::WriteProfileInt(kSection, "posX", m_nLeft);
    ztr::WriteProfileInt(kSection, "posY", m_nTop);
    ztr::WriteProfileInt(kSection, "sizeX", m_nWidth);
    ztr::WriteProfileInt(kSection, "sizeY", m_nHeight);
    ztr::WriteProfileInt(kSection, "pinned", m_bPinned ? 1 : 0);
    ztr::WriteProfileInt(kSection, "details", m_bDetails ? 1 : 0);
}

QIcon CBlockInfoDlg::MakePinIcon(bool bPinned) const {
    // A drawing pin, upright when pinned and lying when not.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(200, 30, 30));
    if (bPinned) {
        painter.drawEllipse(QRectF(4, 1, 8, 6));
        painter.drawRect(QRectF(6, 7, 4, 3));
        painter.drawLine(QPointF(8, 10), QPointF(8, 15));
    } else {
        painter.drawEllipse(QRectF(9, 4, 6, 8));
        painter.drawRect(QRectF(6, 6, 3, 4));
        painter.drawLine(QPointF(1, 8), QPointF(6, 8));
    }
    return QIcon(pixmap);
}

void CBlockInfoDlg::ShowBlockType(CBlockInstance& instance) {
    m_strShort = ztr::BuildBlockInfoReport(instance, false);
    m_strDetailed = ztr::BuildBlockInfoReport(instance, true);
    ShowReport();
}

void CBlockInfoDlg::ClearInfo() {
    m_strShort.clear();
    m_strDetailed.clear();
    ShowReport();
}

void CBlockInfoDlg::ShowNotInstalled() {
    m_strShort = m_strDetailed = kNotInstalledText;
    ShowReport();
}

QString CBlockInfoDlg::GetShownText() const {
    return m_pReport->toPlainText();
}

void CBlockInfoDlg::ShowReport() {
    m_pReport->setPlainText(FromCrLf(m_bDetails ? m_strDetailed : m_strShort));
    m_pDetails->setText(m_bDetails ? QStringLiteral("Hide Details")
                                   : QStringLiteral("Show Details"));
}

void CBlockInfoDlg::OnDetails() {
    m_bDetails = !m_bDetails;
    ShowReport();
}

void CBlockInfoDlg::OnPin() {
    m_bPinned = !m_bPinned;
    m_pPin->setChecked(m_bPinned != FALSE);
    m_pPin->setIcon(MakePinIcon(m_bPinned != FALSE));
}

void CBlockInfoDlg::resizeEvent(QResizeEvent* pEvent) {
    QDialog::resizeEvent(pEvent);
    m_pReport->resize(width() - 6, height() - 25);
    m_pPin->move(width() - 24, 2);
}

void CBlockInfoDlg::Destroy() {
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    m_nLeft = x();
    m_nTop = y();
    m_nWidth = width();
    m_nHeight = height();
    hide();
    deleteLater();
}

bool CBlockInfoDlg::event(QEvent* pEvent) {
    // An unpinned window goes as soon as another window is activated.
    if (pEvent->type() == QEvent::WindowDeactivate && !m_bPinned && !m_bClosing)
        Destroy();
    return QDialog::event(pEvent);
}

void CBlockInfoDlg::closeEvent(QCloseEvent* pEvent) {
    pEvent->ignore();
    Destroy();
}

namespace {

QPointer<CBlockInfoDlg>& TheBlockInfo() {
    static QPointer<CBlockInfoDlg> dialog;
    return dialog;
}

}  // namespace

CBlockInfoDlg* ztr::CreateBlockInfo(QWidget* pParent) {
    QPointer<CBlockInfoDlg>& dialog = TheBlockInfo();
    if (!dialog)
        dialog = new CBlockInfoDlg(pParent);
    return dialog.data();
}

bool ztr::IsBlockInfoPinned() {
    if (const CBlockInfoDlg* pDialog = FindBlockInfo())
        return pDialog->IsPinned() != FALSE;
    return GetProfileInt(CBlockInfoDlg::kSection, "pinned", 0) != 0;
}

CBlockInfoDlg* ztr::ShowBlockInfo(QWidget* pMainFrame, CBlockInstance& instance) {
    // The main frame keeps the window in its tool window slot (its View menu shows it checked).
    if (auto* pFrame = dynamic_cast<CMainFrame*>(pMainFrame))
        pFrame->ShowBlockInfoDialog(true);
    QPointer<CBlockInfoDlg>& dialog = TheBlockInfo();
    if (!dialog)
        CreateBlockInfo(pMainFrame);
    dialog->ShowBlockType(instance);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog.data();
}

CBlockInfoDlg* ztr::FindBlockInfo() {
    return TheBlockInfo().data();
}

void ztr::ShowSelectedInBlockInfo(CObjectView* pObject) {
    CBlockInfoDlg* pDialog = FindBlockInfo();
    auto* pBlock = dynamic_cast<CBlockView*>(pObject);
    if (pDialog == nullptr || pBlock == nullptr || pBlock->IsBroken())
        return;
    if (CBlockInstance* pInstance = pBlock->GetBlockInstance())
        pDialog->ShowBlockType(*pInstance);
    else
        pDialog->ShowNotInstalled();
}
