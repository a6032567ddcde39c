#include "playback_control_dlg.h"

#include <QtGui/QIcon>
#include <QtGui/QIntValidator>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace ztr::extras {

namespace {

constexpr unsigned kCommandMessage = 0x0111;  // WM_COMMAND
constexpr WPARAM kOkCommand = 1;              // IDOK

// Dialog units of the 8-point dialog font to pixels.
QRect DlgRect(int x, int y, int width, int height) {
    return QRect(x * 3 / 2, y * 13 / 8, width * 3 / 2, height * 13 / 8);
}

struct ButtonLook {
    int id;
    int icon;
    int x;
    const char* name;  // what a screen reader says
};

// In the order of CPlaybackControlDlg::Button.
constexpr ButtonLook kLooks[] = {
    {kFarBackID, 22074, 4, "Far back"},         {kStepBackID, 22076, 24, "Step back"},
    {kPlayButtonID, 22072, 50, "Play"},         {kPauseButtonID, 22069, 70, "Pause"},
    {kStopButtonID, 22073, 90, "Stop"},         {kStepForwardID, 22077, 115, "Step forward"},
    {kFarForwardID, 22075, 135, "Far forward"},
};

// The light yellow of a typed number not yet applied.
const QColor kModifiedColour(252, 249, 143);

}  // namespace

int CPlaybackControlDlg::SliderOf(int current, int start, int stop, bool media) {
    // An empty interval has no position on the slider.
    const int span = stop - start;
    const int position =
        span > 0 ? static_cast<int>(static_cast<std::int64_t>(current - start) * 100 / span) : 0;
    return media ? position + 1 : position;
}

int CPlaybackControlDlg::FrameOf(int position, int start, int stop) {
    return start + (stop - start) * position / 100;
}

CPlaybackControlDlg::CPlaybackControlDlg(CPlaybackLink* block) : QDialog(nullptr), m_block(block) {
    setObjectName(QString::number(kPlaybackDialogID));
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    setFixedSize(DlgRect(0, 0, 162, 33).size());
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const ButtonLook& look = kLooks[i];
        auto* button = new QPushButton(this);
        button->setObjectName(QString::number(look.id));
        button->setGeometry(DlgRect(look.x, 3, 20, 12));
        button->setIcon(QIcon(QStringLiteral(":/ZtrImagingExtras/icons/%1").arg(look.icon)));
        button->setIconSize(QSize(12, 12));
        button->setAccessibleName(QString::fromLatin1(look.name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, b = static_cast<Button>(i)] { OnButton(b); });
        m_buttons[i] = button;
    }
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QString::number(kPlaybackSliderID));
    m_slider->setGeometry(DlgRect(4, 17, 110, 14));
    m_slider->setTickPosition(QSlider::NoTicks);
    m_slider->setRange(0, 100);
    connect(m_slider, &QSlider::valueChanged, this, [this](int p) { OnSlider(p); });
    m_frame = new QLineEdit(this);
    m_frame->setObjectName(QString::number(kFrameEditID));
    m_frame->setGeometry(DlgRect(116, 18, 39, 13));
    m_frame->setAlignment(Qt::AlignCenter);
    m_frame->setValidator(new QIntValidator(0, 2147483647, m_frame));
    connect(m_frame, &QLineEdit::textChanged, this, [this] { OnEdited(); });
    m_modified = false;
    UpdateControls(true);
}

bool CPlaybackControlDlg::event(QEvent* event) {
    // The block dialog's Apply sends the page its OK command.
    if (auto* message = ztr::MessageEvent::From(event)) {
        if (message->Message() == kCommandMessage && (message->WParam() & 0xFFFF) == kOkCommand) {
            OnApply();
        }
        return true;
    }
    return QDialog::event(event);
}

void CPlaybackControlDlg::UpdateControls(bool caption) {
    if (m_block == nullptr) {
        return;
    }
    if (caption) {
        setWindowTitle(QString::fromStdString(m_block->Caption()));
    }
    const int state = m_block->m_playState.load();
    const bool running = state >= kStopped;
    // Positioning belongs to the graph while a media reader plays in realtime.
    const bool positioning = running && !(Media() && m_block->Realtime());
    const bool moved = state >= kPaused;
    m_slider->setEnabled(positioning);
    m_frame->setEnabled(positioning);
    m_buttons[kFarBack]->setEnabled(positioning && moved);
    m_buttons[kStepBack]->setEnabled(positioning && moved);
    m_buttons[kStepForward]->setEnabled(positioning);
    m_buttons[kFarForward]->setEnabled(positioning);
    m_buttons[kPlay]->setEnabled(running && state != kPlaying);
    m_buttons[kPause]->setEnabled(state == kPlaying);
    m_buttons[kStop]->setEnabled(moved);
    UpdatePosition();
}

void CPlaybackControlDlg::UpdatePosition() {
    if (m_block == nullptr || m_block->m_playState.load() < kStopped) {
        return;
    }
    m_updating = true;
    const int current = m_block->m_currentFrame.load();
    m_slider->setValue(SliderOf(current, m_block->StartFrame(), m_block->StopFrame(), Media()));
    m_frame->setText(QString::number(current));
    ShowModified(false);
    m_updating = false;
}

void CPlaybackControlDlg::ShowModified(bool modified) {
    m_modified = modified;
    QPalette palette = m_frame->palette();
    palette.setColor(QPalette::Base,
                     modified ? kModifiedColour : this->palette().color(QPalette::Base));
    m_frame->setPalette(palette);
    m_frame->update();
}

void CPlaybackControlDlg::OnEdited() {
    if (m_updating || m_block == nullptr) {
        return;
    }
    ShowModified(true);
    m_block->CustomDialogChanged();
}

void CPlaybackControlDlg::OnApply() {
    if (m_block == nullptr) {
        return;
    }
    const int frame = std::atoi(m_frame->text().toLatin1().constData());
    if (Media()) {
        m_block->m_seekTarget = frame;
    } else {
        m_block->m_currentFrame = frame;  // used as typed, also outside the interval
    }
    UpdatePosition();
}

void CPlaybackControlDlg::OnSlider(int position) {
    if (m_updating || m_block == nullptr) {
        return;
    }
    const int start = m_block->StartFrame();
    const int stop = m_block->StopFrame();
    const int frame = FrameOf(position, start, stop);
    if (Media()) {
        m_block->m_seekTarget = std::clamp(frame, start, std::max(start, stop));
        return;
    }
    m_block->m_currentFrame = frame;
    int expected = kStopped;
    if (m_block->m_playState.compare_exchange_strong(expected, kPaused)) {
        m_block->ShowStateIcon();
        UpdateControls(true);
    }
}

void CPlaybackControlDlg::OnButton(Button button) {
    if (m_block == nullptr) {
        return;
    }
    CPlaybackLink& block = *m_block;
    auto setState = [&](int state) {
        block.m_playState = state;
        block.ShowStateIcon();
        UpdateControls(true);
    };
    switch (button) {
        case kPlay:
            setState(kPlaying);
            return;
        case kPause:
            setState(kPaused);
            return;
        case kStop:
            if (!Media()) {
                block.m_currentFrame = block.StartFrame();
            }
            setState(kStopped);
            return;
        default:
            break;
    }
    if (Media()) {
        static constexpr int kRequests[] = {
            kStepToStart, StepRequest::kStepBack, 0, 0, 0, StepRequest::kStepForward, kStepToEnd};
        block.m_stepRequest = kRequests[button];
        UpdatePosition();
        return;
    }
    const int start = block.StartFrame();
    const int stop = block.StopFrame();
    const int current = block.m_currentFrame.load();
    switch (button) {
        case kFarForward:
        case kStepForward: {
            block.m_currentFrame = std::min(current + (button == kFarForward ? 10 : 1), stop);
            int expected = kStopped;
            if (block.m_playState.compare_exchange_strong(expected, kPaused)) {
                block.ShowStateIcon();
                UpdateControls(true);
            } else {
                UpdatePosition();
            }
            return;
        }
        case kFarBack:
        case kStepBack:
            block.m_currentFrame = std::max(current - (button == kFarBack ? 10 : 1), start);
            UpdatePosition();
            return;
        default:
            return;
    }
}

}  // namespace ztr::extras
