// "XvsY" of Kelvora: the path of a point whose coordinates are two scalars, sampled by a timer of
// the engine's timer service every SampleTime milliseconds over the last PlotTime milliseconds.
#include "graph_clsids.h"
#include "graph_windows.h"
#include "timed_graph_block.h"
#include "xy_graph_params.h"

namespace {

enum {
    kSampleTime = 0,
    kRangeMode,
    kXMin,
    kXMax,
    kYMin,
    kYMax,
    kPlotTime,
    kFadeAmount,
    kPlotTickness
};

constexpr GraphParamIds kIds =
    GraphIds(kRangeMode, kXMin, kXMax, kYMin, kYMax, kFadeAmount, kPlotTickness);

class CXvsYGraph : public CZtrDeclaredBlock<CXvsYGraph, CTimedGraphBlock> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CXvsYGraph>;
        using B = CXvsYGraph;
        constexpr DWORD f = kGraphDesignRun;
        return ZtrDeclare<CXvsYGraph>(
            GraphMeta({.clsid = &CLSID_XvsYGraph,
                       .name = "XvsY",
                       .company = "Kelvora",
                       .version = "1.0",
                       .libraries = "Output.Math.Scalar.Graph;Math.Scalar.Output.Graph",
                       .icons = ZtrIcons<22005>,
                       .description =
                           "This block plots the two input scalar values one versus the other, "
                           "using a 2-D carthesian graph. A skin is a bitmap that can be used to "
                           "draw the borders of the graph. A skin is made of a windows bmp file "
                           "and a gsk file. To create custom skins, see a gsk ascii file format."}),
            ZtrInputs<2>{{ScalarInput("ScalarX"), ScalarInput("ScalarY")}}, ZtrOutputs<0>{},
            ZtrParamList<CXvsYGraph>(
                P(kSampleTime, "SampleTime", ZTRP_INTEGER_PARAM, &B::m_sampleTime, f)
                    .Unit("ms")
                    .Min(30),
                XYRangeParams<CXvsYGraph>(kIds),
                P(kPlotTime, "PlotTime", ZTRP_INTEGER_PARAM, &B::m_plotTime, f)
                    .Unit("ms")
                    .Min(500)
                    .Max(86400000),
                XYFadeAndTailParams<CXvsYGraph>(kIds)));
    }

    explicit CXvsYGraph(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID, kIds), m_wnd(this, this) {
        SetIntegerMax(kIds.headRadius, kMostHeadRadius);
        GiveSampleTime();
    }

    // Either value may make the plot time hold too many samples; the rule holds the sample time
    // before the window sizes its rings by the two.
    HRESULT OnParamChanged(int ID) {
        if (ID == kSampleTime || ID == kPlotTime) {
            ApplyRatioRule();
            GiveSampleTime();
            return S_OK;
        }
        return GraphParamChanged(ID);
    }

    STDMETHOD(Init)() override {
        GiveSampleTime();
        OpenWindow();
        m_xIsFloat = true;
        m_yIsFloat = true;
        ReadScalarType(this, 0, &m_xIsFloat);
        ReadScalarType(this, 1, &m_yIsFloat);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock inX(this);
        CZtrInputLock inY(this);
        auto* x = inX.Lock<IDTScalar>(0);
        auto* y = inY.Lock<IDTScalar>(1);
        if (x == nullptr || y == nullptr) {
            return E_FAIL;
        }
        if (IsValid(x) && IsValid(y)) {
            m_wnd.SetValues(m_xIsFloat ? DoubleOf(x) : static_cast<double>(IntOf(x)),
                            m_yIsFloat ? DoubleOf(y) : static_cast<double>(IntOf(y)));
        } else {
            m_wnd.SetInvalid();
        }
        return S_OK;
    }

protected:
    CGraphWnd& Wnd() override { return m_wnd; }
    CTimedGraphWnd& TimedWnd() override { return m_wnd; }
    CZtrCriticalSection& GraphLock() override { return ParamLock(); }
    void SetSamplingPaused(bool paused) override { m_wnd.SetPaused(paused); }

private:
    void GiveSampleTime() {
        m_wnd.SetSampleTime(static_cast<UINT>(std::max(m_sampleTime, 1)),
                            static_cast<UINT>(std::max(m_plotTime, 1)));
    }

    void ApplyRatioRule() {
        HoldSampleTime(&m_sampleTime, &m_plotTime,
                       "PlotTime/SampleTime too large, overriding SampleTime.\n");
    }

    int m_sampleTime = 50;
    int m_plotTime = 5000;
    bool m_xIsFloat = true;
    bool m_yIsFloat = true;
    CXvsYGraphWnd m_wnd;
};

}  // namespace

ZTR_DECLARED_COMPONENT(XvsYGraph, CXvsYGraph);
