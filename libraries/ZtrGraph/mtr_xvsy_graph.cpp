// "XvsY" of Vasterin: two vectors plotted against each other; each execution replaces the curve.
#include <vector>

#include "graph_block.h"
#include "graph_clsids.h"
#include "graph_windows.h"
#include "xy_graph_params.h"

namespace {

enum { kRangeMode = 0, kXMin, kXMax, kYMin, kYMax, kFadeAmount, kPlotTickness };

constexpr GraphParamIds kIds =
    GraphIds(kRangeMode, kXMin, kXMax, kYMin, kYMax, kFadeAmount, kPlotTickness);

class CMtrXvsYGraph : public CZtrDeclaredBlock<CMtrXvsYGraph, CGraphBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CMtrXvsYGraph>(
            GraphMeta({.clsid = &CLSID_MtrXvsYGraph,
                       .name = "XvsY",
                       .company = "Vasterin",
                       .version = "1.0",
                       .libraries = "Math.Matrix.Output.Graph;Output.Math.Matrix.Graph",
                       .icons = ZtrIcons<22006>,
                       .description =
                           "This block plots the two input vector values one versus the other, "
                           "using a 2-D carthesian graph. A skin is a bitmap that can be used to "
                           "draw the borders of the graph. A skin is made of a windows bmp file "
                           "and a gsk file. To create custom skins, see a gsk ascii file format."}),
            ZtrInputs<2>{{MatrixInput("X_VECTOR"), MatrixInput("Y_VECTOR")}}, ZtrOutputs<0>{},
            ZtrParamList<CMtrXvsYGraph>(XYRangeParams<CMtrXvsYGraph>(kIds),
                                        XYFadeAndTailParams<CMtrXvsYGraph>(kIds)));
    }

    explicit CMtrXvsYGraph(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID, kIds), m_wnd(this) {
        SetIntegerMax(kIds.headRadius, kMostHeadRadius);
    }

    HRESULT OnParamChanged(int ID) { return GraphParamChanged(ID); }

    STDMETHOD(Init)() override {
        ZTR_MATRIX_INIT_DATA x{};
        ZTR_MATRIX_INIT_DATA y{};
        if (!ReadMatrixFormat(this, 0, &x) || !ReadMatrixFormat(this, 1, &y)) {
            PrintError("The input matrixes must have the same dimensions.\n");
            return E_FAIL;
        }
        m_xIsFloat = x.bIsFloat != 0;
        m_yIsFloat = y.bIsFloat != 0;
        if (x.nRow != y.nRow || x.nCol != y.nCol) {
            PrintError("The input matrixes must have the same dimensions.\n");
            return E_FAIL;
        }
        if ((x.nRow != 1 && x.nCol != 1) || EntryCount(x) == 0) {
            PrintError(
                "The input matrixes must be vectors (e.g. almost one dimension must be 1.\n)");
            return E_FAIL;
        }
        m_n = x.nRow != 1 ? x.nRow : x.nCol;
        m_x.assign(static_cast<size_t>(m_n), 0.0);
        m_y.assign(static_cast<size_t>(m_n), 0.0);
        m_wnd.SetLength(m_n);
        OpenWindow();
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CloseWindow();
        m_x.clear();
        m_y.clear();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock inX(this);
        CZtrInputLock inY(this);
        auto* x = inX.Lock<IDTMatrix>(0);
        auto* y = inY.Lock<IDTMatrix>(1);
        if (x == nullptr || y == nullptr) {
            return E_FAIL;
        }
        if (!IsValid(x) || !IsValid(y) || !Copy(x, m_xIsFloat, m_x) || !Copy(y, m_yIsFloat, m_y)) {
            m_wnd.Clear();
            return S_OK;
        }
        m_wnd.SetData(m_x.data(), m_y.data());
        return S_OK;
    }

protected:
    CGraphWnd& Wnd() override { return m_wnd; }
    CZtrCriticalSection& GraphLock() override { return ParamLock(); }

private:
    // The vector's entries as doubles; false for a matrix without its entries.
    static bool Copy(IDTMatrix* matrix, bool isFloat, std::vector<double>& to) {
        if (isFloat) {
            const double* entries = MatrixEntries<double>(matrix);
            if (entries == nullptr) {
                return false;
            }
            std::copy(entries, entries + to.size(), to.begin());
        } else {
            const int* entries = MatrixEntries<int>(matrix);
            if (entries == nullptr) {
                return false;
            }
            std::transform(entries, entries + to.size(), to.begin(),
                           [](int v) { return static_cast<double>(v); });
        }
        return true;
    }

    bool m_xIsFloat = true;
    bool m_yIsFloat = true;
    int m_n = 0;
    std::vector<double> m_x;
    std::vector<double> m_y;
    CMtrXvsYGraphWnd m_wnd;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MtrXvsYGraph, CMtrXvsYGraph);
