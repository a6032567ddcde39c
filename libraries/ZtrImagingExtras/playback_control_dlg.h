// CPlaybackControlDlg: the custom page of the file readers that play a stream: a slider over
// the block's frame interval, the frame number (typed numbers are applied by the block dialog's
// Apply), and the buttons far back, step back, play, pause, stop, step forward and far forward.
// It keeps no state of its own: it shows the block's fields when refreshed and writes its
// changes straight into them. Lives on the GUI thread only.
#pragma once

#include <QtWidgets/QDialog>
#include <array>

#include "platform/qt/message_event.h"
#include "playback_link.h"

class QLineEdit;
class QPushButton;
class QSlider;

namespace ztr::extras {

// Control ids, which the widgets carry as their object names.
enum PlaybackControl {
    kPlaybackDialogID = 22078,
    kPlaybackSliderID = 22079,
    kFarBackID = 22080,
    kFrameEditID = 22081,
    kStepBackID = 22083,
    kPlayButtonID = 22084,
    kPauseButtonID = 22085,
    kStopButtonID = 22086,
    kStepForwardID = 22087,
    kFarForwardID = 22088,
};

class CPlaybackControlDlg : public QDialog {
public:
    explicit CPlaybackControlDlg(CPlaybackLink* block);

    void UpdateControls(bool caption);
    void UpdatePosition();
    // The block is going: the page ignores its controls and refreshes from now on.
    void Detach() { m_block = nullptr; }
    // The slider position of a frame: (current - start) × 100 / (stop - start), truncated; 0
    // for an empty interval. The media variant shows one more.
    static int SliderOf(int current, int start, int stop, bool media);
    // The frame of a slider position: start + (stop - start) × p / 100, truncated.
    static int FrameOf(int position, int start, int stop);

protected:
    bool event(QEvent* event) override;

private:
    enum Button { kFarBack, kStepBack, kPlay, kPause, kStop, kStepForward, kFarForward };
    void OnButton(Button button);
    void OnSlider(int position);
    void OnEdited();
    void OnApply();
    void ShowModified(bool modified);
    bool Media() const {
        return m_block != nullptr && m_block->PlaybackKind() == CPlaybackLink::Kind::kMedia;
    }

    CPlaybackLink* m_block;
    std::array<QPushButton*, 7> m_buttons{};
    QSlider* m_slider = nullptr;
    QLineEdit* m_frame = nullptr;
    bool m_updating = false;
    bool m_modified = false;
    ztr::WindowRegistration m_registration{this};
};

}  // namespace ztr::extras
