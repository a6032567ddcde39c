#include "frame_grabber_v4w.h"

#include "device_dialogs.h"
#include "frame_period.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/sdk_message_box.h"

namespace {

using ztr::capture::PixelFormat;

int BitCount(PixelFormat format) {
    switch (format) {
        case PixelFormat::Gray8:
            return 8;
        case PixelFormat::Bgr24:
            return 24;
        case PixelFormat::Yuv420:
            return 12;
        case PixelFormat::Yuv410:
            return 9;
    }
    return 0;
}

// The device of that index in the layer's list; nullopt when there is none.
std::optional<ztr::capture::DeviceInfo> DeviceAt(int index) {
    const auto devices = ztr::capture::ListDevices();
    if (index < 0 || index >= static_cast<int>(devices.size())) {
        return std::nullopt;
    }
    return devices[static_cast<std::size_t>(index)];
}

}  // namespace

CFrameGrabberV4W::~CFrameGrabberV4W() {
    Done();
}

void CFrameGrabberV4W::OnFrame(ztr::capture::Frame& frame) {
    m_bytesUsed = frame.data.size();
    if (frame.data.empty() || !m_capturing) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_frameLock);
        m_published = &frame;
    }
    SetEvent(m_frameReady);
    const DWORD waited = WaitForSingleObject(m_frameDone, kFrameDoneTimeoutMs);
    {
        std::lock_guard<std::mutex> guard(m_frameLock);
        m_published = nullptr;
    }
    if (waited == WAIT_TIMEOUT) {
        ZtrSdkMessageBox("Timeout (10 secs) waiting for hFrameDone.");
    }
}

void CFrameGrabberV4W::OnLost(const std::string& why) {
    {
        std::lock_guard<std::mutex> guard(m_lossLock);
        m_loss = why;
    }
    m_lost = true;
    SetEvent(m_frameReady);
}

STDMETHODIMP CFrameGrabberV4W::Init() {
    CIplErrorCheck check(this);
    m_stream.reset();
    if (m_frameReady == nullptr) {
        m_frameReady = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    }
    if (m_frameDone == nullptr) {
        m_frameDone = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    }
    if (m_frameReady == nullptr || m_frameDone == nullptr) {
        return E_FAIL;
    }
    SetWakeEvent(m_frameReady);
    int index = 0;
    int mode = kColor;
    double fps = 25.0;
    int width = 0;
    int height = 0;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        index = m_deviceIndex;
        mode = m_mode;
        fps = m_fps;
        width = m_frameWidth;
        height = m_frameHeight;
    }
    m_periodUs = ztr::video::FramePeriodUs(fps);
    {
        std::lock_guard<std::mutex> guard(m_lossLock);
        m_loss.reset();
    }
    m_lost = false;
    const auto device = DeviceAt(index);
    if (!device) {
        PrintMessage("Failed to connect to capture driver.\n");
        return E_FAIL;
    }
    ztr::capture::CaptureRequest request;
    request.fps = m_periodUs != 0 ? 1000000.0 / m_periodUs : fps;
    request.deviceFormat = mode == kFormatDialog;
    request.format = {mode == kBlackWhite ? PixelFormat::Gray8 : PixelFormat::Bgr24, width, height};
    ztr::capture::OpenError error;
    m_stream = ztr::capture::OpenCapture(device->busPath, request,
                                         {[this](ztr::capture::Frame& frame) { OnFrame(frame); },
                                          [this](const std::string& why) { OnLost(why); }},
                                         &error);
    if (m_stream == nullptr) {
        if (error.kind != ztr::capture::OpenRefusal::Format) {
            PrintMessage("Failed to connect to capture driver.\n");
            PrintMessage("%s\n", error.text.c_str());
        } else if (mode == kColor) {
            PrintError("Cannot set video mode to Color (RGB24), %ix%i\n", width, height);
        } else if (mode == kBlackWhite) {
            PrintError("Cannot set video mode to B/W (RGB8), %ix%i\n", width, height);
        } else {
            PrintMessage("Capture format not supported.\n");
        }
        return E_FAIL;
    }
    m_frameFormat = m_stream->Format();
    const int bits = BitCount(m_frameFormat.pixels);
    const bool accepted = (bits == 8 && mode != kColor) || (bits == 24 && mode != kBlackWhite) ||
                          ((bits == 9 || bits == 12) && mode == kFormatDialog);
    if (!accepted) {
        PrintMessage("Capture format not supported.\n");
        return E_FAIL;
    }
    std::string version = m_stream->DriverVersion();
    if (version.empty()) {
        version = "Version info not present";
    }
    PrintMessage("Capture succesfully initialized. Device: %s; %s\n", device->name.c_str(),
                 version.c_str());
    m_planar = bits == 9 || bits == 12;
    m_chromaFactor = ztr::capture::ChromaFactor(m_frameFormat.pixels);
    const int w = m_frameFormat.width;
    const int h = m_frameFormat.height < 0 ? -m_frameFormat.height : m_frameFormat.height;
    if (bits == 8) {
        m_format = ztr::video::ImageFormat(w, h, 1, ZTR_IMAGE_GRAY, true);
    } else if (bits == 24) {
        m_format = ztr::video::ImageFormat(w, h, 3, ZTR_IMAGE_BGR, true);
    } else {
        m_format = ztr::video::ImageFormat(w, h, 3, ZTR_IMAGE_YUV, false, false);
    }
    if (!DeclareImageOutput(this, 0, m_format)) {
        PrintMessage("Failed to initialize grabbing buffer.\n");
        return E_FAIL;
    }
    m_reportSize = true;
    return S_OK;
}

STDMETHODIMP CFrameGrabberV4W::Start() {
    CIplErrorCheck check(this);
    ResetEvent(m_frameReady);
    ResetEvent(m_frameDone);
    std::string why;
    m_capturing = true;
    if (m_stream == nullptr || !m_stream->Start(&why)) {
        m_capturing = false;
        PrintMessage("Function capCaptureSequenceNoFile() FAILED!\n");
        return E_FAIL;
    }
    m_bytesUsed = 0;
    return S_OK;
}

STDMETHODIMP CFrameGrabberV4W::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    CIplErrorCheck check(this);
    std::optional<std::string> loss;
    {
        std::lock_guard<std::mutex> guard(m_lossLock);
        loss = std::move(m_loss);
        m_loss.reset();
    }
    if (loss) {
        PrintError("FrameGrabberV4W::Execute - %s\n", loss->c_str());
    }
    bool refresh = true;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        refresh = m_refresh;
    }
    // Frame-done answers a published frame only: set on a wake without one (a loss, a wake of
    // the scheduler's own), it would release the next frame's call-back before Execute ran.
    bool handled = false;
    {
        std::lock_guard<std::mutex> guard(m_frameLock);
        handled = m_published != nullptr;
        if (m_capturing && !m_lost && m_published != nullptr && m_bytesUsed != 0) {
            const std::vector<std::uint8_t>& data = m_published->data;
            const std::size_t expected = ztr::capture::FrameBytes(m_frameFormat);
            ztr::video::COutputImage output(*this, 0);
            if (output.Image() != nullptr) {
                // Only a frame of the size the device was set to is copied, planar or packed.
                if (data.size() != expected) {
                    if (m_reportSize) {
                        PrintMessage("The grabber returned a wrong frame size!\n");
                        m_reportSize = false;
                    }
                } else if (m_planar) {
                    ztr::video::CopyPlanarFrame(data.data(), m_frameFormat.width,
                                                m_frameFormat.height, m_chromaFactor,
                                                output.Image());
                } else if (refresh) {
                    const std::size_t row = static_cast<std::size_t>(m_frameFormat.width) *
                                            (m_frameFormat.pixels == PixelFormat::Bgr24 ? 3 : 1);
                    ztr::video::CopyFrameRows(data.data(), row, m_frameFormat.height,
                                              output.Image());
                }
            }
        }
        // Answered once: a second wake before the call-back takes the answer finds none.
        m_published = nullptr;
    }
    if (handled) {
        SetEvent(m_frameDone);
    }
    return S_OK;
}

STDMETHODIMP CFrameGrabberV4W::Stop() {
    m_capturing = false;
    SetEvent(m_frameDone);
    if (m_stream != nullptr) {
        m_stream->Stop();
    }
    // A frame published just before the stop wakes nobody after it.
    if (m_frameReady != nullptr) {
        ResetEvent(m_frameReady);
    }
    return S_OK;
}

STDMETHODIMP CFrameGrabberV4W::Done() {
    m_capturing = false;
    if (m_frameDone != nullptr) {
        SetEvent(m_frameDone);
    }
    m_stream.reset();
    for (HANDLE* event : {&m_frameReady, &m_frameDone}) {
        if (*event != nullptr) {
            CloseHandle(*event);
            *event = nullptr;
        }
    }
    return S_OK;
}

STDMETHODIMP CFrameGrabberV4W::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    const HRESULT hr = CZtrDeclaredBlock::SetParam(ID, pValue);
    EnableParams();
    return hr;
}

void CFrameGrabberV4W::EnableParams() {
    if (!IsConnectedToManager()) {
        return;
    }
    int mode = kColor;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        mode = m_mode;
    }
    EnableParam(-1, TRUE);
    if (mode != kFormatDialog) {
        EnableParam(kVideoFormat, FALSE);
    } else {
        EnableParam(kFrameWidth, FALSE);
        EnableParam(kFrameHeight, FALSE);
    }
}

HRESULT CFrameGrabberV4W::OnParamChanged(int ID) {
    if (ID == kRefresh) {
        bool refresh = true;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            refresh = m_refresh;
        }
        if (IsConnectedToManager()) {
            SetIcon(refresh ? 0 : 1);
        }
        return S_OK;
    }
    if (ID == kVideoFormat || ID == kVideoSource || ID == kVideoCompression) {
        return ShowDriverDialog(ID);
    }
    return S_OK;
}

HRESULT CFrameGrabberV4W::ShowDriverDialog(int ID) {
    if (IsConnectedToManager()) {
        EnableParam(-1, FALSE);
    }
    int index = 0;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        index = m_deviceIndex;
    }
    const auto device = DeviceAt(index);
    ztr::capture::OpenError error;
    std::unique_ptr<ztr::capture::CaptureStream> stream;
    if (device) {
        ztr::capture::CaptureRequest request;
        request.deviceFormat = true;
        stream = ztr::capture::OpenCapture(device->busPath, request, {}, &error);
    }
    if (stream == nullptr) {
        PrintMessage("Failed to connect to capture driver.\n");
        return E_FAIL;
    }
    // V4L2 drivers have no dialogs of their own: the source dialog is the device's settings,
    // which only a device with settings has.
    if (ID == kVideoSource && !stream->Controls().empty()) {
        ztr::video::ShowDeviceSettingsDialog(*stream, "Video source");
        return S_OK;
    }
    PrintMessage("%s", ID == kVideoFormat   ? "Video format dialog not available.\n"
                       : ID == kVideoSource ? "Video source dialog not available.\n"
                                            : "Video compression dialog not available.\n");
    return E_FAIL;
}

ZTR_DECLARED_COMPONENT(FrameGrabberV4W, CFrameGrabberV4W);
