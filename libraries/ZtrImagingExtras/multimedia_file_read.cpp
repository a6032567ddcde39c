// MultimediaFileRead (and its two older forms, MultimediaFileRead and MultimediaFileReadSync):
// the video of any movie file the decoder knows, played over [StartFrame, StopFrame] (both
// shown) with Play, Pause and Stop, looping on request, as 24-bit bottom-up images. Without
// Realtime the file graph delivers exactly one frame per execution (polling period, or each datum
// on "Sync in"); in Realtime the graph plays by its own clock and every frame wakes the block.
//
// Three threads meet here: the scheduler thread (Init to Done), in Realtime the graph's streaming
// thread (CFrameBufferCallback, which takes each frame into the held frame under the frame lock)
// and the GUI thread (the playback dialog, writing the state, seek target and step request). The
// held frame changes places with the graph's decoding buffer rather than being copied from it, so
// that a frame is copied once on its way out, into the output; a pulled frame that goes out at
// once is decoded straight into the output, and not copied at all.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "extras_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "movie_file_graph.h"
#include "movie_reader_link.h"
#include "movie_reader_text.h"
#include "platform/sync.h"
#include "playback_dialog_host.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/private_datatype.h"
#include "zontara/sdk/sdk_startup.h"

namespace ztr::extras {
namespace {

enum { kRealtimeID = kMovieReaderParamCount, kSyncInID };
enum { kCurrent, kCompat, kCompatSync };

constexpr const char* kMediaFilter =
    "Supported Media Files (*.avi;*.mpg;*.mpeg)|*.avi;*.mpg;*.mpeg|AVI Files(*.avi)|*.avi|MPEG "
    "Files(*.mpg;*.mpeg)|*.mpg;*.mpeg|All Files (*.*)|*.*||";

// The low 32 bits of a frame time, as the format's arithmetic takes them.
double LowTime(REFERENCE_TIME time) {
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(time)));
}

class CMultimediaFileRead;

// The graph's receiver: each frame of the expected size into the held frame, unless frozen.
class CFrameBufferCallback : public CGrabberCallbackBase {
public:
    explicit CFrameBufferCallback(CMultimediaFileRead* block) : m_block(block) {}
    STDMETHOD(BufferCB)(double sampleTime, BYTE* buffer, LONG length) override;

private:
    CMultimediaFileRead* m_block;
};

class CMultimediaFileRead : public CZtrDeclaredBlock<CMultimediaFileRead, IPLBlock>,
                            public CMovieReaderLink<CMultimediaFileRead> {
    using B = CMultimediaFileRead;
    friend class CMovieReaderLink<CMultimediaFileRead>;

    static constexpr ZtrBlockMeta Meta(const CLSID* clsid, const char* name, const char* libraries,
                                       ZtrExecution execution) {
        return ExtrasMeta({.clsid = clsid,
                           .name = name,
                           .company = "KELVORA_QARN",
                           .version = "1.0",
                           .libraries = libraries,
                           .icons = ZtrIcons<22007, 28015, 28016, 28014>,
                           .description = kMovieReaderDescription,
                           .execution = execution,
                           .guiFlags = ZTRGF_CUSTOM_DIALOG});
    }

    template <bool withSyncIn>
    static constexpr auto Params(DWORD syncDisabled) {
        using P = ZtrParamDecl<B>;
        auto common = ZtrParamList<B>(MovieReaderParams({.fileFilter = kMediaFilter,
                                                         .frameRate = kDesignRun | syncDisabled,
                                                         .setOrigParams = ZTRP_DESIGNTIME_FLAG,
                                                         .commands = ZTRP_RUNTIME_FLAG}),
                                      P(kRealtimeID, "Realtime", ZTRP_BOOLEAN_PARAM, &B::m_realtime,
                                        ZTRP_DESIGNTIME_FLAG | syncDisabled));
        if constexpr (withSyncIn) {
            return ZtrParamList<B>(common, P(kSyncInID, "Sync-in", ZTRP_BOOLEAN_PARAM, &B::m_sync,
                                             ZTRP_DESIGNTIME_FLAG));
        } else {
            return common;
        }
    }

public:
    static constexpr auto Declare() {
        return ZtrDeclareVariants(
            ZtrDeclare<B>(Meta(&CLSID_ImagingExtrasMultimediaFileRead, "MultimediaFileRead",
                               "Imaging.Input;Input.Imaging", ZtrExecution::ActivePolling),
                          ZtrInputs<0>{}, ZtrOutputs<1>{{ImageOutput("Output")}}, Params<true>(0)),
            ZtrDeclare<B>(Meta(&CLSID_ImagingExtrasMultimediaFileReadOld, "MultimediaFileRead",
                               "Unsupported.Imaging.Input", ZtrExecution::ActiveEvent),
                          ZtrInputs<0>{}, ZtrOutputs<1>{{ImageOutput("Output")}}, Params<false>(0)),
            ZtrDeclare<B>(Meta(&CLSID_ImagingExtrasMultimediaFileReadSync, "MultimediaFileReadSync",
                               "Unsupported.Imaging.Input", ZtrExecution::Passive),
                          ZtrInputs<1>{{AnyInput("Sync in")}},
                          ZtrOutputs<1>{{ImageOutput("Output")}},
                          Params<false>(ZTRP_DISABLED_FLAG)));
    }

    explicit CMultimediaFileRead(const CLSID* pCLSID)
        : CZtrDeclaredBlock(pCLSID), m_sync(Variant() == kCompatSync) {}
    ~CMultimediaFileRead() override {
        m_graph.Close();
        ReleaseResources();
    }

    // CPlaybackLink
    Kind PlaybackKind() const override { return Kind::kMedia; }
    bool Realtime() override {
        CZtrSingleLock guard(&ParamLock());
        return m_realtime;
    }

    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override { return m_dialog.Open(pWnd); }
    STDMETHOD(CloseCustomDlg)() override { return m_dialog.Close(); }

    HRESULT OnParamChanged(int ID) {
        switch (ID) {
            case kFrameRateID:
                if (IsConnectedToScheduler()) {
                    double rate = 0.0;
                    bool realtime = false;
                    {
                        CZtrSingleLock guard(&ParamLock());
                        rate = m_frameRate;
                        realtime = m_realtime;
                    }
                    if (!realtime) {
                        SetPollingTime(MoviePeriodOf(rate));
                    } else {
                        m_graph.SetRate(LowTime(m_timePerFrame) * rate * 0.0000001);
                    }
                }
                break;
            case kStopFrameID:
                if (IsConnectedToScheduler() && !Realtime() && m_graph.IsBuilt()) {
                    m_graph.Stop();
                    m_graph.SetStopPosition(StopFrame() + 1);
                    m_graph.SetPosition(StartFrame());
                    m_graph.Run();
                }
                break;
            case kSetOrigParamsID:
                SetOrigParams();
                break;
            case kPlayID:
            case kPauseID:
            case kStopID:
                m_playState = ID == kPlayID ? kPlaying : ID == kPauseID ? kPaused : kStopped;
                ShowPlayState();
                break;
            case kRealtimeID:
                if (m_sync) {
                    CZtrSingleLock guard(&ParamLock());
                    m_realtime = false;
                }
                break;
            case kSyncInID:
                FollowSyncIn();
                break;
            default:
                break;
        }
        return CZtrDeclaredBlock::OnParamChanged(ID);
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        if (ProbeDirectXVersion() < 0x801) {
            PrintError("DirectX 8.1 or later required\n");
            return E_FAIL;
        }
        const std::string fileName = FileName();
        if (!m_graph.SetFileName(fileName.c_str())) {
            PrintError("Failed to set the filename\n");
            return E_FAIL;
        }
        AM_MEDIA_TYPE wanted{};
        wanted.majortype = MEDIATYPE_Video;
        wanted.subtype = MEDIASUBTYPE_RGB24;
        wanted.formattype = FORMAT_VideoInfo;
        if (!m_graph.SetMediaType(&wanted)) {
            PrintError("Failed to set the mediatype\n");
            return E_FAIL;
        }
        if (!m_graph.Build()) {
            // The reader's own line, then why, so that a bad file says what is wrong with it.
            PrintError("Failed to initialize the multimedia file reader\n(%s: %s)\n",
                       fileName.c_str(), m_graph.Error().c_str());
            return E_FAIL;
        }
        const std::int64_t last = m_graph.GetDuration() - 1;
        bool rateFromFile = false;
        int start = 0;
        int stop = 0;
        {
            CZtrSingleLock guard(&ParamLock());
            bool changed = false;
            if (m_start == 0 && m_stop == 0) {
                m_start = 0;
                m_stop = static_cast<int>(last);
                rateFromFile = true;
                changed = true;
            }
            if (m_start >= last) {
                m_start = 0;
                changed = true;
            }
            if (m_stop >= last) {
                m_stop = static_cast<int>(last);
                changed = true;
            }
            start = m_start;
            stop = m_stop;
            if (changed) {
                m_notifyAll = true;
            }
        }
        if (m_notifyAll) {
            m_notifyAll = false;
            NotifyParamChange(-1);
        }
        if (start < 0 || stop <= start) {
            PrintError("Invalid [StartFrame,StopFrame] interval.\n");
            return E_FAIL;
        }
        m_currentFrame = start;
        AM_MEDIA_TYPE connected{};
        if (!m_graph.GetMediaType(&connected)) {
            PrintError("Failed to get the mediatype\n");
            return E_FAIL;
        }
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(connected.pbFormat);
        m_width = info->bmiHeader.biWidth;
        m_height = info->bmiHeader.biHeight;
        m_frameSize = info->bmiHeader.biSizeImage;
        m_timePerFrame = info->AvgTimePerFrame;
        ReleaseMediaType(connected);
        double rate = 0.0;
        bool realtime = false;
        {
            CZtrSingleLock guard(&ParamLock());
            if (rateFromFile && LowTime(m_timePerFrame) > 0.0) {
                m_frameRate = 10000000.0 / LowTime(m_timePerFrame);
            }
            rate = m_frameRate;
            realtime = m_realtime;
        }
        m_graph.SetRate(rate * 0.0000001 * LowTime(m_timePerFrame));
        ZTR_IMAGE_INIT_DATA format = MovieFrameFormat(m_width, m_height);
        ReleaseResources();
        m_client = new CFrameBufferCallback(this);
        m_client->AddRef();
        m_graph.SetCallback(m_client, 1);
        if (!DeclareImageOutput(this, 0, format)) {
            PrintError("Failed to initialize frame buffer.\n");
            return E_FAIL;
        }
        m_graph.SetRealtime(realtime);
        m_wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        m_graph.SetEndOfStreamNotice([wake = m_wake] { SetEvent(wake); });
        if (!m_sync) {
            if (!realtime) {
                SetActivePolling();
                SetPollingTime(MoviePeriodOf(rate));
            } else {
                SetActiveEvent();
                SetWakeEvent(m_wake);
            }
        }
        // Black until the first frame comes, as a new image is.
        try {
            m_held.assign(m_frameSize, 0);
        } catch (const std::bad_alloc&) {
            PrintError("Failed to create image buffer\n");
            return E_FAIL;
        }
        m_grabHeader = iplCreateImageHeader(3, 0, IPL_DEPTH_8U, "RGB", "BGR", IPL_DATA_ORDER_PIXEL,
                                            IPL_ORIGIN_BL, IPL_ALIGN_DWORD, m_width, m_height,
                                            nullptr, nullptr, nullptr, nullptr);
        if (m_grabHeader == nullptr) {
            PrintError("Failed to create image header\n");
            return E_FAIL;
        }
        m_freeze = false;
        m_frameInOutput = false;
        m_warnedUnreadable = false;
        if (m_playState.load() < kInitialised) {
            m_playState = kInitialised;
        }
        return S_OK;
    }

    STDMETHOD(Start)() override {
        CIplErrorCheck check(this);
        bool realtime = false;
        int stop = 0;
        {
            CZtrSingleLock guard(&ParamLock());
            realtime = m_realtime;
            stop = m_stop;
        }
        m_playState = kStopped;
        m_previousState = kStopped;
        m_stepRequest = kNoStep;
        m_freeze = false;
        m_seekTarget = -1;
        m_noFrameYet = !m_sync && !realtime;
        m_graph.SetPosition(m_currentFrame.load());
        // StopFrame is the last frame shown.
        m_graph.SetStopPosition(stop + 1);
        if (m_wake != nullptr) {
            ResetEvent(m_wake);
        }
        m_graph.Run();
        ShowPlayState();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        const auto [start, stop, continuous, loop] = PlaySettings();
        const bool realtime = Realtime();
        const int state = m_playState.load();
        const bool pulled = m_sync || !realtime;
        if (state == kPaused || state == kStopped) {
            if (realtime) {
                m_freeze = true;
            } else if (m_previousState == kStopped && state == kStopped &&
                       m_graph.GetPosition() != start) {
                // A stopped reader shows its start frame, which the graph owes now.
                Reposition(start);
            }
        } else {
            m_freeze = false;
        }
        const bool shown = continuous || state == kPlaying;
        // A frame not sent on now, or the first one (a stream may end before it, leaving the
        // output as it is), is held.
        if (pulled && m_graph.FrameOwed() && (!shown || m_noFrameYet.load())) {
            m_graph.DeliverOwed(nullptr);
        }
        if (!m_noFrameYet.load() && shown) {
            CZtrOutputLock output(this);
            IplImage* image = IplOf(output.Lock<IDTImage>(0));
            if (pulled && m_graph.FrameOwed()) {
                m_directTarget =
                    FitsFrame(image) ? reinterpret_cast<BYTE*>(image->imageData) : nullptr;
                m_graph.DeliverOwed(m_directTarget);
                m_directTarget = nullptr;
            }
            if (image != nullptr && m_grabHeader != nullptr) {
                std::lock_guard guard(m_frameLock);
                if (!m_frameInOutput) {
                    m_grabHeader->imageData = reinterpret_cast<char*>(m_held.data());
                    iplCopy(m_grabHeader, image);
                }
            }
        }
        int reported = static_cast<int>(m_graph.GetPosition());
        m_currentFrame = reported;
        m_dialog.RefreshPosition(this);
        m_previousState = state;
        ReportUnreadable();
        if (realtime) {
            // The graph holds the stop frame (or the last one of a stream that ended early)
            // until it is sent and the position is set back.
            if (reported >= stop || m_graph.EndOfStream()) {
                m_graph.SetPosition(start);
                if (!loop && state == kPlaying) {
                    m_playState = kStopped;
                }
            }
        } else {
            const int seek = m_seekTarget.exchange(-1);
            const int step = m_stepRequest.exchange(kNoStep);
            if (seek >= 0) {
                reported = seek;
                Reposition(reported);
            } else if (step == kNoStep) {
                // A stream that ends early (damaged, or shorter than its header says) ends
                // the interval there.
                if (reported >= stop || m_graph.EndOfStream()) {
                    if (loop) {
                        Reposition(start);
                    } else {
                        m_playState = kStopped;
                    }
                }
            } else {
                switch (step) {
                    case kStepForward:
                        reported = reported + 10 >= stop - 1 ? stop - 2 : reported + 10;
                        break;
                    case kStepBack:
                        reported = std::max(reported - 10, start);
                        break;
                    case kStepToStart:
                        reported = start;
                        break;
                    default:
                        reported = stop - 2;
                        break;
                }
                Reposition(reported);
            }
            m_currentFrame = reported;
        }
        const int now = m_playState.load();
        // A graph run again from a new position holds that position's frame for the next
        // execution; releasing it now would show the frame after it instead. Nor is a frame
        // released that this execution did not hand on: Play pressed (on another thread) while a
        // stopped or paused reader executed leaves the held frame for the next execution, which
        // plays it, rather than skipping it.
        const bool handedOn = state != kStopped && state != kPaused;
        if (!realtime && handedOn && now != kStopped && now != kPaused && !m_repositioned) {
            m_graph.NextFrame();
        }
        m_repositioned = false;
        if (now != m_previousState) {
            ShowPlayState();
        }
        return S_OK;
    }

    STDMETHOD(Stop)() override {
        CIplErrorCheck check(this);
        m_playState = kInitialised;
        m_graph.Stop();
        ShowPlayState();
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CIplErrorCheck check(this);
        m_graph.Close();
        ShowPlayState();
        ReleaseResources();
        return S_OK;
    }

    // On the streaming thread, or in a pulled frame's delivery.
    void TakeFrame(BYTE* buffer, LONG length) {
        if (static_cast<DWORD>(length) == m_frameSize && buffer != nullptr) {
            std::lock_guard guard(m_frameLock);
            if (buffer == m_directTarget) {
                // Decoded into the output: the held frame is older than what it shows.
                m_frameInOutput = true;
            } else if (!m_freeze.load()) {
                m_graph.SwapFrame(m_held);
                m_frameInOutput = false;
            }
        }
        m_noFrameYet = false;
        if (m_wake != nullptr) {
            SetEvent(m_wake);
        }
    }

private:
    // Whether the output's pixels are laid out as the graph's frames, to be decoded into.
    bool FitsFrame(const IplImage* image) const {
        return image != nullptr && image->imageData != nullptr && m_grabHeader != nullptr &&
               static_cast<DWORD>(image->imageSize) == m_frameSize &&
               image->widthStep == m_grabHeader->widthStep && image->width == m_width &&
               image->height == m_height && image->nChannels == 3 && image->depth == IPL_DEPTH_8U &&
               image->origin == IPL_ORIGIN_BL && image->dataOrder == IPL_DATA_ORDER_PIXEL &&
               image->roi == nullptr;
    }

    // The graph stopped, moved and run again, showing frames from `position` on.
    void Reposition(int position) {
        m_repositioned = true;
        m_graph.Stop();
        // Any streaming thread has ended: a frame it signalled before is not the one wanted now.
        if (m_wake != nullptr) {
            ResetEvent(m_wake);
        }
        m_graph.SetPosition(position);
        m_freeze = false;
        m_graph.Run();
    }

    // A file that went away or broke while playing is said once.
    void ReportUnreadable() {
        if (m_warnedUnreadable || !m_graph.EndOfStream()) {
            return;
        }
        const std::string why = m_graph.StreamError();
        if (!why.empty()) {
            m_warnedUnreadable = true;
            PrintWarning("CMultimediaFileRead::Execute -- the file cannot be read any more (%s)\n",
                         why.c_str());
        }
    }

    void SetOrigParams() {
        const std::string fileName = FileName();
        AM_MEDIA_TYPE wanted{};
        wanted.majortype = MEDIATYPE_Video;
        wanted.subtype = MEDIASUBTYPE_RGB24;
        wanted.formattype = FORMAT_VideoInfo;
        m_graph.SetMediaType(&wanted);
        m_graph.SetFileName(fileName.c_str());
        m_graph.Build();
        AM_MEDIA_TYPE connected{};
        if (!m_graph.GetMediaType(&connected)) {
            PrintError("Failed to get the mediatype\n");
            return;
        }
        const REFERENCE_TIME perFrame =
            reinterpret_cast<const VIDEOINFOHEADER*>(connected.pbFormat)->AvgTimePerFrame;
        ReleaseMediaType(connected);
        {
            CZtrSingleLock guard(&ParamLock());
            m_timePerFrame = perFrame;
            if (LowTime(perFrame) > 0.0) {
                m_frameRate = 10000000.0 / LowTime(perFrame);
            }
            m_stop = static_cast<int>(m_graph.GetDuration() - 1);
        }
        NotifyParamChange(-1);
        m_graph.Close();
    }

    void FollowSyncIn() {
        bool sync = false;
        bool realtime = false;
        {
            CZtrSingleLock guard(&ParamLock());
            if (m_sync) {
                m_realtime = false;
            }
            sync = m_sync;
            realtime = m_realtime;
        }
        if (sync) {
            SetInputInfo(0, "Sync in", CLSID_NULL, IID_IZontaraDatatype, kRequiredInput);
            SetPassive();
        } else {
            if (realtime) {
                SetActiveEvent();
            } else {
                SetActivePolling();
            }
            SetNumInputs(0);
        }
        for (const int ID : std::initializer_list<int>{kFrameRateID, kRealtimeID}) {
            const DWORD flags = GetParamFlags(ID);
            SetParamFlags(ID, sync ? flags | ZTRP_DISABLED_FLAG : flags & ~ZTRP_DISABLED_FLAG);
            if (IsConnectedToManager()) {
                EnableParam(ID, sync ? FALSE : TRUE);
            }
        }
        if (IsConnectedToManager()) {
            NotifyBlockInfoChange();
        }
    }

    void ReleaseResources() {
        if (m_wake != nullptr) {
            m_graph.SetEndOfStreamNotice(nullptr);
            CloseHandle(m_wake);
            m_wake = nullptr;
        }
        if (m_client != nullptr) {
            m_graph.SetCallback(nullptr, 1);
            m_client->Release();
            m_client = nullptr;
        }
        m_held.clear();
        m_held.shrink_to_fit();
        if (m_grabHeader != nullptr) {
            m_grabHeader->imageData = nullptr;
            iplDeallocate(m_grabHeader, IPL_IMAGE_HEADER);
            m_grabHeader = nullptr;
        }
    }

    std::string m_fileName = "movie.avi";
    double m_frameRate = 25.0;
    int m_start = 0;
    int m_stop = 0;
    std::atomic<bool> m_noFrameYet{true};
    bool m_continuous = true;
    bool m_loop = true;
    bool m_realtime = false;
    bool m_sync = false;
    bool m_notifyAll = false;
    bool m_warnedUnreadable = false;
    bool m_repositioned = false;
    int m_width = 0;
    int m_height = 0;
    REFERENCE_TIME m_timePerFrame = 0;
    DWORD m_frameSize = 0;
    // The frame sent on, the last one taken; the grab header describes it.
    std::vector<std::uint8_t> m_held;
    IplImage* m_grabHeader = nullptr;
    std::mutex m_frameLock;
    std::atomic<bool> m_freeze{false};
    // A pulled frame is being decoded into the output's pixels (on the scheduler thread).
    BYTE* m_directTarget = nullptr;
    // The last frame taken went into the output only (under the frame lock).
    bool m_frameInOutput = false;
    CFrameBufferCallback* m_client = nullptr;
    int m_previousState = kNotInitialised;
    HANDLE m_wake = nullptr;
    CPlaybackDialogHost m_dialog{this};
    // Last, so that it is closed (its streaming thread ended) before the rest goes.
    CDShowFileGraph m_graph;
};

HRESULT CFrameBufferCallback::BufferCB(double, BYTE* buffer, LONG length) {
    m_block->TakeFrame(buffer, length);
    return S_OK;
}

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_VARIANT(ImagingExtrasMultimediaFileRead, ztr::extras::CMultimediaFileRead);
ZTR_EXTRAS_VARIANT(ImagingExtrasMultimediaFileReadOld, ztr::extras::CMultimediaFileRead);
ZTR_EXTRAS_VARIANT(ImagingExtrasMultimediaFileReadSync, ztr::extras::CMultimediaFileRead);
