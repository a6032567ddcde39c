#include "graph_block.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFontDialog>
#include <QThread>
#include <QWidget>

namespace {

bool OnGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

constexpr DWORD kWaitForGui = 1;

}  // namespace

STDMETHODIMP CGraphBlock::GetPrivateDataSize(DWORD* pdwSize) {
    if (pdwSize == nullptr) {
        return E_POINTER;
    }
    *pdwSize = kGraphPrivateDataSize;
    return S_OK;
}

STDMETHODIMP CGraphBlock::SavePrivateData(void* pData) {
    if (pData == nullptr) {
        return E_POINTER;
    }
    // The live window's record is read where that does not wait: on the GUI thread.
    CZtrWndSettings live;
    const bool fresh = OnGuiThread() && Wnd().IsCreated();
    if (fresh) {
        Wnd().GetSettings(&live);
    }
    CZtrSingleLock lock(&GraphLock());
    if (fresh) {
        m_data.WndSettings = live;
    }
    StoreGraphPrivateData(m_data, static_cast<BYTE*>(pData));
    return S_OK;
}

STDMETHODIMP CGraphBlock::LoadPrivateData(DWORD dwSize, void* pData) {
    CZtrWndSettings settings;
    {
        CZtrSingleLock lock(&GraphLock());
        if (!LoadGraphPrivateData(static_cast<const BYTE*>(pData), dwSize, &m_data)) {
            return S_OK;
        }
        settings = m_data.WndSettings;
    }
    if (!Wnd().IsCreated()) {
        Wnd().SetSettings(&settings);
    }
    return S_OK;
}

STDMETHODIMP CGraphBlock::OnActivationChange(BOOL bActive) {
    Wnd().Show(bActive);
    if (IsConnectedToScheduler() && IsBlockStarted()) {
        SetSamplingPaused(bActive == FALSE);
    }
    return S_OK;
}

void CGraphBlock::OnGraphSettingsChanged() {
    if (Wnd().IsCreated()) {
        CZtrWndSettings live;
        Wnd().GetSettings(&live);
        CZtrSingleLock lock(&GraphLock());
        m_data.WndSettings = live;
    }
    NotifyPrivateDataChange();
}

void CGraphBlock::ReportGraphError(const std::string& text) {
    // The text is shown as it is: it may hold a '%' of a file name.
    PrintError("%s", text.c_str());
}

bool CGraphBlock::MinimizeWithGUI() const {
    return m_data.WndSettings.bMinimizeWithGUI != FALSE;
}

void CGraphBlock::SetMinimizeWithGUI(bool minimize) {
    {
        CZtrSingleLock lock(&GraphLock());
        m_data.WndSettings.bMinimizeWithGUI = minimize ? TRUE : FALSE;
    }
    Wnd().SetMinimizeWithGUI(minimize ? TRUE : FALSE);
}

HRESULT CGraphBlock::SetSkinFile(std::string file) {
    std::string previous;
    {
        CZtrSingleLock lock(&GraphLock());
        previous = m_skinFile;
        m_skinFile = file;
    }
    if (!IsConnectedToScheduler()) {
        return S_OK;
    }
    if (!Wnd().ApplySettings()) {
        ReportGraphError(Wnd().TakeErrorText());
        {
            CZtrSingleLock lock(&GraphLock());
            m_skinFile = previous;
        }
        return E_FAIL;
    }
    return S_OK;
}

CGraphAxis CGraphBlock::AxisOf(double min, double max, double spacing) const {
    CGraphAxis axis;
    const double range = max - min;
    switch (m_gridMode) {
        case kGridDisabled:
            axis = CGraphAxis{min, range, range};
            break;
        case kGridFixed:
            axis = CGraphAxis{min, range, spacing};
            break;
        default:
            axis.SetRange(min, range);
            break;
    }
    return axis;
}

CGraphAxis CGraphBlock::XAxis() {
    return AxisOf(m_xMin, m_xMax, m_xSpacing);
}

CGraphSettings CGraphBlock::GraphSettings() {
    CZtrSingleLock lock(&GraphLock());
    CGraphSettings s;
    s.X = XAxis();
    s.Y = AxisOf(m_yMin, m_yMax, m_ySpacing);
    s.WrapAround = WrapAround();
    s.FadeAmount = m_fade;
    s.RangeMode = m_rangeMode;
    s.PlotTickness = m_thickness;
    s.HeadRadius = m_headRadius;
    s.DrawHead = m_drawHead ? TRUE : FALSE;
    s.PlotStroke = m_stroke;
    s.GridMode = m_gridMode;
    s.XLabel = m_xLabel;
    s.YLabel = m_yLabel;
    s.XRuler = m_xRuler ? TRUE : FALSE;
    s.YRuler = m_yRuler ? TRUE : FALSE;
    s.PlotColor = m_data.PlotColor;
    s.GridColor = m_data.GridColor;
    s.BgndColor = m_data.BgndColor;
    s.LabelColor = m_data.LabelColor;
    s.RulerColor = m_data.RulerColor;
    s.HeadColor = m_data.HeadColor;
    s.LabelFont = m_data.LabelFont;
    s.SkinFile = m_skinFile;
    return s;
}

void CGraphBlock::Reapply() {
    if (IsConnectedToScheduler()) {
        Wnd().ApplySettings();
    }
}

void CGraphBlock::EnableRangeParams() {
    if (!IsConnectedToManager()) {
        return;
    }
    const BOOL fixed = m_rangeMode == kRangeFixed ? TRUE : FALSE;
    for (int id : {m_ids.xMin, m_ids.xMax, m_ids.yMin, m_ids.yMax}) {
        if (id >= 0) {
            EnableParam(id, fixed);
        }
    }
}

HRESULT CGraphBlock::GraphParamChanged(int ID) {
    if (ID == m_ids.plotColor) {
        RunDialog(kPlotDialog);
    } else if (ID == m_ids.bgndColor) {
        RunDialog(kBgndDialog);
    } else if (ID == m_ids.gridColor) {
        RunDialog(kGridDialog);
    } else if (ID == m_ids.rulerColor) {
        RunDialog(kRulerDialog);
    } else if (ID == m_ids.headColor) {
        RunDialog(kHeadDialog);
    } else if (ID == m_ids.labelFont) {
        RunDialog(kFontDialog);
    } else if (ID == m_ids.clear) {
        if (IsConnectedToScheduler()) {
            Wnd().Clear();
        }
    } else if (ID == m_ids.skin || ID == m_ids.minimize) {
        // Their setters did the work.
    } else {
        if (ID == m_ids.rangeMode) {
            EnableRangeParams();
        } else if (ID == m_ids.thickness && IsConnectedToManager()) {
            EnableParam(m_ids.stroke, m_thickness == 1 ? TRUE : FALSE);
        } else if (ID == m_ids.gridMode && IsConnectedToManager()) {
            const BOOL fixed = m_gridMode == kGridFixed ? TRUE : FALSE;
            EnableParam(m_ids.xSpacing, fixed);
            EnableParam(m_ids.ySpacing, fixed);
        }
        Reapply();
    }
    return S_OK;
}

void CGraphBlock::RunDialog(DialogKind kind) {
    if (IsConnectedToScheduler() && !OnGuiThread()) {
        m_pendingDialog = kind;
        InvokeGUICallback(&CGraphBlock::DialogOnGui, reinterpret_cast<DWORD_PTR>(this), 0);
        return;
    }
    if (OnGuiThread()) {
        ShowDialog(kind);
    }
}

void CGraphBlock::DialogOnGui(DWORD_PTR self) {
    auto* block = reinterpret_cast<CGraphBlock*>(self);
    block->ShowDialog(static_cast<DialogKind>(block->m_pendingDialog.exchange(kNoDialog)));
}

COLORREF* CGraphBlock::ColorOfDialog(CGraphPrivateData& data, DialogKind kind) {
    switch (kind) {
        case kPlotDialog:
            return &data.PlotColor;
        case kBgndDialog:
            return &data.BgndColor;
        case kGridDialog:
            return &data.GridColor;
        case kRulerDialog:
            return &data.RulerColor;
        case kHeadDialog:
            return &data.HeadColor;
        default:
            return nullptr;
    }
}

void CGraphBlock::ShowDialog(DialogKind kind) {
    if (kind == kNoDialog) {
        return;
    }
    auto* parent = reinterpret_cast<QWidget*>(GetParentHWND());
    CGraphPrivateData data;
    {
        CZtrSingleLock lock(&GraphLock());
        data = m_data;
    }
    for (int i = 0; i < 16; ++i) {
        QColorDialog::setCustomColor(i, ColorOf(data.CustomColors[i]));
    }
    bool chosen = false;
    if (kind == kFontDialog) {
        const QFont font = QFontDialog::getFont(&chosen, QFontOf(data.LabelFont), parent,
                                                QStringLiteral("Label Font"));
        if (chosen) {
            data.LabelFont = LogFontOf(font);
            // Qt's font dialog has no colour: the texts' colour is asked for right after it.
            const QColor color = QColorDialog::getColor(ColorOf(data.LabelColor), parent,
                                                        QStringLiteral("Label Color"));
            if (color.isValid()) {
                data.LabelColor = ColorRefOf(color);
            }
        }
    } else {
        COLORREF* target = ColorOfDialog(data, kind);
        const QColor color = QColorDialog::getColor(ColorOf(*target), parent, QString(),
                                                    QColorDialog::DontUseNativeDialog);
        chosen = color.isValid();
        if (chosen) {
            *target = ColorRefOf(color);
        }
    }
    for (int i = 0; i < 16; ++i) {
        data.CustomColors[i] = ColorRefOf(QColorDialog::customColor(i));
    }
    if (!chosen) {
        return;
    }
    {
        CZtrSingleLock lock(&GraphLock());
        m_data.PlotColor = data.PlotColor;
        m_data.BgndColor = data.BgndColor;
        m_data.GridColor = data.GridColor;
        m_data.RulerColor = data.RulerColor;
        m_data.HeadColor = data.HeadColor;
        m_data.LabelColor = data.LabelColor;
        m_data.LabelFont = data.LabelFont;
        std::copy(std::begin(data.CustomColors), std::end(data.CustomColors),
                  std::begin(m_data.CustomColors));
    }
    NotifyPrivateDataChange();
    Reapply();
}

void CGraphBlock::OpenWindow() {
    m_title = GetLabel();
    m_parent = GetParentHWND();
    m_visible = GetBlockActivation();
    InvokeGUICallback(&CGraphBlock::CreateOnGui, reinterpret_cast<DWORD_PTR>(this), 0);
}

void CGraphBlock::CloseWindow() {
    if (OnGuiThread()) {
        DestroyOnGui(reinterpret_cast<DWORD_PTR>(this));
        return;
    }
    InvokeGUICallback(&CGraphBlock::DestroyOnGui, reinterpret_cast<DWORD_PTR>(this), kWaitForGui);
}

void CGraphBlock::CreateOnGui(DWORD_PTR self) {
    auto* block = reinterpret_cast<CGraphBlock*>(self);
    if (!block->Wnd().IsCreated()) {
        // The window opens where the patch last had it, and only for an active block.
        CZtrWndSettings settings;
        {
            CZtrSingleLock lock(&block->GraphLock());
            settings = block->m_data.WndSettings;
        }
        settings.bVisible = block->m_visible ? TRUE : FALSE;
        block->Wnd().SetSettings(&settings);
    }
    block->Wnd().Create(block->m_title, block->m_parent);
}

void CGraphBlock::DestroyOnGui(DWORD_PTR self) {
    auto* block = reinterpret_cast<CGraphBlock*>(self);
    if (block->Wnd().IsCreated()) {
        CZtrWndSettings live;
        block->Wnd().GetSettings(&live);
        {
            CZtrSingleLock lock(&block->GraphLock());
            block->m_data.WndSettings = live;
        }
        block->Wnd().Destroy();
    }
}
