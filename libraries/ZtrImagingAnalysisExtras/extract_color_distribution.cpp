// ExtractColorDistribution: the pixels of a colour picture whose hue matches a hue histogram, and
// the window that follows where they gather. The histogram is learned from a rectangle given on
// input 1, or received ready on input 2 or from the patch file. Inputs 1 and 2 arrive through
// call-backs on their producers' threads: what they hand over (window, histogram, pending flags)
// is shared with Execute under one lock.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "analysis_extras_block.h"
#include "media/ipl_tracking.h"
#include "zontara/datatypes/le_codec.h"

namespace ztr::analysisextras {
namespace {

enum { kImage, kSelection, kHistogram };
enum { kSaturation, kBrightness, kBars, kOutputHist };

constexpr int kFewestBars = 20;
constexpr int kMostBars = 120;
// The patch file keeps 20 bars, as it always did, for 20 bars or fewer; more bars keep them all.
constexpr DWORD kStoredBytes = 4 * kFewestBars;

class CExtractColorDistribution : public CZtrDeclaredBlock<CExtractColorDistribution, IPLBlock> {
public:
    static constexpr auto Declare() {
        using Decl = ZtrParamDecl<CExtractColorDistribution>;
        return ZtrDeclare<CExtractColorDistribution>(
            ExtrasMeta({.clsid = &CLSID_AnalysisExtrasExtractColorDistribution,
                        .name = "ExtractColorDistribution",
                        .company = "Vasterin_snc",
                        .version = "1.0",
                        .libraries = "Imaging.Operations",
                        .icons = ZtrIcons<22042>,
                        .description = "Extract from the input image the pixel with the same "
                                       "color distibution"}),
            ZtrInputs<3>{{ImageInput("Image"), MatrixInput("Selection_Rect", 0),
                          MatrixInput("Histogram", 0)}},
            ZtrOutputs<2>{{ImageOutput("Image"), MatrixOutput("Histogram")}},
            ZtrParams<CExtractColorDistribution, 4>{
                {Decl(kSaturation, "Saturation", ZTRP_INTEGER_PARAM,
                      &CExtractColorDistribution::m_saturation, kDesignRun)
                     .Min(0)
                     .Max(255),
                 Decl(kBrightness, "Brightness", ZTRP_INTEGER_PARAM,
                      &CExtractColorDistribution::m_brightness, kDesignRun)
                     .Min(0)
                     .Max(255),
                 Decl(kBars, "Hist. Bars", ZTRP_INTEGER_PARAM, &CExtractColorDistribution::m_bars,
                      ZTRP_DESIGNTIME_FLAG)
                     .Min(kFewestBars)
                     .Max(kMostBars),
                 Decl(kOutputHist, "Output Hist.", ZTRP_RUNTIME_FLAG)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == kOutputHist) {
            CZtrSingleLock guard(&m_shareLock);
            m_outputHist = true;
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA format{};
        if (!ReadImageFormat(this, kImage, &format) || format.eColorModel != ZTR_IMAGE_BGR ||
            format.iDepth != IPL_DEPTH_8U || format.iNumberOfChannels != 3) {
            PrintError("CExtractColorDistribution::Init -- Invalid Input, Only RGB 24 bit\n");
            return E_FAIL;
        }
        SetInputCallback(kSelection, &CExtractColorDistribution::OnInputChanged,
                         reinterpret_cast<DWORD_PTR>(this));
        SetInputCallback(kHistogram, &CExtractColorDistribution::OnInputChanged,
                         reinterpret_cast<DWORD_PTR>(this));
        const Settings settings = ReadSettings();
        ZTR_IMAGE_INIT_DATA output{format.iWidth,  format.iHeight, IPL_DEPTH_8U, 1,
                                   ZTR_IMAGE_GRAY, FALSE,          FALSE,        TRUE,
                                   FALSE};
        DeclareImageOutput(this, 0, output);
        ZTR_MATRIX_INIT_DATA histogram{TRUE, settings.bars, 1};
        SetOutputInitData(1, &histogram);
        m_tracker.SetThresholds(settings.saturation, 255, settings.brightness, 255);
        CZtrSingleLock guard(&m_shareLock);
        m_width = format.iWidth;
        m_height = format.iHeight;
        m_flipped = format.bFlipped != 0;
        m_window = {0, 0, format.iWidth, format.iHeight};
        m_newSelection = false;
        m_outputHist = false;
        return S_OK;
    }

    STDMETHOD(Check)() override {
        const int bars = ReadSettings().bars;
        ZTR_MATRIX_INIT_DATA selection{};
        ZTR_MATRIX_INIT_DATA histogram{};
        const bool hasSelection = ReadMatrixFormat(this, kSelection, &selection);
        const bool hasHistogram = ReadMatrixFormat(this, kHistogram, &histogram);
        if (!hasSelection && !hasHistogram) {
            PrintError(
                "CExtractColorDistribution::Init -- Almost one of the 'Selection_Rect' or "
                "'Histogram' inputs must be connected.\n");
            return E_FAIL;
        }
        if (hasSelection) {
            if (selection.bIsFloat != 0) {
                PrintError(
                    "CExtractColorDistribution::Init -- Invalid Rectangle Input, the matrix must "
                    "be integer\n");
                return E_FAIL;
            }
            if (selection.nRow != 2 || selection.nCol != 2) {
                PrintError(
                    "CExtractColorDistribution::Init -- Invalid Rectangle Input, the matrix must "
                    "be 2x2\n");
                return E_FAIL;
            }
        }
        if (hasHistogram) {
            if (histogram.bIsFloat == 0) {
                PrintError(
                    "CExtractColorDistribution::Init -- Invalid Histogram Input, the vector must "
                    "be float\n");
                return E_FAIL;
            }
            if (!((histogram.nRow == bars && histogram.nCol == 1) ||
                  (histogram.nRow == 1 && histogram.nCol == bars))) {
                PrintError(
                    "CExtractColorDistribution::Init -- Invalid Histogram Input: must be a row or "
                    "column vector with same lenght of the 'Hist. Bars' parameter.\n");
                return E_FAIL;
            }
        }
        return S_OK;
    }

    STDMETHOD(Start)() override {
        CIplErrorCheck check(this);
        CZtrSingleLock guard(&m_trackerLock);
        Configure(ReadSettings());
        ClearFlags();
        return S_OK;
    }

    STDMETHOD(Stop)() override {
        ClearFlags();
        return S_OK;
    }

    STDMETHOD(Done)() override {
        ClearFlags();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        IplImage* picture = IplOf(static_cast<IDTImage*>(LockInput(kImage)));
        if (picture == nullptr) {
            UnlockInput(kImage);
            return E_FAIL;
        }
        const Settings settings = ReadSettings();
        CZtrSingleLock trackerGuard(&m_trackerLock);
        Configure(settings);

        // What the call-backs handed over, taken at once: a selection or a histogram that comes
        // during the pass waits for the next one.
        IplTrackWindow window;
        bool histogramPending = false;
        bool newSelection = false;
        unsigned selectionSeen = 0;
        std::array<float, kMostBars> received{};
        {
            CZtrSingleLock guard(&m_shareLock);
            window = m_window;
            histogramPending = m_histogramPending;
            newSelection = m_newSelection;
            selectionSeen = m_selections;
            if (histogramPending) {
                received = m_stored;
                m_histogramPending = false;
            } else if (newSelection) {
                m_newSelection = false;
            }
        }
        const int W = picture->width;
        const int H = picture->height;
        if (window.x > W - window.width - 1) {
            window.x = W - window.width - 1;
        }
        if (window.x < 0) {
            window.x = 0;
        }
        if (window.y > H - window.height - 1) {
            window.y = H - window.height - 1;
        }
        if (window.y < 0) {
            window.y = 0;
        }
        m_tracker.SetWindow(window);
        if (histogramPending) {
            m_tracker.ClearHistogram();
            SetBins(received.data(), settings.bars);
        } else if (newSelection) {
            PrintMessage("ExtractColorDistribution - Histogram Updated\n");
            m_tracker.ClearHistogram();
            m_tracker.UpdateHistogram(picture);
        }
        m_tracker.Track(picture);
        {
            CZtrSingleLock guard(&m_shareLock);
            // A selection that came during the pass replaces the window the pass moved.
            if (m_selections == selectionSeen) {
                m_window = m_tracker.Window();
            }
        }
        UnlockInput(kImage);

        IplImage* output = IplOf(static_cast<IDTImage*>(LockOutput(0)));
        if (output != nullptr) {
            if (IplImage* projection = m_tracker.BackProjection()) {
                // A bottom-up picture's rows are mirrored so that the output, top-down, shows it
                // the right way up.
                if (m_flipped) {
                    iplMirror(projection, output, 0);
                } else {
                    iplCopy(projection, output);
                }
            }
            UnlockOutput(0);
            WriteHistogramOutput(settings.bars);
        } else {
            UnlockOutput(0);
        }
        return S_OK;
    }

    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        if (pdwSize == nullptr) {
            return E_POINTER;
        }
        CZtrSingleLock guard(&m_trackerLock);
        *pdwSize = m_tracker.GetBins() != nullptr ? SavedBytes(m_tracker.Bins()) : 0;
        return S_OK;
    }

    STDMETHOD(SavePrivateData)(void* pData) override {
        CZtrSingleLock guard(&m_trackerLock);
        const float* bins = m_tracker.GetBins();
        if (pData == nullptr || bins == nullptr) {
            return S_OK;
        }
        const int bars = m_tracker.Bins();
        auto* bytes = static_cast<BYTE*>(pData);
        const DWORD size = SavedBytes(bars);
        for (DWORD k = 0; k < size / 4; ++k) {
            ztr::le::StoreF32(bytes + 4 * k, static_cast<int>(k) < bars ? bins[k] : 0.0F);
        }
        return S_OK;
    }

    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        if (pData == nullptr && dwSize != 0) {
            return E_FAIL;
        }
        const auto* bytes = static_cast<const BYTE*>(pData);
        const DWORD count = std::min<DWORD>(dwSize / 4, kMostBars);
        CZtrSingleLock guard(&m_shareLock);
        for (DWORD k = 0; k < count; ++k) {
            m_stored[k] = ztr::le::LoadF32(bytes + 4 * k);
        }
        m_histogramPending = true;
        return S_OK;
    }

private:
    struct Settings {
        int saturation;
        int brightness;
        int bars;
    };

    static DWORD SavedBytes(int bars) { return std::max<DWORD>(kStoredBytes, 4u * bars); }

    Settings ReadSettings() {
        CZtrSingleLock guard(&ParamLock());
        return {m_saturation, m_brightness, std::clamp(m_bars, 1, kMostBars)};
    }

    void Configure(const Settings& settings) {
        m_tracker.SetHistDims(settings.bars, 1.0F, 180.0F);
        m_tracker.SetThresholds(settings.saturation, 255, settings.brightness, 255);
    }

    void ClearFlags() {
        CZtrSingleLock guard(&m_shareLock);
        m_newSelection = false;
        m_outputHist = false;
    }

    void SetBins(const float* values, int bars) {
        float* bins = m_tracker.GetBins();
        if (bins == nullptr) {
            return;
        }
        std::copy_n(values, std::min(bars, m_tracker.Bins()), bins);
    }

    void WriteHistogramOutput(int bars) {
        std::array<float, kMostBars> stored{};
        {
            CZtrSingleLock guard(&m_shareLock);
            if (!m_outputHist) {
                return;
            }
            stored = m_stored;
        }
        auto* matrix = static_cast<IDTMatrix*>(LockOutput(1));
        double* elements = nullptr;
        if (matrix != nullptr && SUCCEEDED(matrix->GetDoubleMatrix(&elements)) &&
            elements != nullptr) {
            for (int k = 0; k < bars; ++k) {
                elements[k] = stored[static_cast<std::size_t>(k)];
            }
            matrix->SetValidFlag(TRUE);
        }
        UnlockOutput(1);
        if (matrix != nullptr) {
            CZtrSingleLock guard(&m_shareLock);
            m_outputHist = false;
        }
    }

    // On the producer's thread of input 1 or 2.
    static void OnInputChanged(int ID, DWORD_PTR dwUserData) {
        reinterpret_cast<CExtractColorDistribution*>(dwUserData)->TakeInput(ID);
    }

    void TakeInput(int ID) {
        auto* matrix = static_cast<IDTMatrix*>(LockInput(ID));
        if (matrix != nullptr) {
            if (ID == kSelection) {
                TakeSelection(matrix);
            } else if (ID == kHistogram) {
                TakeHistogram(matrix);
            }
        }
        UnlockInput(ID);
    }

    void TakeSelection(IDTMatrix* matrix) {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        matrix->GetIntValue(0, 0, &x0);
        matrix->GetIntValue(0, 1, &y0);
        matrix->GetIntValue(1, 0, &x1);
        matrix->GetIntValue(1, 1, &y1);
        const int width = std::abs(x1 - x0);
        const int height = std::abs(y1 - y0);
        if (width == 0 || height == 0) {
            return;
        }
        CZtrSingleLock guard(&m_shareLock);
        // The corners, in either order, are counted from the top of the picture as seen; a
        // bottom-up picture's memory rows count from its bottom, where the rectangle's lower
        // edge is its first row.
        const int top = m_flipped ? m_height - std::max(y0, y1) : std::min(y0, y1);
        m_window = {std::min(x0, x1), top, width, height};
        m_newSelection = true;
        ++m_selections;
    }

    void TakeHistogram(IDTMatrix* matrix) {
        const int bars = ReadSettings().bars;
        ZTR_MATRIX_INIT_DATA format{};
        double* values = nullptr;
        if (!ReadMatrixFormat(this, kHistogram, &format) || format.nRow * format.nCol < bars ||
            FAILED(matrix->GetDoubleMatrix(&values)) || values == nullptr) {
            return;
        }
        CZtrSingleLock guard(&m_shareLock);
        for (int k = 0; k < bars; ++k) {
            m_stored[static_cast<std::size_t>(k)] = static_cast<float>(values[k]);
        }
        m_histogramPending = true;
    }

    int m_saturation = 20;
    int m_brightness = 40;
    int m_bars = kFewestBars;

    // The patch file is saved on the GUI thread, perhaps while a pass runs.
    CZtrCriticalSection m_trackerLock;
    IplHueTracker m_tracker;

    CZtrCriticalSection m_shareLock;
    std::array<float, kMostBars> m_stored{};
    bool m_histogramPending = false;
    bool m_newSelection = false;
    bool m_outputHist = false;
    unsigned m_selections = 0;
    IplTrackWindow m_window;
    int m_width = 0;
    int m_height = 0;
    bool m_flipped = false;
};

}  // namespace
}  // namespace ztr::analysisextras

ZTR_DECLARED_COMPONENT(AnalysisExtrasExtractColorDistribution,
                       ztr::analysisextras::CExtractColorDistribution);
