// The transport dialogs of the wave file readers: go-to-beginning, the state buttons the reader
// has, go-to-end, and the position in frames and as a slider in percent. Built in dialog units
// of an 8-point dialog font; lives on the GUI thread only.
#pragma once

#include <QtWidgets/QDialog>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/qt/message_event.h"
#include "reader_transport.h"

class QLineEdit;
class QPushButton;
class QSlider;

// Control ids, which the widgets carry as their object names.
enum TransportControl {
    kPositionSliderID = 22079,
    kGotoBeginningID = 22080,
    kPositionEditID = 22081,
    kRewindID = 22083,
    kPlayID = 22084,
    kPauseID = 22085,
    kStopID = 22086,
    kFastForwardID = 22087,
    kGotoEndID = 22088,
};

class CTransportDlg : public QDialog {
public:
    // The buttons of the reader, each at its x in dialog units.
    struct Place {
        TransportButton button;
        int x;
    };
    CTransportDlg(CReaderTransport& transport, int resourceID, std::initializer_list<Place> places);

    // Buttons enabled and shown pressed as the state says, then the position.
    void ShowState();
    void ShowPosition();
    // The block is going: the page stays until Qt deletes it, but drives nothing.
    void Detach() { m_transport = nullptr; }

protected:
    // The host's commands to its pages (OK, Cancel) have nothing to apply here.
    bool event(QEvent* event) override;

private:
    void OnClicked(TransportButton button);

    CReaderTransport* m_transport;
    std::vector<std::pair<TransportButton, QPushButton*>> m_buttons;
    QSlider* m_slider = nullptr;
    QLineEdit* m_position = nullptr;
    ztr::WindowRegistration m_registration{this};
};

// WaveFileReader and WaveFileReaderExternalClock: every button.
class CWaveFileReaderDlg : public CTransportDlg {
public:
    explicit CWaveFileReaderDlg(CReaderTransport& transport);
};

// The variable-speed readers: no rewind or fast forward.
class CVariableSpeedReaderDlg : public CTransportDlg {
public:
    explicit CVariableSpeedReaderDlg(CReaderTransport& transport);
};

// The old wave file readers have the first readers' transport.
using CWaveFileReaderOldDlg = CWaveFileReaderDlg;

// For OpenTransportDialog.
template <class Dialog>
CTransportDlg* MakeTransportDialog(CReaderTransport& transport) {
    return new Dialog(transport);
}
