// What the two movie readers (AVI files, and any movie file through the multimedia graph) have in
// common apart from how they get their frames: the frame-rate range and the polling period it
// gives, the format of the frames they send, the parameters both list and the copies of them they
// read, and their side of the playback dialog's link (the interval, the caption, the icon of the
// play state and the refreshes that follow a change of it).
#pragma once

#include <algorithm>
#include <string>

#include "extras_block.h"
#include "movie_reader_params.h"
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

// The reader's side of the link. Reader: the block, which holds the parameters m_fileName,
// m_frameRate, m_start, m_stop, m_continuous and m_loop under its parameter lock and the dialog
// host m_dialog, and names this its friend.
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
        const std::string file = FileName();
        const char* label = Self().IsConnectedToManager() ? Self().GetLabel() : nullptr;
        return std::string(label != nullptr ? label : "") + " <" + file + ">";
    }
    void ShowStateIcon() override { Self().SetIcon(IconOfPlaybackState(m_playState.load())); }
    void CustomDialogChanged() override { Self().NotifyCustomDlgChange(); }

protected:
    // The parameters both readers list first, with the reader's own flags.
    static constexpr auto MovieReaderParams(MovieReaderParamFlags flags) {
        using B = Reader;
        using P = ZtrParamDecl<B>;
        return ZtrParamList<B>(
            P(kFileNameID, "AviFileName", ZTRP_FILE_PARAM, &B::m_fileName, ZTRP_DESIGNTIME_FLAG)
                .Unit(flags.fileFilter),
            P(kFrameRateID, "FrameRate", ZTRP_DOUBLE_PARAM, &B::m_frameRate, flags.frameRate)
                .Unit("Fps")
                .Min(kMovieMinRate)
                .Max(kMovieMaxRate),
            P(kStartFrameID, "StartFrame", ZTRP_INTEGER_PARAM, &B::m_start, kDesignRun),
            P(kStopFrameID, "StopFrame", ZTRP_INTEGER_PARAM, &B::m_stop, kDesignRun),
            P(kSetOrigParamsID, "SetOrigParams", flags.setOrigParams),
            P(kContinuousID, "Continuos Output", ZTRP_BOOLEAN_PARAM, &B::m_continuous, kDesignRun),
            P(kLoopID, "Loop", ZTRP_BOOLEAN_PARAM, &B::m_loop, kDesignRun),
            P(kPlayID, "Play", ZTRP_EXPORTED_FLAG | flags.commands),
            P(kPauseID, "Pause", flags.commands), P(kStopID, "Stop", flags.commands));
    }

    std::string FileName() {
        CZtrSingleLock guard(&Self().ParamLock());
        return Self().m_fileName;
    }
    MoviePlaySettings PlaySettings() {
        CZtrSingleLock guard(&Self().ParamLock());
        return {Self().m_start, Self().m_stop, Self().m_continuous, Self().m_loop};
    }

    // After a change of the play state: its icon, and the dialog's controls.
    void ShowPlayState() {
        ShowStateIcon();
        Self().m_dialog.RefreshControls(&Self());
    }

private:
    Reader& Self() { return static_cast<Reader&>(*this); }
};

}  // namespace ztr::extras
