#include "zontara/app/dialogs/block_dialog.h"

#include <QtCore/QMetaObject>
#include <QtCore/QThread>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <utility>

#include "platform/qt/ansi_string.h"
#include "platform/qt/message_event.h"
#include "platform/window_message.h"
#include "zontara/app/dialogs/dialog_parts.h"
#include "zontara/app/dialogs/param_grid.h"
#include "zontara/app/dialogs/profiling_displays.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/core/block_instance.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr const char* kPageCaptions[CBlockDlg::kPageCount] = {"Params", "Custom", "Profiling",
                                                              "About"};
constexpr UINT kMsgCommand = 0x0111;
constexpr WPARAM kOkCommand = 1;

bool IsEmpty(const RECT& rc) {
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

// The pages of a block dialog: as large as they ask where the screen has the room, scrolled
// where it has not, so that the buttons below always stay on the screen.
class CPagesScroller : public QScrollArea {
public:
    QSize sizeHint() const override {
        const QWidget* pPages = widget();
        if (pPages == nullptr)
            return QScrollArea::sizeHint();
        const int nFrame = 2 * frameWidth();
        return pPages->sizeHint().expandedTo(pPages->minimumSizeHint()) + QSize(nFrame, nFrame);
    }
};

// The window of a block dialog; its buttons and close box go to the dialog object.
class CBlockDlgWindow : public QDialog {
public:
    CBlockDlgWindow(CBlockDlg& owner, QWidget* pParent) : QDialog(pParent), m_owner(owner) {
        setObjectName(QString::number(CBlockDlg::kDialogId));
        setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
        setWindowTitle(QStringLiteral("Dialog"));
        setFont(ztr::DialogFont());
        setSizeGripEnabled(true);
        setMinimumSize(CBlockDlg::kMinTrackWidth, CBlockDlg::kMinTrackHeight);
        resize(CBlockDlg::kMinTrackWidth, CBlockDlg::kMinTrackHeight);

        tabs = new QTabWidget;
        tabs->setObjectName(QString::number(CBlockDlg::kTabId));
        auto* pOk = new QPushButton(QStringLiteral("OK"));
        pOk->setObjectName(QStringLiteral("1"));
        pOk->setAutoDefault(false);
        auto* pCancel = new QPushButton(QStringLiteral("Cancel"));
        pCancel->setObjectName(QStringLiteral("2"));
        pCancel->setAutoDefault(false);
        apply = new QPushButton(QStringLiteral("Apply"));
        apply->setObjectName(QString::number(CBlockDlg::kApplyId));
        apply->setDefault(true);
        auto* pButtons = new QHBoxLayout;
        pButtons->addWidget(pOk);
        pButtons->addWidget(pCancel);
        pButtons->addWidget(apply);
        auto* pLayout = new QVBoxLayout(this);
        pLayout->setContentsMargins(3, 3, 3, 3);
        auto* pScroller = new CPagesScroller;
        pScroller->setFrameShape(QFrame::NoFrame);
        pScroller->setWidgetResizable(true);
        pScroller->setWidget(tabs);
        pLayout->addWidget(pScroller, 1);
        pLayout->addLayout(pButtons);
        connect(pOk, &QPushButton::clicked, this, [this] { m_owner.OnOK(); });
        connect(pCancel, &QPushButton::clicked, this, [this] { m_owner.OnCancel(); });
        connect(apply, &QPushButton::clicked, this, [this] { m_owner.OnApply(); });
    }

    void reject() override { m_owner.OnCancel(); }

    QTabWidget* tabs;
    QPushButton* apply;

protected:
    void closeEvent(QCloseEvent* pEvent) override {
        pEvent->ignore();
        m_owner.OnCancel();
    }

private:
    CBlockDlg& m_owner;
    ztr::WindowRegistration m_registration{this};
};

QWidget* MainFrameWindow() {
    CZontaraApp* pApp = CZontaraApp::Get();
    return pApp != nullptr ? static_cast<QWidget*>(pApp->GetMainFrame()) : nullptr;
}

BOOL ProfilingEnabled() {
    CZontaraApp* pApp = CZontaraApp::Get();
    return pApp != nullptr && pApp->GetSettings().m_bEnableProfiling ? TRUE : FALSE;
}

}  // namespace

CBlockDlg::CBlockDlg(CBlockView* pOwner)
    : m_pOwner(pOwner), m_pContext(std::make_unique<QObject>()) {}

CBlockDlg::~CBlockDlg() {
    // Nothing queued for the window may reach it once this object is gone.
    const QPointer<QDialog> pWindow = m_pWindow;
    DestroyWindow();
    delete pWindow.data();
}

template <typename F>
void CBlockDlg::OnGuiThread(F&& call) {
    if (QThread::currentThread() == m_pContext->thread())
        call();
    else
        QMetaObject::invokeMethod(m_pContext.get(), std::forward<F>(call), Qt::QueuedConnection);
}

void CBlockDlg::CreateWindow() {
    auto* pWindow = new CBlockDlgWindow(*this, MainFrameWindow());
    m_pWindow = pWindow;
    m_pTabs = pWindow->tabs;
    m_pApply = pWindow->apply;
    m_pGrid = new ParamPropTree(*this, m_pTabs);
    m_pages[kPageParams] = m_pGrid.data();
    m_bOpen.store(true, std::memory_order_release);
    QObject::connect(m_pTabs.data(), &QTabWidget::currentChanged, m_pWindow.data(),
                     [this] { SelectPage(); });
    Refresh();
    m_pApply->setEnabled(false);
    // The window opens as large as its content asks, within the screen; a stored placement
    // replaces this later.
    QSize size = m_pWindow->sizeHint().expandedTo(m_pWindow->minimumSize());
    if (const QScreen* pScreen = QGuiApplication::primaryScreen())
        size = size.boundedTo(pScreen->availableGeometry().size());
    m_pWindow->resize(size);
}

void CBlockDlg::Open() {
    m_bDestroying = FALSE;
    // Windows need a widget application: a program without one (a tool loading patches) keeps
    // the state and opens nothing.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    CObjectViewOwner* pPatch = m_pOwner->GetOwner();
    if (m_pWindow) {
        m_pWindow->raise();
        m_pWindow->activateWindow();
        if (m_pGrid)
            m_pGrid->SetLocked(pPatch != nullptr && pPatch->IsPatchLocked());
        return;
    }
    CreateWindow();
    if (IsEmpty(m_status.m_rcWindow) && pPatch != nullptr && pPatch->GetPatchWindow() != nullptr) {
        const RECT& rcBlock = m_pOwner->GetBoundingRect();
        POINT corner{rcBlock.left, rcBlock.top};
        m_pOwner->LPtoDPPoint(corner);
        const QPoint screen = pPatch->GetPatchWindow()->mapToGlobal(QPoint(corner.x, corner.y));
        m_status.m_rcWindow = RECT{screen.x(), screen.y(), screen.x() + m_pWindow->width(),
                                   screen.y() + m_pWindow->height()};
    }
    m_status.m_bOpen = 1;
    RestoreStatus(FALSE);
    m_pWindow->show();
}

void CBlockDlg::ShowParams() {
    Open();
    SetTabVisible(kPageParams, TRUE);
    if (m_pGrid)
        m_pGrid->SelectParamsRoot();
}

void CBlockDlg::ShowLabelParam() {
    Open();
    SetTabVisible(kPageParams, TRUE);
    if (m_pGrid)
        m_pGrid->SelectLabelItem();
}

void CBlockDlg::ShowCustom() {
    Open();
    SetTabVisible(CBlockDlgStatus::kPageCustom, TRUE);
}

void CBlockDlg::ShowExportedParams() {
    Open();
    SetTabVisible(kPageParams, TRUE);
    if (m_pGrid)
        m_pGrid->SelectExportedRoot();
}

void CBlockDlg::ShowAbout() {
    Open();
    SetTabVisible(CBlockDlgStatus::kPageAbout, TRUE);
}

void CBlockDlg::UpdateParam(int nParamID) {
    if (!IsOpen())
        return;
    OnGuiThread([this, nParamID] {
        if (m_pGrid)
            m_pGrid->UpdateParam(nParamID);
    });
}

void CBlockDlg::EnableParam(int nParamID, BOOL bEnable) {
    if (!IsOpen())
        return;
    OnGuiThread([this, nParamID, bEnable] {
        if (m_pGrid)
            m_pGrid->EnableParam(nParamID, bEnable);
    });
}

void CBlockDlg::EnableApply(BOOL bEnable) {
    if (!IsOpen())
        return;
    OnGuiThread([this, bEnable] {
        if (m_pApply)
            m_pApply->setEnabled(bEnable != FALSE);
    });
}

void CBlockDlg::RefreshExportChecks() {
    if (m_pGrid)
        m_pGrid->RefreshExportChecks();
}

void CBlockDlg::RefreshProfiling() {
    if (auto* pPane = static_cast<CBlockProfilingPane*>(m_pProfilingPane.data()))
        FillProfilingPane(*pPane);
}

void CBlockDlg::FillProfilingPane(CBlockProfilingPane& pane) {
    if (const CBlockInstance* pInstance = m_pOwner->GetBlockInstance())
        pane.Fill(*pInstance, m_bLocked != FALSE);
}

void CBlockDlg::SetLocked(BOOL bLocked) {
    if (!m_pWindow)
        return;
    m_bLocked = bLocked;
    if (m_pGrid)
        m_pGrid->SetLocked(bLocked);
    // The run that just ended has new figures; a run that starts has none yet.
    RefreshProfiling();
}

void CBlockDlg::Show(BOOL bShow) {
    if (m_pWindow && !m_bDestroying)
        m_pWindow->setVisible(bShow != FALSE);
}

void CBlockDlg::SetTitle() {
    if (!m_pWindow)
        return;
    CBlockInstance* pInstance = m_pOwner->GetBlockInstance();
    m_pWindow->setWindowTitle(
        ztr::AnsiToQString(pInstance != nullptr ? pInstance->GetLabel() : std::string()));
}

void CBlockDlg::SetTabVisible(int nPage, BOOL bVisible) {
    if (!m_pTabs || (bVisible != FALSE) == (m_tabIndex[static_cast<size_t>(nPage)] != -1))
        return;
    if (!bVisible) {
        const int nTab = m_tabIndex[static_cast<size_t>(nPage)];
        QWidget* pShown = m_pTabs->widget(nTab);
        m_pTabs->removeTab(nTab);
        // An empty page stood in for one the block could not give: it goes with its tab.
        if (pShown != nullptr && pShown != m_pages[static_cast<size_t>(nPage)].data())
            pShown->deleteLater();
        m_tabIndex[static_cast<size_t>(nPage)] = -1;
        for (int nLater = nPage + 1; nLater < kPageCount; ++nLater) {
            if (m_tabIndex[static_cast<size_t>(nLater)] != -1)
                --m_tabIndex[static_cast<size_t>(nLater)];
        }
        return;
    }
    int nPosition = 0;
    for (int nLower = nPage - 1; nLower >= 0; --nLower) {
        if (m_tabIndex[static_cast<size_t>(nLower)] != -1) {
            nPosition = m_tabIndex[static_cast<size_t>(nLower)] + 1;
            break;
        }
    }
    for (int nLater = nPage + 1; nLater < kPageCount; ++nLater) {
        if (m_tabIndex[static_cast<size_t>(nLater)] != -1)
            ++m_tabIndex[static_cast<size_t>(nLater)];
    }
    m_tabIndex[static_cast<size_t>(nPage)] = nPosition;
    QWidget* pPage = m_pages[static_cast<size_t>(nPage)].data();
    // A page the block could not give stays an empty page.
    if (pPage == nullptr)
        pPage = new QWidget(m_pTabs);
    m_pTabs->insertTab(nPosition, pPage, QString::fromLatin1(kPageCaptions[nPage]));
    m_pTabs->tabBar()->setTabData(nPosition, nPage);
}

void CBlockDlg::SelectPage() {
    if (!m_pTabs)
        return;
    const int nSelected = m_pTabs->currentIndex();
    m_nCurrentPage = 0;
    for (int nPage = 0; nPage < kPageCount; ++nPage) {
        if (m_tabIndex[static_cast<size_t>(nPage)] == nSelected && nSelected != -1) {
            m_nCurrentPage = nPage;
            break;
        }
    }
}

void CBlockDlg::SelectPageTab(int nPage) {
    const int nTab = m_tabIndex[static_cast<size_t>(nPage)];
    if (m_pTabs && nTab != -1)
        m_pTabs->setCurrentIndex(nTab);
    SelectPage();
}

void CBlockDlg::RefreshBlockPage(int nPage, BOOL bDeclared) {
    CBlockInstance* pInstance = m_pOwner->GetBlockInstance();
    const bool bCustom = nPage == static_cast<int>(CBlockDlgStatus::kPageCustom);
    QPointer<QWidget>& page = m_pages[static_cast<size_t>(nPage)];
    if (!bDeclared || pInstance == nullptr) {
        SetTabVisible(nPage, FALSE);
        if (page && pInstance != nullptr) {
            if (bCustom)
                pInstance->CloseCustomDlg();
            else
                pInstance->CloseAboutDlg();
        }
        page = nullptr;
        return;
    }
    if (!page) {
        HWND hWnd = nullptr;
        const HRESULT hr =
            bCustom ? pInstance->OpenCustomDlg(&hWnd) : pInstance->OpenAboutDlg(&hWnd);
        auto* pWidget = SUCCEEDED(hr) ? qobject_cast<QWidget*>(ztr::FromHwnd(hWnd)) : nullptr;
        if (pWidget != nullptr) {
            // The block's own window becomes the page: a child of the tabs, no longer a window.
            SetTabVisible(nPage, FALSE);
            pWidget->setParent(m_pTabs, Qt::Widget);
            page = pWidget;
        }
    }
    SetTabVisible(nPage, TRUE);
}

void CBlockDlg::Refresh() {
    if (!m_pWindow)
        return;
    SetTitle();
    SetTabVisible(kPageParams, TRUE);
    // A block relabels its parameters as its values come in, also while a patch loads, before
    // it can tell the host: the grid is built from the block's own records.
    if (CBlockInstance* pInstance = m_pOwner->GetBlockInstance()) {
        for (int ID = 0; ID < pInstance->GetNumParams(); ++ID)
            pInstance->UpdateParamInfo(ID);
    }
    m_pGrid->BuildTree();
    const DWORD dwGuiFlags = m_pOwner->GetInfo().dwGuiFlags;
    const int nCurrent = m_nCurrentPage;
    RefreshBlockPage(CBlockDlgStatus::kPageCustom, (dwGuiFlags & ZTRGF_CUSTOM_DIALOG) != 0);
    ShowProfilingTab(ProfilingEnabled());
    RefreshBlockPage(CBlockDlgStatus::kPageAbout, (dwGuiFlags & ZTRGF_ABOUT_DIALOG) != 0);
    SelectPageTab(m_tabIndex[static_cast<size_t>(nCurrent)] != -1 ? nCurrent : kPageParams);
    CObjectViewOwner* pPatch = m_pOwner->GetOwner();
    m_bLocked = pPatch != nullptr && pPatch->IsPatchLocked();
    m_pGrid->SetLocked(m_bLocked);
}

void CBlockDlg::ShowProfilingTab(BOOL bShow) {
    if (!m_pTabs)
        return;
    constexpr int kPage = static_cast<int>(CBlockDlgStatus::kPageProfiling);
    if (bShow) {
        if (!m_pProfilingPane) {
            auto* pPane = new CBlockProfilingPane(m_pTabs);
            FillProfilingPane(*pPane);
            m_pProfilingPane = pPane;
            m_pages[kPage] = pPane;
        }
        SetTabVisible(kPage, TRUE);
        return;
    }
    const int nCurrent = m_nCurrentPage;
    SetTabVisible(kPage, FALSE);
    delete m_pProfilingPane.data();
    m_pages[kPage] = nullptr;
    SelectPageTab(nCurrent == kPage ? kPageParams : nCurrent);
}

void CBlockDlg::SaveStatus() {
    m_status.m_bOpen = m_pWindow ? 1 : 0;
    if (!m_pWindow)
        return;
    const QRect frame(m_pWindow->pos(), m_pWindow->size());
    m_status.m_rcWindow =
        RECT{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
    DWORD nPage = 0;
    const int nSelected = m_pTabs ? m_pTabs->currentIndex() : -1;
    for (int n = 0; n < kPageCount; ++n) {
        if (nSelected != -1 && m_tabIndex[static_cast<size_t>(n)] == nSelected)
            nPage = static_cast<DWORD>(n);
    }
    m_status.m_nPage = nPage;
    if (m_pGrid) {
        m_status.m_bParamsExpanded = m_pGrid->IsParamsExpanded();
        m_status.m_bExtendedExpanded = m_pGrid->IsExtendedExpanded();
        m_status.m_bExportedExpanded = m_pGrid->IsExportedExpanded();
        m_status.m_nColumn = m_pGrid->GetColumn();
    }
}

void CBlockDlg::RestoreStatus(BOOL bShow) {
    if (bShow) {
        if (!m_pWindow) {
            if (m_status.m_bOpen != 0)
                Open();
            return;
        }
        if (m_status.m_bOpen == 0) {
            SaveStatus();
            DestroyWindow();
            m_status.m_bOpen = 0;
            return;
        }
    } else if (!m_pWindow) {
        return;
    }
    if (IsEmpty(m_status.m_rcWindow))
        return;
    const QRect stored(QPoint(m_status.m_rcWindow.left, m_status.m_rcWindow.top),
                       QPoint(m_status.m_rcWindow.right - 1, m_status.m_rcWindow.bottom - 1));
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const QRect clipped =
        pScreen != nullptr ? stored.intersected(pScreen->virtualGeometry()) : stored;
    if (clipped.isEmpty()) {
        // Wholly off every screen: the window stays where the system put it.
        m_status.m_rcWindow = RECT{};
    } else {
        m_status.m_rcWindow = RECT{clipped.left(), clipped.top(), clipped.left() + clipped.width(),
                                   clipped.top() + clipped.height()};
        m_pWindow->move(clipped.topLeft());
        m_pWindow->resize(clipped.size());
    }
    SelectPageTab(m_status.m_nPage < static_cast<DWORD>(kPageCount)
                      ? static_cast<int>(m_status.m_nPage)
                      : kPageParams);
    if (m_pGrid) {
        m_pGrid->ExpandParams(m_status.m_bParamsExpanded);
        m_pGrid->ExpandExtended(m_status.m_bExtendedExpanded);
        m_pGrid->ExpandExported(m_status.m_bExportedExpanded);
        if (m_status.m_nColumn >= 0)
            m_pGrid->SetColumn(m_status.m_nColumn);
    }
}

const CBlockDlgStatus& CBlockDlg::GetStatus() {
    SaveStatus();
    return m_status;
}

void CBlockDlg::SetStatus(const CBlockDlgStatus& status, BOOL bShow) {
    m_status = status;
    RestoreStatus(bShow);
}

void CBlockDlg::OnApply() {
    if (!m_pApply || !m_pApply->isEnabled())
        return;
    m_pGrid->ApplyChanges();
    SetTitle();
    QWidget* pCustom = m_pages[CBlockDlgStatus::kPageCustom].data();
    if (pCustom != nullptr && IsWindow(ztr::ToHwnd(pCustom)))
        SendMessage(ztr::ToHwnd(pCustom), kMsgCommand, kOkCommand, 0);
    if (m_pApply)
        m_pApply->setEnabled(false);
}

void CBlockDlg::OnOK() {
    if (m_pApply && m_pApply->isEnabled())
        OnApply();
    SaveStatus();
    DestroyWindow();
}

void CBlockDlg::OnCancel() {
    if (!m_pWindow)
        return;
    SaveStatus();
    DestroyWindow();
}

void CBlockDlg::ReleaseBlockPages() {
    CBlockInstance* pInstance = m_pOwner->GetBlockInstance();
    for (DWORD nPage : {CBlockDlgStatus::kPageCustom, CBlockDlgStatus::kPageAbout}) {
        QPointer<QWidget>& page = m_pages[nPage];
        if (!page)
            continue;
        // The block's page is the block's: it leaves the tabs before they go.
        QWidget* pWidget = page.data();
        pWidget->hide();
        pWidget->setParent(nullptr);
        if (pInstance != nullptr) {
            if (nPage == CBlockDlgStatus::kPageCustom)
                pInstance->CloseCustomDlg();
            else
                pInstance->CloseAboutDlg();
        }
        page = nullptr;
    }
}

void CBlockDlg::DestroyWindow() {
    if (!m_pWindow)
        return;
    m_bDestroying = TRUE;
    m_bOpen.store(false, std::memory_order_release);
    ReleaseBlockPages();
    delete m_pProfilingPane.data();
    m_tabIndex.fill(-1);
    for (QPointer<QWidget>& page : m_pages)
        page = nullptr;
    m_nCurrentPage = 0;
    QDialog* pWindow = m_pWindow.data();
    m_pWindow = nullptr;
    m_pTabs = nullptr;
    m_pApply = nullptr;
    m_pGrid = nullptr;
    pWindow->hide();
    // The window may be closing from one of its own buttons.
    pWindow->deleteLater();
}

namespace {

template <typename F>
void ForEachBlockDialog(CPatchView& patch, F&& apply) {
    for (CObjectView* pObject : patch.GetObjects()) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        if (CBlockDlg* pDialog = pBlock != nullptr ? pBlock->FindDialog() : nullptr)
            apply(*pDialog);
    }
}

}  // namespace

void ztr::ShowBlockDialogs(CPatchView& patch, BOOL bShow) {
    ForEachBlockDialog(patch, [bShow](CBlockDlg& dialog) { dialog.Show(bShow); });
}

void ztr::EnableProfilingPanes(CPatchView& patch, BOOL bEnable) {
    ForEachBlockDialog(patch, [bEnable](CBlockDlg& dialog) { dialog.ShowProfilingTab(bEnable); });
}

void ztr::RefreshProfilingPanes(CPatchView& patch) {
    ForEachBlockDialog(patch, [](CBlockDlg& dialog) { dialog.RefreshProfiling(); });
}
