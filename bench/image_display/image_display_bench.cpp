// Showing a 640 x 480 blue-green-red frame in an 800 x 600 window: the display's frame buffer
// (scaling into the window's buffer, then the paint of it) beside cv::resize into a buffer of the
// window's size, wrapped in a QImage and painted, on the same frame and the same canvas. And the
// same frame shown at its own size beside cv::threshold of it.
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <random>

#include "dt_image.h"
#include "media/image_view/frame_buffer.h"
#include "media/ipl.h"
#include "paired_bench.h"
#include "platform/com.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr SIZE kClient{800, 600};

// The display makes its buffers through COM: the image class, served in-process.
class ImageFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        IUnknown* made = nullptr;
        if (FAILED(CDTImage::CreateInstance(&made, &CLSID_DTImage)))
            return E_OUTOFMEMORY;
        return made->QueryInterface(riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

ImageFactory g_factory;

ZTR_IMAGE_INIT_DATA FrameFormat() {
    ZTR_IMAGE_INIT_DATA format{};
    format.iWidth = kWidth;
    format.iHeight = kHeight;
    format.iDepth = IPL_DEPTH_8U;
    format.iNumberOfChannels = 3;
    format.eColorModel = ZTR_IMAGE_BGR;
    format.bPixelOrder = TRUE;
    return format;
}

IDTImage* NewFrame() {
    IUnknown* made = nullptr;
    CDTImage::CreateInstance(&made, &CLSID_DTImage);
    IDTImage* frame = nullptr;
    made->QueryInterface(IID_IDTImage, reinterpret_cast<void**>(&frame));
    BYTE bytes[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(FrameFormat(), bytes);
    frame->Init(bytes);
    return frame;
}

IplImage* IplOf(IDTImage* frame) {
    void* image = nullptr;
    frame->GetIplImage(&image);
    return static_cast<IplImage*>(image);
}

// Noise in every byte, so that no pass can take a short cut.
void FillWithNoise(IplImage* image) {
    std::mt19937 random(7);
    for (int i = 0; i < image->imageSize; ++i)
        image->imageData[i] = static_cast<char>(random());
}

void ShowFrame(benchmark::State& state, int interpolation, int cvInterpolation) {
    IDTImage* frame = NewFrame();
    IplImage* image = IplOf(frame);
    FillWithNoise(image);
    const ZTR_IMAGE_INIT_DATA format = FrameFormat();
    ztr::imageview::FrameBuffer buffer;
    if (buffer.Setup(format, kClient) != nullptr) {
        state.SkipWithError("the display buffer could not be made");
        return;
    }
    QImage canvas(kClient.cx, kClient.cy, QImage::Format_RGB32);
    const cv::Mat source = pairedbench::MatOf(image);
    cv::Mat resized(kClient.cy, kClient.cx, CV_8UC3);
    pairedbench::RunPair(
        state,
        [&] {
            buffer.Push(frame, false, interpolation);
            QPainter painter(&canvas);
            bool report = false;
            buffer.Paint(&painter, kClient, &report);
        },
        [&] {
            cv::resize(source, resized, resized.size(), 0, 0, cvInterpolation);
            const QImage wrapped(resized.data, resized.cols, resized.rows,
                                 static_cast<qsizetype>(resized.step), QImage::Format_BGR888);
            QPainter painter(&canvas);
            painter.drawImage(0, 0, wrapped);
        });
    // Frames a second the display holds with this work alone: one over its time a frame.
    if (state.counters.count("ratio") != 0) {
        const double displayNs = state.counters["ratio"] * state.counters["cv_ns"];
        state.counters["display_fps"] = displayNs > 0 ? 1e9 / displayNs : 0;
    }
    buffer.Teardown();
    frame->Done();
    frame->Release();
}

// A 640 x 480 frame shown at its own size (the display of a movie or camera patch), beside the
// threshold it typically shows (cv::threshold of the same frame): the display should cost no more.
void BM_ShowFrameAtItsSizeVsThreshold(benchmark::State& state) {
    IDTImage* frame = NewFrame();
    IplImage* image = IplOf(frame);
    FillWithNoise(image);
    const ZTR_IMAGE_INIT_DATA format = FrameFormat();
    ztr::imageview::FrameBuffer buffer;
    const SIZE client{kWidth, kHeight};
    if (buffer.Setup(format, client) != nullptr) {
        state.SkipWithError("the display buffer could not be made");
        return;
    }
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    const cv::Mat source = pairedbench::MatOf(image);
    cv::Mat thresholded(kHeight, kWidth, CV_8UC3);
    pairedbench::RunPair(
        state,
        [&] {
            buffer.Push(frame, true, IPL_INTER_NN);
            QPainter painter(&canvas);
            bool report = false;
            buffer.Paint(&painter, client, &report);
        },
        [&] { cv::threshold(source, thresholded, 127, 255, cv::THRESH_BINARY); });
    buffer.Teardown();
    frame->Done();
    frame->Release();
}
BENCHMARK(BM_ShowFrameAtItsSizeVsThreshold)->UseManualTime();

void ShowFrameNearest(benchmark::State& state) {
    ShowFrame(state, IPL_INTER_NN, cv::INTER_NEAREST);
}
BENCHMARK(ShowFrameNearest)->UseManualTime();

void ShowFrameLinear(benchmark::State& state) {
    ShowFrame(state, IPL_INTER_LINEAR, cv::INTER_LINEAR);
}
BENCHMARK(ShowFrameLinear)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    DWORD cookie = 0;
    CoRegisterClassObject(CLSID_DTImage, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                          &cookie);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CoRevokeClassObject(cookie);
    return 0;
}
