// CSPL_BaseView: an off-screen picture of the size of a placeholder control in a dialog, drawn
// with pen, brush and text operations on whatever thread holds the drawing, and shown on the
// control by the GUI thread.
//
// Widgets belong to the GUI thread, the picture does not: the drawing operations change the
// picture under its own lock, Show marks it changed, the GUI thread looks for the mark a few dozen
// times a second and repaints the control, and the control's paint copies the picture under the
// same lock. Nothing but the mark crosses from the drawing thread to the GUI thread: a picture
// drawn faster than the screen shows it is painted once, in its newest state. Whoever draws keeps
// the view alive while it does (the spectrum viewer holds its block's lock, under which the dialog
// is also destroyed). Operations outside the picture are clipped, as on a window.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <atomic>
#include <mutex>

class QPainter;
class QWidget;

class CSPL_BaseView : public QObject {
public:
    CSPL_BaseView();
    ~CSPL_BaseView() override;
    CSPL_BaseView(const CSPL_BaseView&) = delete;
    CSPL_BaseView& operator=(const CSPL_BaseView&) = delete;

    // GUI thread. The picture takes the size of the control named `controlId` among the children
    // of `parent`, all black, with a white pen, a black brush, black text on a transparent
    // background and an 8-point font; false, and nothing made, without such a control.
    bool Create(QWidget* parent, int controlId);

    int Width() const { return m_size.width(); }
    int Height() const { return m_size.height(); }

    void SelectPen(QColor colour) { m_pen = colour; }
    void SelectBrush(QColor colour) { m_brush = colour; }
    void MoveTo(int x, int y) { m_position = QPoint(x, y); }
    // From the current position to (x, y), which becomes the current position; the end point is
    // not drawn.
    void LineTo(int x, int y);
    void SetPixel(int x, int y, QColor colour);
    // The rectangle filled with the selected brush.
    void FillRect(int x, int y, int width, int height);
    void FillSolidRect(int x, int y, int width, int height, QColor colour);
    // The text with its top-left corner at (x, y).
    void TextOut(int x, int y, const QString& text);
    QSize TextExtent(const QString& text);

    // Asks the GUI thread to repaint the control with the picture; any thread.
    void Show() { m_changed = true; }
    // The control's paint: the picture at the control's top-left corner.
    void Paint(QPainter& painter);
    // The picture as it is now.
    QImage Picture() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    mutable std::mutex m_lock;  // the picture
    QImage m_picture;
    QSize m_size;
    QWidget* m_control = nullptr;  // a child of the dialog that owns the view
    std::atomic<bool> m_changed{false};
    QTimer m_repaint;  // GUI thread: repaints the control when the picture has changed
    QFont m_font;
    QColor m_pen = Qt::white;
    QColor m_brush = Qt::black;
    QColor m_text = Qt::black;
    QPoint m_position;
};
