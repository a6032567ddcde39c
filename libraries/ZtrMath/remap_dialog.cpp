#include "remap_dialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <cstdio>

using namespace ztr::mathlib;

namespace {

// Dialog units of the editor's layout to pixels (the 8-point dialog font's base units).
int DlgX(int units) {
    return units * 3 / 2;
}
int DlgY(int units) {
    return units * 13 / 8;
}
QRect DlgRect(int x, int y, int width, int height) {
    return QRect(DlgX(x), DlgY(y), DlgX(width), DlgY(height));
}

constexpr UINT kCommandMessage = 0x0111;
constexpr WPARAM kOkCommand = 1;
constexpr const char* kFilter = "Zontara Remap Block (*.ztrRmp)";

QString Formatted(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return QString::fromLatin1(text);
}

// A remap file to save or to open, in the current folder; empty when the user cancels.
QString AskRemapPath(QWidget* owner, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen)
        dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(kRemapExtension);
    dialog.setNameFilter(kFilter);
    dialog.setDirectory(QDir::current());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

template <class Control>
Control* Place(Control* control, int id, QRect rect) {
    control->setObjectName(QString::number(id));
    control->setGeometry(rect);
    return control;
}

}  // namespace

CRemapDlg::CRemapDlg(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                          Qt::WindowMinimizeButtonHint) {
    setWindowTitle("Remap Block");
    setObjectName("22075");
    // The layout is in dialog units of an 8-point dialog font.
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    setFixedSize(DlgX(277), DlgY(196));

    auto* ok = Place(new QPushButton("OK", this), 1, DlgRect(216, 7, 50, 14));
    ok->setDefault(true);
    auto* cancel = Place(new QPushButton("Cancel", this), 2, DlgRect(216, 24, 50, 14));
    m_files = Place(new QComboBox(this), 25001, DlgRect(215, 41, 50, 14));
    m_files->addItem(QString());
    auto* browse = Place(new QPushButton("Browse ...", this), 25019, DlgRect(215, 56, 50, 14));
    auto* save = Place(new QPushButton("Save", this), 25002, DlgRect(215, 75, 50, 14));
    auto* load = Place(new QPushButton("Load", this), 25003, DlgRect(215, 95, 50, 14));
    m_apply = Place(new QPushButton("Apply", this), 25006, DlgRect(216, 114, 50, 14));
    Place(new QGroupBox("Axis", this), 0, DlgRect(215, 130, 58, 35))->lower();
    const int rangePlaces[4][2] = {{220, 140}, {250, 140}, {220, 151}, {250, 151}};
    for (int i = 0; i < 4; ++i) {
        m_ranges[i] = Place(new QLabel("Static", this), 25007 + i,
                            DlgRect(rangePlaces[i][0], rangePlaces[i][1], 19, 8));
    }
    Place(new QGroupBox("Selected Pin", this), 0, DlgRect(216, 165, 57, 30))->lower();
    m_position[0] = Place(new QLabel("X Pin", this), 25015, DlgRect(220, 178, 25, 8));
    m_position[1] = Place(new QLabel("Y Pin", this), 25016, DlgRect(247, 178, 25, 8));
    m_freeDrawing = Place(new QCheckBox("Free Drawing", this), 25011, DlgRect(5, 180, 60, 10));
    m_clearAll = Place(new QPushButton("ClearAll", this), 25012, DlgRect(75, 178, 50, 14));
    m_clearAll->setEnabled(false);
    Place(new QPushButton("Function Edit", this), 25014, DlgRect(133, 178, 50, 14))
        ->setEnabled(false);

    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(load, &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_freeDrawing, &QCheckBox::clicked, this, [this] {
        // The handler sets the check itself.
        m_freeDrawing->setChecked(m_area->FreeDrawing());
        OnFreeDrawing();
    });
    connect(m_clearAll, &QPushButton::clicked, this, [this] { OnClearAll(); });
    connect(m_files, &QComboBox::activated, this, [this] { OnSelchangeFiles(); });

    // The drawing area and the dialog's first state.
    m_area = new CRemapInnerDlg(this);
    m_area->setGeometry(QRect(QPoint(5, 5), QPoint(305 - 1, 265 - 1)));
    m_area->setStyleSheet("CRemapInnerDlg { border: 1px solid black; }");
    m_area->onPosition = [this](double x, double y) { ShowPosition(x, y); };
    m_area->onRangesChanged = [this] { ShowRanges(); };
    ShowRanges();
    m_area->ResetSamples(CRemapInnerDlg::kPinCount);
    m_freeDrawing->setChecked(false);
    m_files->view()->setMinimumWidth(2 * m_files->width());
    FillFileList();
}

CRemapDlg::~CRemapDlg() = default;

QString CRemapDlg::RangeText(int index) const {
    return m_ranges[index]->text();
}

QString CRemapDlg::PositionText(int index) const {
    return m_position[index]->text();
}

void CRemapDlg::ShowRanges() {
    const RemapRanges& r = m_area->Ranges();
    const double values[4] = {r.xMin, r.xMax, r.yMin, r.yMax};
    for (int i = 0; i < 4; ++i)
        m_ranges[i]->setText(Formatted(values[i]));
}

void CRemapDlg::ShowPosition(double x, double y) {
    m_position[0]->setText(Formatted(x));
    m_position[1]->setText(Formatted(y));
}

void CRemapDlg::OnApply() {
    if (!m_area->FreeDrawing()) {
        m_area->Function()->Invalidate();
        m_area->Samples()->Rebuild(m_area->Function()->PinPoints(),
                                   CRemapInnerDlg::FrameOf(*m_area->Function()), m_area->Ranges());
    } else {
        m_area->FreeCurve()->Invalidate();
        m_area->Samples()->Rebuild(m_area->FreeCurve()->Points(),
                                   CRemapInnerDlg::FrameOf(*m_area->FreeCurve()), m_area->Ranges());
    }
}

void CRemapDlg::OnOK() {
    OnApply();
    showMinimized();
}

void CRemapDlg::OnCancel() {
    showMinimized();
}

void CRemapDlg::SetMode(bool freeDrawing) {
    m_area->SetFreeDrawing(freeDrawing);
    m_freeDrawing->setChecked(freeDrawing);
    m_clearAll->setEnabled(freeDrawing);
}

void CRemapDlg::OnFreeDrawing() {
    const bool wasOn = m_area->FreeDrawing();
    m_area->ClearSamples();
    if (wasOn)
        m_area->ResetSamples(CRemapInnerDlg::kPinCount);
    SetMode(!wasOn);
    update();
    m_area->repaint();
}

void CRemapDlg::OnClearAll() {
    m_area->FreeCurve()->RemoveAll();
    m_area->FreeCurve()->Invalidate();
}

bool CRemapDlg::SaveTo(const QString& path) {
    RemapDrawing drawing;
    drawing.freeDrawing = m_area->FreeDrawing();
    drawing.points =
        drawing.freeDrawing ? m_area->FreeCurve()->Points() : m_area->Function()->PinPoints();
    return WriteRemapFile(path.toStdString(), drawing);
}

bool CRemapDlg::ReadFrom(const QString& path) {
    const auto drawing = ReadRemapFile(path.toStdString(), CRemapInnerDlg::kPinCount);
    if (!drawing)
        return false;
    SetMode(drawing->freeDrawing);
    if (!drawing->freeDrawing) {
        // Pins the file gives no pair for stay where they are.
        const auto& pins = m_area->Function()->Pins();
        for (std::size_t i = 0; i < drawing->points.size() && i < pins.size(); ++i)
            pins[i]->SetPoint(drawing->points[i].x, drawing->points[i].y);
    } else {
        for (const RemapPoint& point : drawing->points)
            m_area->FreeCurve()->AddPoint(point.x, point.y);
    }
    m_area->update();
    return true;
}

QString CRemapDlg::AskSavePath() {
    return AskRemapPath(this, QFileDialog::AcceptSave);
}

QString CRemapDlg::AskOpenPath() {
    return AskRemapPath(this, QFileDialog::AcceptOpen);
}

QString CRemapDlg::AskFolder() {
    return QFileDialog::getExistingDirectory(this, QString(), QDir::currentPath(),
                                             QFileDialog::ShowDirsOnly);
}

void CRemapDlg::OnSave() {
    const QString path = AskSavePath();
    if (path.isEmpty())
        return;
    SaveTo(path);
    FillFileList();
}

void CRemapDlg::OnLoad() {
    m_area->FreeCurve()->RemoveAll();
    const QString path = AskOpenPath();
    if (path.isEmpty())
        return;
    ReadFrom(path);
    OnApply();
}

void CRemapDlg::OnSelchangeFiles() {
    m_area->FreeCurve()->RemoveAll();
    if (m_files->currentIndex() < 0)
        return;
    ReadFrom(QDir::current().filePath(m_files->currentText()));
    OnApply();
}

void CRemapDlg::OnBrowse() {
    const QString folder = AskFolder();
    if (!folder.isEmpty())
        QDir::setCurrent(folder);
    FillFileList();
}

void CRemapDlg::FillFileList() {
    m_files->clear();
    const QStringList names = QDir::current().entryList({QStringLiteral("*.") + kRemapExtension},
                                                        QDir::Files, QDir::Unsorted);
    for (const QString& name : names) {
        // The pattern's match ignores case; the list shows only the extension as written.
        if (name.endsWith(QStringLiteral(".") + kRemapExtension, Qt::CaseSensitive))
            m_files->addItem(name);
    }
    m_files->setCurrentIndex(-1);
}

// The block dialog's Apply sends IDOK to the page the editor may be.
bool CRemapDlg::event(QEvent* event) {
    if (auto* message = ztr::MessageEvent::From(event)) {
        if (message->Message() == kCommandMessage && (message->WParam() & 0xFFFF) == kOkCommand)
            OnOK();
        return true;
    }
    return QDialog::event(event);
}

// The dialog has no close box; a close from elsewhere minimises it like Cancel.
void CRemapDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    OnCancel();
}
