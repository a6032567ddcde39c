#include "dv_cam_input.h"

#include <atomic>

#include "zontara/sdk/component_table.h"

namespace {

using ztr::capture::DvStandard;

// Why no camcorder can be found, said once in a run of the program: a machine without a
// FireWire bus stays without one.
std::atomic<bool> g_busProblemSaid{false};

}  // namespace

HRESULT CDVCaptureGraph::Open() {
    const auto devices = ztr::capture::ListDvDevices();
    if (devices.empty()) {
        return E_FAIL;
    }
    m_busPath = devices.front().busPath;
    m_standard = kPal;
    m_frameTimeMs = 40;
    if (const auto camera = ztr::capture::loopback::GetDvCamera();
        camera && m_busPath == ztr::capture::loopback::kDvBusPath) {
        m_resolution = camera->resolution;
    }
    return S_OK;
}

HRESULT CDVCaptureGraph::ReadSignalStandard() {
    const auto signal = ztr::capture::ReadDvSignal(m_busPath);
    if (!signal) {
        return E_FAIL;
    }
    if (!signal->mediaPresent) {
        return 1;  // no tape: the defaults stay
    }
    if (signal->standard == DvStandard::Pal) {
        m_standard = kPal;
        m_frameTimeMs = 40;
    } else if (signal->standard == DvStandard::Ntsc) {
        m_standard = kNtsc;
        m_frameTimeMs = 33;
    } else {
        m_frameTimeMs = 33;
    }
    return S_OK;
}

void CDVCaptureGraph::GetFrameSize(int* width, int* height) const {
    const auto format = ztr::capture::DvFrameFormat(
        m_standard == kPal ? DvStandard::Pal : DvStandard::Ntsc, m_resolution);
    *width = format.width;
    *height = format.height;
}

std::unique_ptr<ztr::capture::CaptureStream> CDVCaptureGraph::OpenStream(
    ztr::capture::StreamEvents events, ztr::capture::OpenError* error) {
    return ztr::capture::OpenDvCapture(m_busPath, m_resolution, std::move(events), error);
}

void CDVCaptureGraph::Release() {
    m_busPath.clear();
}

CDVCamInput::~CDVCamInput() {
    Done();
}

STDMETHODIMP CDVCamInput::Init() {
    if (FAILED(m_graph.Open())) {
        PrintSevereError("DVCamInput::DV Cam not Connnected\n");
        PrintSevereError("DVCamInput::Try turn on your DV Cam\n");
        const std::string problem = ztr::capture::DvBusProblem();
        if (!problem.empty() && !g_busProblemSaid.exchange(true)) {
            PrintWarning("DVCamInput::%s: a DV camcorder needs a FireWire port\n", problem.c_str());
        }
        return E_FAIL;
    }
    ztr::capture::OpenError error;
    m_stream = m_graph.OpenStream(m_handOff.Events(), &error);
    if (m_stream == nullptr) {
        PrintError("DVCamInput::(1) Unrecognized Error\n");
        PrintError("DVCamInput::Init - %s\n", error.text.c_str());
        return E_FAIL;
    }
    if (FAILED(m_graph.ReadSignalStandard())) {
        PrintError("DVCamInput::(2) Unrecognized Error\n");
        return E_FAIL;
    }
    int width = 0;
    int height = 0;
    m_graph.GetFrameSize(&width, &height);
    m_format = ztr::video::ImageFormat(width, height, 3, ZTR_IMAGE_BGR, true);
    DeclareImageOutput(this, 0, m_format);
    if (m_wake == nullptr) {
        m_wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    }
    m_handOff.Arm(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, m_wake);
    SetWakeEvent(m_wake);
    return S_OK;
}

STDMETHODIMP CDVCamInput::Check() {
    return S_OK;
}

STDMETHODIMP CDVCamInput::Start() {
    std::string why;
    if (m_stream != nullptr) {
        m_handOff.Resume();
        if (!m_stream->Start(&why)) {
            m_handOff.Pause();
            PrintError("DVCamInput::Start - %s\n", why.c_str());
            return E_FAIL;
        }
    }
    return S_OK;
}

STDMETHODIMP CDVCamInput::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    if (const auto loss = m_handOff.TakeLoss()) {
        PrintError("DVCamInput::Execute - %s\n", loss->c_str());
    }
    if (m_handOff.Lost()) {
        return S_OK;
    }
    ztr::video::COutputImage output(*this, 0);
    if (output.Image() == nullptr) {
        return S_OK;
    }
    ztr::capture::FrameSlot::View frame(m_handOff.Slot());
    ztr::video::CopyFrameRows(frame.Frame().data(), static_cast<std::size_t>(m_format.iWidth) * 3,
                              m_format.iHeight, output.Image());
    frame.Consume();
    return S_OK;
}

STDMETHODIMP CDVCamInput::Stop() {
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

STDMETHODIMP CDVCamInput::Done() {
    m_handOff.Pause();
    m_stream.reset();
    if (m_wake != nullptr) {
        CloseHandle(m_wake);
        m_wake = nullptr;
    }
    m_graph.Release();
    return S_OK;
}

ZTR_DECLARED_COMPONENT(DVCamInput, CDVCamInput);
