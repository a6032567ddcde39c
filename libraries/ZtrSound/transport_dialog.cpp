#include "transport_dialog.h"

#include <QtGui/QIcon>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

namespace {

// Dialog units of the 8-point dialog font to pixels.
int DlgX(int units) {
    return units * 3 / 2;
}
int DlgY(int units) {
    return units * 13 / 8;
}
QRect DlgRect(int x, int y, int width, int height) {
    return QRect(DlgX(x), DlgY(y), DlgX(width), DlgY(height));
}

struct ButtonLook {
    int id;
    int icon;
    const char* name;  // what a screen reader says
};

// In the order of TransportButton.
constexpr ButtonLook kLooks[] = {
    {kGotoBeginningID, 22074, "Goto beginning"},
    {kRewindID, 22076, "Rewind"},
    {kPlayID, 22072, "Play"},
    {kPauseID, 22069, "Pause"},
    {kStopID, 22073, "Stop"},
    {kFastForwardID, 22077, "Fast Forward"},
    {kGotoEndID, 22075, "Goto end"},
};

ButtonLook LookOf(TransportButton button) {
    return kLooks[static_cast<int>(button)];
}

}  // namespace

CTransportDlg::CTransportDlg(CReaderTransport& transport, int resourceID,
                             std::initializer_list<Place> places)
    : QDialog(nullptr), m_transport(&transport) {
    setObjectName(QString::number(resourceID));
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    setFixedSize(DlgX(158), DlgY(33));
    for (const Place& place : places) {
        const ButtonLook look = LookOf(place.button);
        auto* button = new QPushButton(this);
        button->setObjectName(QString::number(look.id));
        button->setGeometry(DlgRect(place.x, 3, 20, 12));
        button->setIcon(QIcon(QStringLiteral(":/ZtrSound/icons/%1").arg(look.icon)));
        button->setIconSize(QSize(DlgY(12) - 6, DlgY(12) - 6));
        button->setAccessibleName(QString::fromLatin1(look.name));
        // Pressed stays pressed for the current state; the click itself does not toggle it.
        button->setCheckable(StateOfButton(place.button) >= 0);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, b = place.button] { OnClicked(b); });
        m_buttons.emplace_back(place.button, button);
    }
    // The slider shows where the reader is; it takes no input of its own.
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QString::number(kPositionSliderID));
    m_slider->setGeometry(DlgRect(4, 16, 110, 14));
    m_slider->setRange(0, 100);
    m_slider->setFocusPolicy(Qt::NoFocus);
    m_slider->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_position = new QLineEdit(this);
    m_position->setObjectName(QString::number(kPositionEditID));
    m_position->setGeometry(DlgRect(116, 17, 39, 13));
    m_position->setReadOnly(true);
    m_position->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool CTransportDlg::event(QEvent* event) {
    if (ztr::MessageEvent::From(event) != nullptr) {
        return true;
    }
    return QDialog::event(event);
}

void CTransportDlg::OnClicked(TransportButton button) {
    if (m_transport != nullptr) {
        m_transport->OnButton(button);
    }
    // A click toggles a checkable button; the state says which one is pressed.
    ShowState();
}

void CTransportDlg::ShowState() {
    if (m_transport == nullptr) {
        return;
    }
    const bool idle = m_transport->Idle();
    const int state = m_transport->State();
    for (const auto& [button, widget] : m_buttons) {
        const int own = StateOfButton(button);
        widget->setEnabled(!idle && (own < 0 || own != state));
        widget->setChecked(!idle && own >= 0 && own == state);
    }
    ShowPosition();
}

void CTransportDlg::ShowPosition() {
    if (m_transport == nullptr) {
        return;
    }
    const TransportPosition position = m_transport->Position();
    m_position->setText(QString::number(position.frames));
    m_slider->setValue(position.percent);
}

CWaveFileReaderDlg::CWaveFileReaderDlg(CReaderTransport& transport)
    : CTransportDlg(transport, 22078,
                    {{TransportButton::kGotoBeginning, 4},
                     {TransportButton::kRewind, 24},
                     {TransportButton::kPlay, 50},
                     {TransportButton::kPause, 70},
                     {TransportButton::kStop, 90},
                     {TransportButton::kFastForward, 115},
                     {TransportButton::kGotoEnd, 135}}) {}

CVariableSpeedReaderDlg::CVariableSpeedReaderDlg(CReaderTransport& transport)
    : CTransportDlg(transport, 22079,
                    {{TransportButton::kGotoBeginning, 4},
                     {TransportButton::kPlay, 50},
                     {TransportButton::kPause, 70},
                     {TransportButton::kStop, 90},
                     {TransportButton::kGotoEnd, 135}}) {}
