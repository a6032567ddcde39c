// What the two movie readers (AVI files, and any movie file through the multimedia graph) have in
// common apart from how they get their frames: the frame-rate range and the polling period it
// gives, the format of the frames they send, and their side of the playback dialog's link (the
// interval, the caption, the icon of the play state and the refreshes that follow a change of it).
#pragma once

#include <algorithm>
#include <string>

#include "platform/ipl.h"
#include "platform/types.h"
#include "playback_link.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/sdk/sdk_locks.h"

namespace ztr::extras {

inline constexpr double kMovieMinRate = 0.001;
inline constexpr double kMovieMaxRate = 100.0;

// The polling period of a frame rate, in milliseconds, the rate held to its parameter's range.
inline DWORD MoviePeriodOf(double fps) {
    return static_cast<DWORD>(1000.0 / std::clamp(fps, kMovieMinRate, kMovieMaxRate));
}

// The frames the readers send: 8-bit blue-green-red in three interleaved channels, bottom-up, as
// the decoders deliver them.
inline ZTR_IMAGE_INIT_DATA MovieFrameFormat(int width, int height) {
    ZTR_IMAGE_INIT_DATA format{};
    format.iWidth = width;
    format.iHeight = height;
    format.iDepth = IPL_DEPTH_8U;
    format.iNumberOfChannels = 3;
    format.eColorModel = ZTR_IMAGE_BGR;
    format.bAlphaChannel = FALSE;
    format.bFlipped = TRUE;
    format.bPixelOrder = TRUE;
    format.bAlignQuadWord = FALSE;
    return format;
}

// The reader's side of the link. Reader: the block, which holds the parameters m_fileName, m_start
// and m_stop under its parameter lock and the dialog host m_dialog, and names this its friend.
template <class Reader>
class CMovieReaderLink : public CPlaybackLink {
public:
    int StartFrame() override {
        CZtrSingleLock guard(&Self().ParamLock());
        return Self().m_start;
    }
    int StopFrame() override {
        CZtrSingleLock guard(&Self().ParamLock());
        return Self().m_stop;
    }
    std::string Caption() override {
        std::string file;
        {
            CZtrSingleLock guard(&Self().ParamLock());
            file = Self().m_fileName;
        }
        const char* label = Self().IsConnectedToManager() ? Self().GetLabel() : nullptr;
        return std::string(label != nullptr ? label : "") + " <" + file + ">";
    }
    void ShowStateIcon() override { Self().SetIcon(IconOfPlaybackState(m_playState.load())); }
    void CustomDialogChanged() override { Self().NotifyCustomDlgChange(); }

protected:
    // After a change of the play state: its icon, and the dialog's controls.
    void ShowPlayState() {
        ShowStateIcon();
        Self().m_dialog.RefreshControls(&Self());
    }

private:
    Reader& Self() { return static_cast<Reader&>(*this); }
};

}  // namespace ztr::extras
