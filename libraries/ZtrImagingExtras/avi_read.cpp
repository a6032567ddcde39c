// AviRead and AviReadSync: the video stream of an AVI file, frame by frame, over the interval
// [StartFrame, StopFrame], under Play, Pause and Stop (commands or the playback dialog), looping
// on request. AviRead plays at its own frame rate (its polling period); AviReadSync sends one
// frame each time anything arrives on "Sync in", which it never reads. One execution sends at
// most one frame: no frame is skipped for time.
#include <algorithm>
#include <atomic>
#include <string>

#include "avi_stream.h"
#include "extras_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "movie_reader_link.h"
#include "movie_reader_text.h"
#include "playback_dialog_host.h"
#include "zontara/sdk/pin_locks.h"

namespace ztr::extras {
namespace {

enum { kAviRead, kAviReadSync };

constexpr const char* kAviFilter = "AVI Files(*.avi)|*.avi|All Files (*.*)|*.*||";

class CAviRead : public CZtrDeclaredBlock<CAviRead, IPLBlock>, public CMovieReaderLink<CAviRead> {
    using B = CAviRead;
    friend class CMovieReaderLink<CAviRead>;

    static constexpr ZtrBlockMeta Meta(const CLSID* clsid, const char* name,
                                       ZtrExecution execution) {
        return ExtrasMeta({.clsid = clsid,
                           .name = name,
                           .company = "KELVORA_QARN",
                           .version = "2.2.1",
                           .libraries = "Unsupported.Imaging.Input",
                           .icons = ZtrIcons<22067, 22068, 22070, 22071>,
                           .description = kMovieReaderDescription,
                           .execution = execution,
                           .guiFlags = ZTRGF_CUSTOM_DIALOG});
    }

    static constexpr auto Params(DWORD rateDisabled) {
        return MovieReaderParams({.fileFilter = kAviFilter,
                                  .frameRate = kDesignRun | rateDisabled,
                                  .setOrigParams = kDesignRun,
                                  .commands = kDesignRun});
    }

public:
    static constexpr auto Declare() {
        return ZtrDeclareVariants(
            ZtrDeclare<B>(Meta(&CLSID_ImagingExtrasAviRead, "AviRead", ZtrExecution::ActivePolling),
                          ZtrInputs<0>{}, ZtrOutputs<1>{{ImageOutput("Output")}}, Params(0)),
            ZtrDeclare<B>(
                Meta(&CLSID_ImagingExtrasAviReadSync, "AviReadSync", ZtrExecution::Passive),
                ZtrInputs<1>{{AnyInput("Sync in")}}, ZtrOutputs<1>{{ImageOutput("Output")}},
                Params(ZTRP_DISABLED_FLAG)));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    // CPlaybackLink
    Kind PlaybackKind() const override { return Kind::kAvi; }
    bool Realtime() override { return false; }

    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override { return m_dialog.Open(pWnd); }
    STDMETHOD(CloseCustomDlg)() override { return m_dialog.Close(); }

    HRESULT OnParamChanged(int ID) {
        switch (ID) {
            case kFrameRateID:
                if (IsConnectedToScheduler() && Variant() == kAviRead) {
                    SetPollingTime(MoviePeriodOf(FrameRate()));
                }
                break;
            case kSetOrigParamsID:
                SetOrigParams();
                break;
            case kPlayID:
            case kPauseID:
            case kStopID:
                Command(ID);
                break;
            default:
                break;
        }
        return CZtrDeclaredBlock::OnParamChanged(ID);
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        {
            CZtrSingleLock guard(&ParamLock());
            m_readDefaults = m_start == 0 && m_stop == 0;
        }
        if (m_readDefaults && !SetOrigParams()) {
            return E_FAIL;  // said already, once
        }
        const std::string fileName = FileName();
        const MoviePlaySettings play = PlaySettings();
        if (play.start < 0 || play.stop <= play.start) {
            PrintError("Invalid [StartFrame,StopFrame] interval.\n");
            return E_FAIL;
        }
        m_stream.Close();
        if (!m_stream.Open(fileName) && !OpenFailureIsOfTheStream(m_stream)) {
            PrintError("%s", OpenFailureText(m_stream, fileName).c_str());
            return E_FAIL;
        }
        m_playState = kInitialised;
        if (!m_stream.IsOpen()) {
            PrintError(m_stream.LastFailure() == CAviStream::Failure::kNoDecoder
                           ? "Unable to find a suitable decompressor.\n"
                           : "The AVI file doesn't have any valid video stream.\n");
            return E_FAIL;
        }
        m_width = m_stream.Width();
        m_height = m_stream.Height();
        if (m_stream.GetFrame(m_stream.Start()) == nullptr) {
            PrintError("Unable to get the first frame.\n");
            return E_FAIL;
        }
        if (m_stream.FrameBits() != 24) {
            PrintError("Only 24 bpp frames are supported.\n");
            return E_FAIL;
        }
        const ZTR_IMAGE_INIT_DATA format = MovieFrameFormat(m_width, m_height);
        if (!DeclareImageOutput(this, 0, format)) {
            PrintError("Failed to initialize frame buffer.\n");
            return E_FAIL;
        }
        if (Variant() == kAviRead) {
            SetPollingTime(MoviePeriodOf(FrameRate()));
        }
        m_warnOnce = true;
        return S_OK;
    }

    STDMETHOD(Start)() override {
        CIplErrorCheck check(this);
        m_playState = kStopped;
        m_currentFrame = StartFrame();
        m_lastSent = -1;
        ShowPlayState();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        const auto [start, stop, continuous, loop] = PlaySettings();
        const int state = m_playState.load();
        int current = m_currentFrame.load();
        if ((state == kStopped || state == kPaused) && current == m_lastSent.load()) {
            if (continuous) {
                SendFrame(current);
            }
            return S_OK;
        }
        const int last = std::min(stop, m_stream.Start() + m_stream.Length() - 1);
        if (current > last) {
            if (!loop) {
                if (continuous) {
                    SendFrame(last);
                }
                m_playState = kPaused;
                ShowPlayState();
                return S_OK;
            }
            current = start;
        }
        SendFrame(current);
        m_dialog.RefreshPosition(this);
        m_lastSent = current;
        m_currentFrame = m_playState.load() == kPlaying ? current + 1 : current;
        return S_OK;
    }

    STDMETHOD(Stop)() override {
        CIplErrorCheck check(this);
        m_playState = kInitialised;
        m_currentFrame = StartFrame();
        ShowPlayState();
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CIplErrorCheck check(this);
        m_stream.Close();
        m_playState = kNotInitialised;
        ShowPlayState();
        return S_OK;
    }

private:
    double FrameRate() {
        CZtrSingleLock guard(&ParamLock());
        return m_frameRate;
    }

    // Failures that Init reports after it has opened the file (no video, no decoder).
    static bool OpenFailureIsOfTheStream(const CAviStream& stream) {
        return stream.LastFailure() == CAviStream::Failure::kNoVideo ||
               stream.LastFailure() == CAviStream::Failure::kNoDecoder;
    }

    static std::string OpenFailureText(const CAviStream& stream, const std::string& fileName) {
        std::string text = "Can't open AVI file " + fileName + ".\n";
        switch (stream.LastFailure()) {
            case CAviStream::Failure::kNoFile:
                return text + "File not found.\n";
            case CAviStream::Failure::kNotAMovie:
            case CAviStream::Failure::kBadVideo:
                return text + "The file is corrupt or it has an unrecognized format.\n";
            default:
                return text;
        }
    }

    void Command(int ID) {
        const int state = m_playState.load();
        int next = state;
        if (ID == kPlayID && (state == kStopped || state == kPaused)) {
            next = kPlaying;
        } else if (ID == kPauseID && (state == kStopped || state == kPlaying)) {
            next = kPaused;
        } else if (ID == kStopID && (state == kPaused || state == kPlaying)) {
            next = kStopped;
            m_currentFrame = StartFrame();
        }
        if (next == state) {
            return;
        }
        m_playState = next;
        ShowPlayState();
    }

    // Sends frame f; a frame that cannot be read is said once and skipped.
    void SendFrame(int frame) {
        BITMAPINFOHEADER* dib = m_stream.GetFrame(frame);
        if (dib == nullptr) {
            if (m_warnOnce) {
                m_warnOnce = false;
                PrintWarning("Unable to get the current frame.\n");
            }
            return;
        }
        CZtrOutputLock output(this);
        if (auto* image = output.Lock<IDTImage>(0)) {
            image->RefreshFromDIB(dib);
        }
    }

    // The interval and the frame rate from the file; false (said at error level) when the file
    // cannot be opened.
    bool SetOrigParams() {
        const std::string fileName = FileName();
        m_warnOnce = true;
        const bool wasOpen = m_stream.IsOpen();
        CAviStream probe;
        CAviStream& stream = wasOpen ? m_stream : probe;
        if (!wasOpen && !stream.Open(fileName)) {
            if (OpenFailureIsOfTheStream(stream)) {
                return true;  // changes nothing and says nothing; Init says what is wrong
            }
            PrintError("%s", OpenFailureText(stream, fileName).c_str());
            return false;
        }
        {
            CZtrSingleLock guard(&ParamLock());
            m_frameRate =
                stream.Scale() != 0 ? static_cast<double>(stream.Rate() / stream.Scale()) : 25.0;
            m_start = stream.Start();
            m_stop = stream.Start() + stream.Length() - 1;
        }
        if (IsConnectedToScheduler() && Variant() == kAviRead) {
            SetPollingTime(MoviePeriodOf(FrameRate()));
        }
        if (IsConnectedToManager()) {
            NotifyParamChange(-1);
        }
        return true;
    }

    std::string m_fileName = "movie.avi";
    double m_frameRate = 25.0;
    int m_start = 0;
    int m_stop = 0;
    bool m_continuous = true;
    bool m_loop = true;
    int m_width = 0;
    int m_height = 0;
    std::atomic<int> m_lastSent{-1};
    bool m_warnOnce = true;
    bool m_readDefaults = false;
    CAviStream m_stream;
    CPlaybackDialogHost m_dialog{this};
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_VARIANT(ImagingExtrasAviRead, ztr::extras::CAviRead);
ZTR_EXTRAS_VARIANT(ImagingExtrasAviReadSync, ztr::extras::CAviRead);
