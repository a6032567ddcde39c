#include "graph_display_window.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>

using ztr::mathlib::GraphSweep;

CDynDisplay::CDynDisplay(std::shared_ptr<GraphSweep> sweep, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_sweep(std::move(sweep)),
      m_plot(new CDrawWnd(this, m_sweep)) {
    setObjectName("GraphDisplay");
    resize(270, 300);
    LayOut();
    auto* valueList = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L), this);
    connect(valueList, &QShortcut::activated, this, [this] { ShowValueList(); });
}

QSize CDynDisplay::PlotInsideFor(QSize window) {
    // The plot's border takes a pixel on each side.
    return QSize(std::max(0, window.width() - 2 * kPlotMargin - 2),
                 std::max(0, window.height() - 2 * kPlotMargin - 2));
}

void CDynDisplay::LayOut() {
    const QSize inside = PlotInsideFor(size());
    m_plot->setGeometry(kPlotMargin, kPlotMargin, inside.width() + 2, inside.height() + 2);
    m_plot->TakeSize();
    ClearPlot();
}

void CDynDisplay::Apply(const ztr::mathlib::GraphStep& step) {
    if (step.kind == ztr::mathlib::GraphStep::kClear)
        ClearPlot();
    else if (step.kind == ztr::mathlib::GraphStep::kStrip)
        m_plot->PaintStrip(step.left, step.right);
}

void CDynDisplay::ClearPlot() {
    m_plot->Clear();
}

std::unique_ptr<CListData> CDynDisplay::MakeValueList(QWidget* parent) {
    return std::make_unique<CListData>(ztr::mathlib::GraphValueRows(m_sweep->Take()), parent);
}

void CDynDisplay::ShowValueList() {
    MakeValueList(this)->exec();
}

void CDynDisplay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void CDynDisplay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ClearPlot();
}

CDrawWnd::CDrawWnd(CDynDisplay* display, std::shared_ptr<GraphSweep> sweep)
    : QFrame(display), m_sweep(std::move(sweep)) {
    setObjectName("GraphPlot");
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void CDrawWnd::Clear() {
    m_canvas.fill(Qt::white);
    update();
}

void CDrawWnd::PaintStrip(int left, int right) {
    if (m_canvas.isNull())
        return;
    const QRect strip(left, 0, right - left, m_canvas.height());
    {
        QPainter painter(&m_canvas);
        painter.setClipRect(strip);
        painter.setPen(Qt::black);
        ztr::mathlib::PaintGraph(painter, m_sweep->Take());
    }
    update(strip.translated(contentsRect().topLeft()));
}

void CDrawWnd::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), m_canvas);
}

void CDrawWnd::TakeSize() {
    const QRect inside = contentsRect();
    m_sweep->SetPlotSize(inside.width(), inside.height());
    m_canvas = QImage(inside.size(), QImage::Format_RGB32);
    m_canvas.fill(Qt::white);
}

CListData::CListData(const std::vector<std::string>& rows, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)) {
    setWindowTitle("Dialog");
    // Dialog units: a quarter of the average character's width, an eighth of the font's height.
    const QFontMetrics metrics(font());
    const auto x = [&](int units) { return units * metrics.averageCharWidth() / 4; };
    const auto y = [&](int units) { return units * metrics.height() / 8; };
    setFixedSize(x(186), y(226));
    m_list->setObjectName(QString::number(kListId));
    m_list->setAccessibleName("List1");
    m_list->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_list->setGeometry(x(7), y(7), x(112), y(212));
    for (const std::string& row : rows)
        m_list->addItem(QString::fromStdString(row));
    auto* ok = new QPushButton("OK", this);
    ok->setGeometry(x(129), y(7), x(50), y(14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
