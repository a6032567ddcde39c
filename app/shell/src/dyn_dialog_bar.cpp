#include "zontara/app/shell/dyn_dialog_bar.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QMainWindow>

#include "platform/profile.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr const char* kDockedSizeX = "DockedSizeX";
constexpr const char* kDockedSizeY = "DockedSizeY";
constexpr const char* kUndockedSizeX = "UndockedSizeX";
constexpr const char* kUndockedSizeY = "UndockedSizeY";

bool IsVerticalArea(Qt::DockWidgetArea area) {
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

}  // namespace

// The bar's content: it tells the bar whenever it changes size, so that derived bars lay out
// their controls in one place.
class CDynDialogBar::CClient : public QWidget {
public:
    explicit CClient(CDynDialogBar* pBar) : QWidget(pBar), m_pBar(pBar) {}

protected:
    void resizeEvent(QResizeEvent* pEvent) override {
        QWidget::resizeEvent(pEvent);
        m_pBar->OnClientArea(rect());
    }

private:
    CDynDialogBar* m_pBar;
};

CDynDialogBar::CDynDialogBar(const char* pszSection, QWidget* pParent)
    : QDockWidget(pParent),
      m_strSection(pszSection),
      m_nDockedWidth(
          static_cast<int>(ztr::GetProfileInt(pszSection, kDockedSizeX, kDefaultDockedWidth))),
      m_nDockedHeight(
          static_cast<int>(ztr::GetProfileInt(pszSection, kDockedSizeY, kDefaultDockedHeight))),
      m_nFloatingWidth(
          static_cast<int>(ztr::GetProfileInt(pszSection, kUndockedSizeX, kDefaultFloatingWidth))),
      m_nFloatingHeight(
          static_cast<int>(ztr::GetProfileInt(pszSection, kUndockedSizeY, kDefaultFloatingHeight))),
      // A width that was kept is always wider than kMinimumDockedExtent.
      m_bDockedWidthRemembered(ztr::GetProfileInt(pszSection, kDockedSizeX, 0) != 0),
      m_pClient(new CClient(this)) {
    setWidget(m_pClient);
    // Docking, undocking and moving to another side each give the bar the size it had there.
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool) {
        m_bSettled = false;
        ApplyRememberedSize();
    });
    connect(this, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea) {
        m_bSettled = false;
        ApplyRememberedSize();
    });
}

CDynDialogBar::~CDynDialogBar() {
    const char* pszSection = m_strSection.c_str();
    ztr::WriteProfileInt(pszSection, kDockedSizeX, m_nDockedWidth);
    ztr::WriteProfileInt(pszSection, kDockedSizeY, m_nDockedHeight);
    ztr::WriteProfileInt(pszSection, kUndockedSizeX, m_nFloatingWidth);
    ztr::WriteProfileInt(pszSection, kUndockedSizeY, m_nFloatingHeight);
    delete m_pClient;
}

Qt::DockWidgetArea CDynDialogBar::GetDockArea() const {
    auto* pMainWindow = qobject_cast<QMainWindow*>(parentWidget());
    if (pMainWindow == nullptr || isFloating()) {
        return Qt::NoDockWidgetArea;
    }
    return pMainWindow->dockWidgetArea(const_cast<CDynDialogBar*>(this));
}

QSize CDynDialogBar::sizeHint() const {
    if (isFloating()) {
        return GetFloatingSize();
    }
    QSize size = QDockWidget::sizeHint();
    const Qt::DockWidgetArea area = GetDockArea();
    if (area == Qt::NoDockWidgetArea) {
        return size;
    }
    if (IsVerticalArea(area)) {
        size.setWidth(m_nDockedWidth);
    } else {
        size.setHeight(m_nDockedHeight);
    }
    return size;
}

void CDynDialogBar::OnClientArea(const QRect&) {}

void CDynDialogBar::SetFirstDockedWidth(int nWidth) {
    if (m_bDockedWidthRemembered || nWidth <= kMinimumDockedExtent)
        return;
    m_nDockedWidth = nWidth;
    if (!isFloating() && IsVerticalArea(GetDockArea()))
        ApplyRememberedSize();
}

void CDynDialogBar::resizeEvent(QResizeEvent* pEvent) {
    QDockWidget::resizeEvent(pEvent);
    if (m_bSettled && !m_bApplying) {
        RememberSize(pEvent->size());
    }
}

void CDynDialogBar::ApplyRememberedSize() {
    m_bApplying = true;
    if (isFloating()) {
        resize(GetFloatingSize());
        m_bSettled = true;
    } else if (const Qt::DockWidgetArea area = GetDockArea(); area != Qt::NoDockWidgetArea) {
        auto* pMainWindow = static_cast<QMainWindow*>(parentWidget());
        const bool bVertical = IsVerticalArea(area);
        pMainWindow->resizeDocks({this}, {bVertical ? m_nDockedWidth : m_nDockedHeight},
                                 bVertical ? Qt::Horizontal : Qt::Vertical);
        m_bSettled = true;
    }
    m_bApplying = false;
}

void CDynDialogBar::RememberSize(const QSize& size) {
    if (isFloating()) {
        m_nFloatingWidth = size.width();
        m_nFloatingHeight = size.height();
        return;
    }
    const Qt::DockWidgetArea area = GetDockArea();
    if (area == Qt::NoDockWidgetArea) {
        return;
    }
    if (IsVerticalArea(area)) {
        if (size.width() > kMinimumDockedExtent) {
            m_nDockedWidth = size.width();
        }
    } else if (size.height() > kMinimumDockedExtent) {
        m_nDockedHeight = size.height();
    }
}
