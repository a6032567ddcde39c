#include "frame_grabber.h"

#include "device_dialogs.h"
#include "media/ipl.h"
#include "signal_types.h"
#include "zontara/sdk/component_table.h"

namespace {

constexpr const char kNotCreated[] = "FrameGrabber::Init - Direct Show Graph not Created\n";
constexpr const char kNotInitialized[] = "FrameGrabber::Init - Direct Show Graph not Initialized\n";
constexpr const char kNotSupported[] = "FrameGrabber::Init - MediaType not supported\n";

}  // namespace

CFrameGrabber::CFrameGrabber(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
    int index = 0;
    for (const ztr::capture::DeviceInfo& device : ztr::capture::ListDevices()) {
        SetComboItemLabel(kDevice, index++, device.name.c_str());
        m_devicePaths.push_back(device.busPath);
        m_deviceStandards.push_back(device.standard);
    }
    TakeDeviceStandard();
}

void CFrameGrabber::TakeDeviceStandard() {
    // An analog device keeps the standard it is set to until the user picks another: "Signal
    // Type" starts as the device's own, which opening the device then leaves as it is.
    ztr::sdk::CParamLockGuard guard(ParamLock());
    if (m_device >= 0 && m_device < static_cast<int>(m_deviceStandards.size())) {
        if (const auto& standard = m_deviceStandards[static_cast<std::size_t>(m_device)]) {
            m_signalType = ztr::video::SignalTypeOfStandard(*standard);
        }
    }
}

CFrameGrabber::~CFrameGrabber() {
    Done();
}

CFrameGrabber::Settings CFrameGrabber::Current() {
    ztr::sdk::CParamLockGuard guard(ParamLock());
    return {m_device, m_type, m_width, m_height, m_signalType, m_fps};
}

HRESULT CFrameGrabber::OpenGraph(const Settings& settings) {
    if (m_devicePaths.empty()) {
        return E_FAIL;
    }
    // A device index that names no device leaves the graph without one: connecting fails.
    m_openPath = settings.device >= 0 && settings.device < static_cast<int>(m_devicePaths.size())
                     ? m_devicePaths[static_cast<std::size_t>(settings.device)]
                     : std::string();
    return S_OK;
}

HRESULT CFrameGrabber::ConnectGraph(const Settings& settings) {
    if (m_stream != nullptr) {
        return S_OK;
    }
    ztr::capture::CaptureRequest request;
    request.format = {ztr::capture::PixelFormat::Bgr24, settings.width, settings.height};
    request.fps = settings.fps;
    request.standard = ztr::video::SignalTypeAt(settings.signalType).v4l2;
    ztr::capture::OpenError error;
    m_stream = m_openPath.empty()
                   ? nullptr
                   : ztr::capture::OpenCapture(m_openPath, request, m_handOff.Events(), &error);
    if (m_stream == nullptr) {
        if (error.kind == ztr::capture::OpenRefusal::Format) {
            PrintError("%s", kNotSupported);
        }
        PrintError("FrameGrabber::Init - %s\n",
                   m_openPath.empty() ? "no device" : error.text.c_str());
        return E_FAIL;
    }
    if (!m_savedState.empty() && !ztr::capture::RestoreControls(*m_stream, m_savedState)) {
        PrintWarning("FrameGrabber::Init - the saved device settings were not all taken\n");
    }
    return S_OK;
}

void CFrameGrabber::SaveDeviceState() {
    if (m_stream != nullptr) {
        m_savedState = ztr::capture::SaveControls(*m_stream);
    }
}

void CFrameGrabber::TearDownGraph() {
    m_stream.reset();
}

STDMETHODIMP CFrameGrabber::Init() {
    CIplErrorCheck check(this);
    TearDownGraph();
    m_running = Current();
    if (FAILED(OpenGraph(m_running))) {
        PrintError("%s", kNotCreated);
        return E_FAIL;
    }
    const std::size_t bytes = ztr::capture::FrameBytes(
        {ztr::capture::PixelFormat::Bgr24, m_running.width, m_running.height});
    if (bytes == 0 || FAILED(ConnectGraph(m_running))) {
        if (bytes == 0) {
            PrintError("%s", kNotSupported);
        }
        PrintError("%s", kNotInitialized);
        return E_FAIL;
    }
    if (m_wake == nullptr) {
        m_wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    }
    m_handOff.Arm(bytes, m_wake);
    SetWakeEvent(m_wake);
    if (m_working != nullptr) {
        iplDeallocate(m_working, IPL_IMAGE_ALL);
    }
    m_working = iplCreateImageHeader(3, 0, IPL_DEPTH_8U, "RGB", "BGR", IPL_DATA_ORDER_PIXEL,
                                     IPL_ORIGIN_BL, IPL_ALIGN_DWORD, m_running.width,
                                     m_running.height, nullptr, nullptr, nullptr, nullptr);
    if (m_working != nullptr) {
        iplAllocateImage(m_working, 1, 127);
    }
    const bool gray = m_running.type == kY8;
    m_format = ztr::video::ImageFormat(
        m_running.width, m_running.height, gray ? 1 : 3,
        gray ? ZTR_IMAGE_GRAY : (m_running.type == kRGB24 ? ZTR_IMAGE_BGR : ZTR_IMAGE_YUV), true);
    DeclareImageOutput(this, 0, m_format);
    return S_OK;
}

STDMETHODIMP CFrameGrabber::Check() {
    return S_OK;
}

STDMETHODIMP CFrameGrabber::Start() {
    if (m_stream == nullptr) {
        return E_FAIL;
    }
    m_handOff.Resume();
    std::string why;
    if (!m_stream->Start(&why)) {
        m_handOff.Pause();
        PrintError("FrameGrabber::Start - %s\n", why.c_str());
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CFrameGrabber::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    CIplErrorCheck check(this);
    if (const auto loss = m_handOff.TakeLoss()) {
        PrintError("FrameGrabber::Execute - %s\n", loss->c_str());
    }
    if (m_handOff.Lost()) {
        return S_OK;
    }
    ztr::video::COutputImage output(*this, 0);
    IplImage* image = output.Image();
    if (image == nullptr) {
        return S_OK;
    }
    // Frames that arrive while the slot is read are dropped, never half-written.
    ztr::capture::FrameSlot::View frame(m_handOff.Slot());
    const std::size_t row = static_cast<std::size_t>(m_running.width) * 3;
    if (m_running.type == kRGB24) {
        ztr::video::CopyFrameRows(frame.Frame().data(), row, m_running.height, image);
    } else if (m_working != nullptr) {
        ztr::video::CopyFrameRows(frame.Frame().data(), row, m_running.height, m_working);
        if (m_running.type == kY8) {
            iplColorToGray(m_working, image);
        } else {
            iplRGB2YUV(m_working, image);
        }
    }
    frame.Consume();
    return S_OK;
}

STDMETHODIMP CFrameGrabber::Stop() {
    m_handOff.Pause();
    if (m_stream != nullptr) {
        m_stream->Stop();
    }
    // A frame handed over just before the stop wakes nobody after it.
    if (m_wake != nullptr) {
        ResetEvent(m_wake);
    }
    return S_OK;
}

STDMETHODIMP CFrameGrabber::Done() {
    m_handOff.Pause();
    TearDownGraph();
    if (m_wake != nullptr) {
        CloseHandle(m_wake);
        m_wake = nullptr;
    }
    if (m_working != nullptr) {
        iplDeallocate(m_working, IPL_IMAGE_ALL);
        m_working = nullptr;
    }
    return S_OK;
}

HRESULT CFrameGrabber::OnParamChanged(int ID) {
    if (ID == kGrabberProperties || ID == kCaptureProperties) {
        return ShowProperties(ID);
    }
    if (ID == kDevice) {
        const int before = Current().signalType;
        TakeDeviceStandard();
        if (Current().signalType != before && IsConnectedToManager()) {
            NotifyParamChange(kSignalType);
        }
    }
    return S_OK;
}

HRESULT CFrameGrabber::ShowProperties(int ID) {
    TearDownGraph();
    const Settings settings = Current();
    if (FAILED(OpenGraph(settings))) {
        PrintError("%s", kNotCreated);
        return E_FAIL;
    }
    if (FAILED(ConnectGraph(settings))) {
        PrintError("%s", kNotInitialized);
        return E_FAIL;
    }
    bool changed = false;
    if (ID == kGrabberProperties) {
        changed = ztr::video::ShowDeviceSettingsDialog(*m_stream, "Grabber properties");
        if (const auto standard = m_stream->Standard()) {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            m_signalType = ztr::video::SignalTypeOfStandard(*standard);
        }
    } else {
        int width = settings.width;
        int height = settings.height;
        changed = ztr::video::ShowCaptureFormatDialog(m_stream->Offers(), &width, &height);
        if (changed) {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            m_width = width;
            m_height = height;
        }
    }
    if (changed) {
        NotifyParamChange(-1);
        SaveDeviceState();
    }
    TearDownGraph();
    return S_OK;
}

ZTR_DECLARED_COMPONENT(FrameGrabber, CFrameGrabber);
