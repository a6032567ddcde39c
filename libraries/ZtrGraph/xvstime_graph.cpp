// "XvsTime": a scalar plotted against time like a chart recorder, sampled by a timer of the
// engine's timer service every SampleTime milliseconds over the last TimeWindow milliseconds.
#include "graph_clsids.h"
#include "graph_windows.h"
#include "timed_graph_block.h"

namespace {

enum {
    kSampleTime = 0,
    kTimeWindow,
    kWrapAround,
    kRangeMode,
    kMinRange,
    kMaxRange,
    kFadeAmount,
    kPlotTickness,
    kPlotStroke,
    kPlotColor,
    kBgndColor,
    kGridMode,
    kXGridSpacing,
    kYGridSpacing,
    kGridColor,
    kXLabel,
    kYLabel,
    kLabelFont,
    kRulerColor,
    kXRuler,
    kYRuler,
    kMinimizeWithGUI,
    kSkinFile,
    kClear,
    kDrawHead,
    kHeadRadius,
    kHeadColor
};

constexpr GraphParamIds kIds =
    GraphIds(kRangeMode, -1, -1, kMinRange, kMaxRange, kFadeAmount, kPlotTickness);

class CXvsTimeGraph : public CZtrDeclaredBlock<CXvsTimeGraph, CTimedGraphBlock> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CXvsTimeGraph>;
        using B = CXvsTimeGraph;
        return ZtrDeclare<CXvsTimeGraph>(
            GraphMeta({.clsid = &CLSID_XvsTimeGraph,
                       .name = "XvsTime",
                       .company = "Kelvora",
                       .version = "1.0",
                       .libraries = "Output.Math.Scalar.Graph;Math.Scalar.Output.Graph",
                       .icons = ZtrIcons<22002>,
                       .description =
                           "This block plots the input scalar value versus time, using a 2-D "
                           "carthesian graph. A skin is a bitmap that can be used to draw the "
                           "borders of the graph. A skin is made of a windows bmp file and a gsk "
                           "file. To create custom skins, see a gsk ascii file format."}),
            ZtrInputs<1>{{ScalarInput("Scalar")}}, ZtrOutputs<0>{},
            ZtrParamList<CXvsTimeGraph>(
                P(kSampleTime, "SampleTime", ZTRP_INTEGER_PARAM, &B::m_sampleTime, kGraphDesignRun)
                    .Unit("ms")
                    .Min(30),
                P(kTimeWindow, "TimeWindow", ZTRP_INTEGER_PARAM, &B::m_timeWindow, kGraphDesignRun)
                    .Unit("ms")
                    .Min(500)
                    .Max(86400000),
                P(kWrapAround, "WrapAround", ZTRP_DOUBLE_PARAM, &B::m_wrapAround, kGraphDesignRun)
                    .Unit("%")
                    .Min(0)
                    .Max(100),
                P(kRangeMode, "RangeMode", ZTRP_COMBO_PARAM, &B::m_rangeMode, kGraphDesignRun)
                    .Options(ZtrLabels<"Fixed", "Automatic">)
                    .OnlyOptions(),
                P(kMinRange, "MinRange", ZTRP_DOUBLE_PARAM, &B::m_yMin, kGraphDesignRun),
                P(kMaxRange, "MaxRange", ZTRP_DOUBLE_PARAM, &B::m_yMax, kGraphDesignRun),
                P(kFadeAmount, "FadeAmount", ZTRP_DOUBLE_PARAM, &B::m_fade, kGraphDesignRun)
                    .Unit("%")
                    .Min(0)
                    .Max(100),
                TailParams<CXvsTimeGraph>(kPlotTickness,
                                          P(kXGridSpacing, "XGridSpacing", ZTRP_INTEGER_PARAM,
                                            &B::m_xSpacingMs, kGraphDesignRun)
                                              .Unit("ms")
                                              .Min(0))));
    }

    explicit CXvsTimeGraph(const CLSID* pCLSID)
        : CZtrDeclaredBlock(pCLSID, kIds), m_wnd(this, this) {
        SetIntegerMax(kHeadRadius, kMostHeadRadius);
        m_fade = 0.0;
        m_thickness = 3;
        m_ySpacing = 40.0;
        m_xLabel = "Time (ms)";
        m_drawHead = false;
        m_headRadius = 2;
        m_wnd.SetSampleTime(static_cast<UINT>(m_sampleTime));
    }

    // Either value may make the time window hold too many samples; the rule holds the sample
    // time before the window sizes its ring by the two.
    HRESULT OnParamChanged(int ID) {
        if (ID == kSampleTime) {
            ApplyRatioRule();
            m_wnd.SetSampleTime(static_cast<UINT>(m_sampleTime));
            return S_OK;
        }
        if (ID == kTimeWindow) {
            if (ApplyRatioRule()) {
                m_wnd.SetSampleTime(static_cast<UINT>(m_sampleTime));
            }
            Reapply();
            return S_OK;
        }
        if (ID == kWrapAround) {
            Reapply();
            return S_OK;
        }
        return GraphParamChanged(ID);
    }

    STDMETHOD(Init)() override {
        m_wnd.SetSampleTime(static_cast<UINT>(m_sampleTime));
        OpenWindow();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock in(this);
        auto* scalar = in.Lock<IDTScalar>(0);
        if (scalar == nullptr) {
            return E_FAIL;
        }
        if (IsValid(scalar)) {
            LONG isFloat = FALSE;
            scalar->GetFloatFlag(&isFloat);
            m_wnd.SetValue(isFloat ? DoubleOf(scalar) : static_cast<double>(IntOf(scalar)));
        } else {
            m_wnd.SetInvalid();
        }
        return S_OK;
    }

    CXvsTimeGraphWnd& Window() { return m_wnd; }

protected:
    CGraphWnd& Wnd() override { return m_wnd; }
    CTimedGraphWnd& TimedWnd() override { return m_wnd; }
    CZtrCriticalSection& GraphLock() override { return ParamLock(); }
    double WrapAround() override { return m_wrapAround; }
    void SetSamplingPaused(bool paused) override { m_wnd.SetPaused(paused); }

    CGraphAxis XAxis() override {
        const double window = m_timeWindow;
        switch (m_gridMode) {
            case kGridDisabled:
                return CGraphAxis{0.0, window, window};
            case kGridFixed:
                return CGraphAxis{0.0, window, static_cast<double>(m_xSpacingMs)};
            default:
                return CGraphAxis{0.0, window, window / 10.0};
        }
    }

private:
    // True when the sample time was raised.
    bool ApplyRatioRule() {
        return HoldSampleTime(&m_sampleTime, &m_timeWindow,
                              "TimeWindow/SampleTime too large, overriding SampleTime.\n");
    }

    int m_sampleTime = 50;
    int m_timeWindow = 5000;
    double m_wrapAround = 0.0;
    int m_xSpacingMs = 1000;
    CXvsTimeGraphWnd m_wnd;
};

}  // namespace

ZTR_DECLARED_COMPONENT(XvsTimeGraph, CXvsTimeGraph);
