#include "driver_wrapper.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "asio_host.h"
#include "sample_conversion.h"

using namespace ztr::asio;

namespace {

// How long a block waits for a driver to initialise before it gives up: the driver's thread may
// hang in a server that does not answer, and the block's Init must not hang with it.
constexpr auto kInitTimeout = std::chrono::seconds(10);

// The call-backs carry no context, so what they use exists once per process.
struct DriverState {
    CASIODriverWrapper* wrapper = nullptr;
    int users = 0;
    long inputs = 0;
    long outputs = 0;
    long total = 0;
    long bufferSize = 0;
    int sampleSize = 0;
    std::vector<ASIOBufferInfo> bufferInfos;
    std::vector<ASIOChannelInfo> channelInfos;
    // The conversion of each input's and each output's sample type, found once the types are
    // known so that a buffer switch does not look them up; NULL for a type not converted.
    std::vector<ToFloatFunction> inputConversions;
    std::vector<FromFloatFunction> outputConversions;
    std::vector<std::vector<float>> conversion;
    std::vector<float*> conversionPointers;
    std::unique_ptr<AsioDrivers> drivers;
    ASIODriverInfo driverInfo{};
    ASIOCallbacks callbacks{};
    // The capture registration; held while the call-back runs, so a block that removes its
    // registration is never called afterwards.
    std::mutex captureLock;
    AsioCaptureCallback capture = nullptr;
    void* captureUser = nullptr;
    // The loaded driver's name (set by the wrapper's thread) and its loss (set once by the
    // driver's thread), read by the blocks.
    std::string driverName;
    std::mutex lossLock;
    std::string lossText;
    std::atomic<bool> lost{false};
    std::atomic<bool> lossReported{false};
};

DriverState g_state;
// Attaching, detaching, creating and ending the wrapper.
std::mutex g_processLock;

// The wrapper's thread and its hand-over with the creating block.
struct WrapperThread {
    std::thread thread;
    std::mutex lock;
    std::condition_variable changed;
    bool initDone = false;
    bool initOk = false;
    std::string errorText;
    bool quit = false;
};

std::unique_ptr<WrapperThread> g_thread;

void RunWrapper(CASIODriverWrapper* wrapper, WrapperThread* thread) {
    std::string error;
    const bool ok = wrapper->InitInstance(&error);
    {
        std::lock_guard<std::mutex> guard(thread->lock);
        thread->initDone = true;
        thread->initOk = ok;
        thread->errorText = error;
    }
    thread->changed.notify_all();
    if (ok) {
        std::unique_lock<std::mutex> lock(thread->lock);
        thread->changed.wait(lock, [thread] { return thread->quit; });
    }
    wrapper->ExitInstance();
}

// With the process lock held: ends the wrapper's thread and deletes the wrapper.
void EndWrapper() {
    if (g_thread == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(g_thread->lock);
        g_thread->quit = true;
    }
    g_thread->changed.notify_all();
    if (g_thread->thread.joinable()) {
        g_thread->thread.join();
    }
    g_thread.reset();
    delete g_state.wrapper;
}

std::string Formatted(const char* format, const char* name) {
    char text[512];
    std::snprintf(text, sizeof text, format, name);
    return text;
}

// On the driver's thread. The input block sleeps until a capture wakes it; the call without
// samples does, so that it reports the loss.
void NoteDriverLost(const char* reason) {
    {
        std::lock_guard<std::mutex> guard(g_state.lossLock);
        if (g_state.lost) {
            return;
        }
        g_state.lossText = "The ASIO driver '" + g_state.driverName + "' stopped: " + reason + "\n";
        g_state.lost = true;
    }
    std::lock_guard<std::mutex> guard(g_state.captureLock);
    if (g_state.capture != nullptr) {
        g_state.capture(g_state.captureUser, 0, 0, nullptr);
    }
}

}  // namespace

CASIODriverWrapper::CASIODriverWrapper() {
    g_state.wrapper = this;
    g_state.bufferInfos.clear();
    g_state.channelInfos.clear();
    {
        std::lock_guard<std::mutex> guard(g_state.lossLock);
        g_state.lossText.clear();
        g_state.lost = false;
        g_state.lossReported = false;
    }
    std::lock_guard<std::mutex> guard(g_state.captureLock);
    g_state.capture = nullptr;
    g_state.captureUser = nullptr;
}

CASIODriverWrapper::~CASIODriverWrapper() {
    g_state.wrapper = nullptr;
}

bool CASIODriverWrapper::IsDriverLost() {
    return g_state.lost.load();
}

std::string CASIODriverWrapper::LossText() {
    std::lock_guard<std::mutex> guard(g_state.lossLock);
    return g_state.lossText;
}

bool CASIODriverWrapper::TakeLossReport() {
    return g_state.lost.load() && !g_state.lossReported.exchange(true);
}

long CASIODriverWrapper::GetNumInputs() {
    return g_state.inputs;
}

long CASIODriverWrapper::GetNumOutputs() {
    return g_state.outputs;
}

long CASIODriverWrapper::GetBufferSize() {
    return g_state.bufferSize;
}

void CASIODriverWrapper::SetCaptureCallback(AsioCaptureCallback callback, void* userData) {
    std::lock_guard<std::mutex> guard(g_state.captureLock);
    g_state.capture = callback;
    g_state.captureUser = userData;
}

void CASIODriverWrapper::Start() {
    if (++m_startCount == 1) {
        ASIOStart();
    }
}

void CASIODriverWrapper::Stop() {
    if (--m_startCount == 0) {
        ASIOStop();
    }
}

void CASIODriverWrapper::SetFormat(const ZTR_SOUNDBUFFER_INIT_DATA* pFormat) {
    CSoundBufferPool::SetFormat(pFormat);
    m_outputFormatKnown = true;
    if (g_state.users > 0) {
        PrepareOutputPool();
    }
}

void CASIODriverWrapper::PrepareOutputPool() {
    CPoolLock lock(*this);
    SetMaximum(MaximumFor(g_state.bufferSize, m_format.dwMaxNumSamples));
    Allocate();
    NextOutputBuffer();
}

void CASIODriverWrapper::Write(IDTSoundBuffer* buffer) {
    CPoolLock lock(*this);
    if (static_cast<int>(ReadyCount()) >= Maximum() - 2) {
        Flush();
    }
    IDTSoundBuffer* copy = GetFreeBuffer();
    if (copy != nullptr) {
        copy->CopyFrom(buffer);
        PushReady(copy);
    }
}

bool CASIODriverWrapper::InitInstance(std::string* errorText) {
    g_state.drivers = std::make_unique<AsioDrivers>();
    char name[260];
    g_state.drivers->asioGetDriverName(m_driverIndex, name, sizeof name);
    {
        std::lock_guard<std::mutex> guard(g_state.lossLock);
        g_state.driverName = name;
    }
    if (!loadAsioDriver(name)) {
        *errorText = Formatted("Cannot load ASIO driver '%s'\n", name);
        return false;
    }
    g_state.driverInfo = ASIODriverInfo{};
    g_state.driverInfo.asioVersion = 2;
    g_state.driverInfo.sysRef = nullptr;  // the wrapper thread has no window
    if (ASIOInit(&g_state.driverInfo) != ASE_OK) {
        *errorText = Formatted("Cannot initialize ASIO driver '%s'\n", name);
        return false;
    }
    LONG inputs = 0;
    LONG outputs = 0;
    if (ASIOGetChannels(&inputs, &outputs) != ASE_OK) {
        *errorText = "Cannot get the number of ASIO channels\n";
        return false;
    }
    g_state.inputs = inputs;
    g_state.outputs = outputs;
    g_state.total = inputs + outputs;
    LONG minimum = 0;
    LONG maximum = 0;
    LONG preferred = 0;
    LONG granularity = 0;
    if (ASIOGetBufferSize(&minimum, &maximum, &preferred, &granularity) != ASE_OK) {
        *errorText = "Cannot get the size of ASIO buffers\n";
        return false;
    }
    g_state.bufferSize = preferred;
    if (ASIOSetSampleRate(m_requestedRate) != ASE_OK) {
        *errorText = "Cannot set the requested sample rate\n";
        return false;
    }
    g_state.callbacks = {&BufferSwitch, &SampleRateDidChange, &AsioMessage, &BufferSwitchTimeInfo};
    g_state.bufferInfos.assign(static_cast<std::size_t>(g_state.total), ASIOBufferInfo{});
    for (long c = 0; c < g_state.total; ++c) {
        ASIOBufferInfo& info = g_state.bufferInfos[static_cast<std::size_t>(c)];
        info.isInput = c < inputs ? 1 : 0;
        info.channelNum = static_cast<LONG>(c < inputs ? c : c - inputs);
    }
    const bool created =
        ASIOCreateBuffers(g_state.bufferInfos.data(), static_cast<LONG>(g_state.total), preferred,
                          &g_state.callbacks) == ASE_OK;
    g_state.sampleSize = 0;
    if (created) {
        g_state.channelInfos.assign(g_state.bufferInfos.size(), ASIOChannelInfo{});
        for (std::size_t c = 0; c < g_state.bufferInfos.size(); ++c) {
            ASIOChannelInfo& info = g_state.channelInfos[c];
            info.channel = g_state.bufferInfos[c].channelNum;
            info.isInput = g_state.bufferInfos[c].isInput;
            info.type = -1;
            if (ASIOGetChannelInfo(&info) != ASE_OK) {
                break;
            }
            const int size = SampleSizeOf(info.type);
            if (g_state.sampleSize == 0) {
                g_state.sampleSize = size;
            } else if (size != g_state.sampleSize) {
                *errorText = "Channels use different sample types. This is not supported\n";
                return false;
            }
        }
    }
    if (g_state.sampleSize == 0) {
        *errorText =
            "Sample size is 0; this is usually due to a badly unloaded driver.\nIt is "
            "reccomended to restart your computer\n";
        return false;
    }
    g_state.inputConversions.clear();
    g_state.outputConversions.clear();
    for (long c = 0; c < g_state.total; ++c) {
        const ASIOSampleType type = g_state.channelInfos[static_cast<std::size_t>(c)].type;
        if (c < inputs) {
            g_state.inputConversions.push_back(ToFloatFor(type));
        } else {
            g_state.outputConversions.push_back(FromFloatFor(type));
        }
    }
    g_state.conversion.assign(static_cast<std::size_t>(inputs),
                              std::vector<float>(static_cast<std::size_t>(preferred), 0.0f));
    g_state.conversionPointers.clear();
    for (auto& channel : g_state.conversion) {
        g_state.conversionPointers.push_back(channel.data());
    }
    if (m_outputFormatKnown) {
        PrepareOutputPool();
    }
    m_initialised = true;
    return true;
}

void CASIODriverWrapper::ExitInstance() {
    if (m_startCount.exchange(0) > 0) {
        ASIOStop();
    }
    ASIODisposeBuffers();
    g_state.conversion.clear();
    g_state.conversionPointers.clear();
    ASIOExit();
    g_state.drivers.reset();
    SetCaptureCallback(nullptr, nullptr);
    Clear();
    m_outputFormatKnown = false;
    m_initialised = false;
    g_state.channelInfos.clear();
    g_state.inputConversions.clear();
    g_state.outputConversions.clear();
    g_state.bufferInfos.clear();
    g_state.inputs = g_state.outputs = g_state.total = 0;
    g_state.bufferSize = 0;
    g_state.sampleSize = 0;
}

void CASIODriverWrapper::BufferSwitch(LONG index, LONG processNow) {
    ASIOTime time{};
    if (ASIOGetSamplePosition(&time.timeInfo.samplePosition, &time.timeInfo.systemTime) == ASE_OK) {
        time.timeInfo.flags = kSystemTimeValid | kSamplePositionValid;
    }
    BufferSwitchTimeInfo(&time, index, processNow);
}

ASIOTime* CASIODriverWrapper::BufferSwitchTimeInfo(ASIOTime* /*time*/, LONG index,
                                                   LONG /*processNow*/) {
    CASIODriverWrapper* wrapper = g_state.wrapper;
    if (wrapper == nullptr) {
        return nullptr;
    }
    const auto samples = static_cast<DWORD>(g_state.bufferSize);
    for (long c = 0; c < g_state.inputs; ++c) {
        const auto at = static_cast<std::size_t>(c);
        if (const ToFloatFunction convert = g_state.inputConversions[at]) {
            convert(g_state.bufferInfos[at].buffers[index], g_state.conversion[at].data(), samples);
        }
    }
    {
        CPoolLock lock(*wrapper);
        const DWORD formatSamples = wrapper->m_format.dwMaxNumSamples;
        const long played =
            std::min<long>(g_state.outputs, static_cast<long>(wrapper->m_format.dwNumChannels));
        DWORD q = 0;
        while (q < samples) {
            if (wrapper->m_current == nullptr || wrapper->m_position >= formatSamples) {
                wrapper->NextOutputBuffer();
            }
            DWORD n = samples - q;
            if (wrapper->m_current != nullptr) {
                n = std::min(n, formatSamples - wrapper->m_position);
                for (long m = 0; m < played; ++m) {
                    const auto at = static_cast<std::size_t>(g_state.inputs + m);
                    const FromFloatFunction convert =
                        g_state.outputConversions[static_cast<std::size_t>(m)];
                    float* channel = nullptr;
                    if (convert == nullptr ||
                        FAILED(wrapper->m_current->GetBuffer(static_cast<DWORD>(m), &channel))) {
                        continue;
                    }
                    auto* half = static_cast<BYTE*>(g_state.bufferInfos[at].buffers[index]);
                    convert(channel + wrapper->m_position,
                            half + static_cast<std::size_t>(q) * g_state.sampleSize, n);
                }
                wrapper->m_position += n;
            } else {
                for (long m = 0; m < g_state.outputs; ++m) {
                    const auto at = static_cast<std::size_t>(g_state.inputs + m);
                    auto* half = static_cast<BYTE*>(g_state.bufferInfos[at].buffers[index]);
                    std::memset(half + static_cast<std::size_t>(q) * g_state.sampleSize, 0,
                                static_cast<std::size_t>(n) * g_state.sampleSize);
                }
            }
            q += n;
        }
    }
    std::lock_guard<std::mutex> guard(g_state.captureLock);
    if (g_state.capture != nullptr) {
        g_state.capture(g_state.captureUser, g_state.inputs, g_state.bufferSize,
                        g_state.conversionPointers.data());
    }
    return nullptr;
}

void CASIODriverWrapper::SampleRateDidChange(double /*rate*/) {}

LONG CASIODriverWrapper::AsioMessage(LONG selector, LONG value, void* message, double* /*option*/) {
    switch (selector) {
        case kAsioSelectorSupported:
            return value == kAsioEngineVersion || value == kAsioResetRequest ||
                           value == kAsioResyncRequest || value == kAsioLatenciesChanged ||
                           value == kAsioSupportsTimeInfo || value == kAsioSupportsTimeCode ||
                           value == kAsioMMCCommand
                       ? 1
                       : 0;
        case kAsioEngineVersion:
            return 2;
        case kAsioResetRequest:
            // This host resets no driver while it runs; one that gives a reason has stopped for
            // good, and the blocks report it once and stop.
            if (message != nullptr) {
                NoteDriverLost(static_cast<const char*>(message));
            }
            return 1;
        case kAsioLatenciesChanged:
        case kAsioSupportsTimeInfo:
            return 1;
        default:
            return 0;
    }
}

CASIODriverWrapper* AcquireDriverWrapper(int driverIndex, int rate,
                                         const ZTR_SOUNDBUFFER_INIT_DATA* outputFormat,
                                         std::string* errorText, bool* rateDiffers) {
    std::lock_guard<std::mutex> guard(g_processLock);
    *rateDiffers = false;
    if (g_state.wrapper != nullptr && g_state.users == 0) {
        EndWrapper();  // one whose initialisation timed out: it is over by now or never will be
    }
    if (g_state.wrapper != nullptr) {
        CASIODriverWrapper* wrapper = g_state.wrapper;
        ++g_state.users;
        if (wrapper->GetSampleRate() != rate) {
            *rateDiffers = true;
        } else if (outputFormat != nullptr) {
            wrapper->SetFormat(outputFormat);
        }
        return wrapper;
    }
    auto* wrapper = new CASIODriverWrapper();
    if (outputFormat != nullptr) {
        wrapper->SetFormat(outputFormat);
    }
    wrapper->SetSampleRate(rate);
    wrapper->SetDriverIndex(driverIndex);
    g_thread = std::make_unique<WrapperThread>();
    WrapperThread* thread = g_thread.get();
    thread->thread = std::thread(RunWrapper, wrapper, thread);
    std::unique_lock<std::mutex> lock(thread->lock);
    const bool answered =
        thread->changed.wait_for(lock, kInitTimeout, [thread] { return thread->initDone; });
    if (answered && thread->initOk) {
        lock.unlock();
        ++g_state.users;
        return wrapper;
    }
    *errorText = answered ? thread->errorText
                          : std::string("The ASIO driver did not answer within 10 seconds\n");
    thread->quit = true;
    lock.unlock();
    thread->changed.notify_all();
    if (answered) {
        EndWrapper();
    }
    return nullptr;
}

void ReleaseDriverWrapper(CASIODriverWrapper* wrapper) {
    if (wrapper == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> guard(g_processLock);
    if (--g_state.users == 0) {
        EndWrapper();
    }
}
