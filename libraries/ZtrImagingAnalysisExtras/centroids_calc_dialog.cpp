#include "centroids_calc_dialog.h"

#include <QtCore/QThread>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <initializer_list>

#include "centroids_calc.h"
#include "centroids_calc_figure.h"
#include "centroids_calc_layout.h"

namespace ztr::analysisextras {
namespace {

constexpr UINT kCommandMessage = 0x0111;
constexpr WPARAM kOkCommand = 1;

// What a change of one box does to the others: the points it needs are ticked with it, the
// points that need it are unticked with it. Masks of flags, bit k for flag k.
struct Dependency {
    unsigned setWhenTicked;
    unsigned clearWhenUnticked;
};

constexpr unsigned Bits(std::initializer_list<SilhouetteFlag> flags) {
    unsigned mask = 0;
    for (SilhouetteFlag flag : flags) {
        mask |= 1U << flag;
    }
    return mask;
}

constexpr unsigned kBodyPoints =
    Bits({kSelectHead, kSelectShoulderLeft, kSelectShoulderRight, kSelectElbowLeft,
          kSelectElbowRight, kSelectHandLeft, kSelectHandRight, kSelectKneeLeft, kSelectKneeRight,
          kSelectFootLeft, kSelectFootRight});
constexpr unsigned kFrame = Bits({kSelectCog, kSelectBRect});

// In flag order.
constexpr Dependency kDependencies[kSilhouetteFlags] = {
    {0, 0},                                                             // area
    {0, kBodyPoints},                                                   // rectangle
    {0, kBodyPoints},                                                   // centre of gravity
    {kFrame | Bits({kSelectShoulderLeft, kSelectShoulderRight}), 0},    // head
    {kFrame, Bits({kSelectElbowLeft, kSelectHandLeft})},                // left shoulder
    {kFrame, Bits({kSelectElbowRight, kSelectHandRight})},              // right shoulder
    {kFrame | Bits({kSelectShoulderLeft}), Bits({kSelectHandLeft})},    // left elbow
    {kFrame | Bits({kSelectShoulderRight}), Bits({kSelectHandRight})},  // right elbow
    {kFrame | Bits({kSelectShoulderLeft, kSelectElbowLeft}), 0},        // left hand
    {kFrame | Bits({kSelectShoulderRight, kSelectElbowRight}), 0},      // right hand
    {kFrame, Bits({kSelectFootLeft})},                                  // left knee
    {kFrame, Bits({kSelectFootRight})},                                 // right knee
    {kFrame | Bits({kSelectKneeLeft}), 0},                              // left foot
    {kFrame | Bits({kSelectKneeRight}), 0},                             // right foot
};

QRect Units(int x, int y, int width, int height) {
    return {DialogUnitsX(x), DialogUnitsY(y), DialogUnitsX(width), DialogUnitsY(height)};
}

}  // namespace

CCentroidsCalcCustomDlg::CCentroidsCalcCustomDlg(CCentroidsCalc* block) : m_block(block) {
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    setFixedSize(DialogUnitsX(kSelectionDialogWidth), DialogUnitsY(kSelectionDialogHeight));
    setObjectName(QString::number(kSelectionDialog));

    const QRect figureRect = Units(kFigureLeft, kFigureTop, kFigureWidth, kFigureHeight);
    auto* figure = new QLabel(this);
    figure->setGeometry(figureRect);
    figure->setPixmap(DrawStickFigure());
    figure->setScaledContents(true);
    auto* frame = new QFrame(this);
    frame->setGeometry(figureRect);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setStyleSheet(QStringLiteral("color: black"));

    const auto place = [this](const SelectionBox& box, const QString& text, int width, int height) {
        auto* check = new QCheckBox(text, this);
        check->setObjectName(QString::number(box.id));
        QRect geometry = Units(box.x, box.y, width, height);
        // A font wider than the dialog font still shows the whole label.
        if (!text.isEmpty()) {
            geometry.setWidth(std::max(geometry.width(), check->sizeHint().width()));
        }
        check->setGeometry(geometry);
        const SilhouetteFlag flag = box.flag;
        connect(check, &QCheckBox::clicked, this, [this, flag] { OnBoxClicked(flag); });
        m_boxes[static_cast<std::size_t>(flag)] = check;
    };
    place(kAreaBox, QStringLiteral("&Area"), 27, 10);
    // Its text stands on the picture's black: the box keeps the dialog's own background.
    m_boxes[kSelectArea]->setAutoFillBackground(true);
    for (const SelectionBox& box : kFigureBoxes) {
        place(box, QString(), kBoxSize, kBoxSize);
    }
    const auto button = [this](int id, const char* text, int x) {
        auto* push = new QPushButton(QString::fromLatin1(text), this);
        push->setObjectName(QString::number(id));
        push->setGeometry(Units(x, 116, 38, 12));
        push->setAutoDefault(false);
        return push;
    };
    m_setAll = button(kSetAllButton, "Set &All", 12);
    m_setNone = button(kSetNoneButton, "Set &None", 55);
    connect(m_setAll, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(m_setNone, &QPushButton::clicked, this, [this] { SetAll(false); });
    OnInitDialog();
}

CCentroidsCalcCustomDlg::~CCentroidsCalcCustomDlg() {
    m_block->DialogGone(this);
}

void CCentroidsCalcCustomDlg::OnInitDialog() {
    setWindowTitle(QString::fromUtf8(m_block->Label()));
    ExchangeFlags(false);
    EnableControls(!m_block->IsConnectedToScheduler());
}

void CCentroidsCalcCustomDlg::EnableControls(bool enable) {
    for (QCheckBox* box : m_boxes) {
        box->setEnabled(enable);
    }
    m_setAll->setEnabled(enable);
    m_setNone->setEnabled(enable);
}

void CCentroidsCalcCustomDlg::EnableControlsLater(bool enable) {
    if (QThread::currentThread() == thread()) {
        EnableControls(enable);
        return;
    }
    // A dialog that goes before the call runs takes the call with it.
    QMetaObject::invokeMethod(
        this, [this, enable] { EnableControls(enable); }, Qt::QueuedConnection);
}

void CCentroidsCalcCustomDlg::StorePosition() {
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    m_block->StorePosition(corner.x(), corner.y());
}

void CCentroidsCalcCustomDlg::ExchangeFlags(bool save) {
    if (save) {
        SilhouetteSelection selection{};
        for (std::size_t k = 0; k < m_boxes.size(); ++k) {
            selection[k] = m_boxes[k]->isChecked();
        }
        m_block->SetSelection(selection);
        return;
    }
    const SilhouetteSelection selection = m_block->Selection();
    for (std::size_t k = 0; k < m_boxes.size(); ++k) {
        m_boxes[k]->setChecked(selection[k]);
    }
}

bool CCentroidsCalcCustomDlg::event(QEvent* event) {
    if (auto* message = ztr::MessageEvent::From(event)) {
        if (message->Message() == kCommandMessage && (message->WParam() & 0xFFFF) == kOkCommand) {
            OnOK();
        }
        return true;
    }
    return QDialog::event(event);
}

void CCentroidsCalcCustomDlg::OnOK() {
    ExchangeFlags(true);
}

void CCentroidsCalcCustomDlg::OnBoxClicked(SilhouetteFlag flag) {
    const Dependency& rule = kDependencies[flag];
    const bool ticked = m_boxes[static_cast<std::size_t>(flag)]->isChecked();
    const unsigned changed = ticked ? rule.setWhenTicked : rule.clearWhenUnticked;
    for (std::size_t k = 0; k < m_boxes.size(); ++k) {
        if ((changed >> k) & 1U) {
            m_boxes[k]->setChecked(ticked);
        }
    }
    SetModified();
}

void CCentroidsCalcCustomDlg::SetAll(bool ticked) {
    for (QCheckBox* box : m_boxes) {
        box->setChecked(ticked);
    }
    SetModified();
}

void CCentroidsCalcCustomDlg::SetModified() {
    m_block->DialogChanged();
}

}  // namespace ztr::analysisextras
