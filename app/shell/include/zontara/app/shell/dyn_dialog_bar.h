// A docking bar the user can resize, docked by the main window's separator and floating by its
// window frame, that remembers one docked size and one floating size in its own profile section.
// The message bar and the block tree bar derive from it; the main frame creates and docks them.
#pragma once

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtWidgets/QDockWidget>

#include <string>

class CDynDialogBar : public QDockWidget {
public:
    // Sizes a bar starts with before the user has ever resized it.
    static constexpr int kDefaultDockedWidth = 150;
    static constexpr int kDefaultDockedHeight = 100;
    static constexpr int kDefaultFloatingWidth = 250;
    static constexpr int kDefaultFloatingHeight = 150;
    // A docked size of this many pixels or fewer is not kept: the bar would all but vanish.
    static constexpr int kMinimumDockedExtent = 30;

    // Reads DockedSizeX, DockedSizeY, UndockedSizeX and UndockedSizeY from the section.
    explicit CDynDialogBar(const char* pszSection, QWidget* pParent = nullptr);
    // Writes the four sizes back to the section.
    ~CDynDialogBar() override;
    CDynDialogBar(const CDynDialogBar&) = delete;
    CDynDialogBar& operator=(const CDynDialogBar&) = delete;

    const std::string& GetSection() const { return m_strSection; }
    // The width is used while docked at the left or right, the height at the top or bottom.
    QSize GetDockedSize() const { return {m_nDockedWidth, m_nDockedHeight}; }
    QSize GetFloatingSize() const { return {m_nFloatingWidth, m_nFloatingHeight}; }
    // Docked left, right, top or bottom of its main window; Qt::NoDockWidgetArea while floating or
    // not in a main window.
    Qt::DockWidgetArea GetDockArea() const;

    // The docked size (the extent that matters on the current side) or the floating size.
    QSize sizeHint() const override;

protected:
    // The widget the derived bar puts its controls on.
    QWidget* GetClientWidget() const { return m_pClient; }
    // A docked width that suits the bar's content, taken only when no width of the user's is
    // remembered (the first start).
    void SetFirstDockedWidth(int nWidth);
    // Called whenever the client area changes size, with the rectangle (in the client widget's
    // coordinates) left for the bar's own controls; derived bars place their controls in it.
    virtual void OnClientArea(const QRect& rcClient);

    void resizeEvent(QResizeEvent* pEvent) override;

private:
    class CClient;

    // Gives the bar the size remembered for where it now is.
    void ApplyRememberedSize();
    void RememberSize(const QSize& size);

    std::string m_strSection;
    int m_nDockedWidth;
    int m_nDockedHeight;
    int m_nFloatingWidth;
    int m_nFloatingHeight;
    bool m_bDockedWidthRemembered;
    // Resizes are the user's only once the bar has taken its remembered size where it now is.
    bool m_bSettled = false;
    bool m_bApplying = false;
    // Our CClient; deleted with the bar's own destructor so that it never reports a resize to
    // a bar that is half gone.
    QWidget* m_pClient;
};
