#include "centroids_calc.h"

#include <QtWidgets/QApplication>

#include "centroids_calc_dialog.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/sdk/pin_locks.h"

namespace ztr::analysisextras {

CCentroidsCalc::CCentroidsCalc(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
    for (auto& flag : m_flags) {
        flag.store(TRUE);
    }
}

CCentroidsCalc::~CCentroidsCalc() {
    CCentroidsCalcCustomDlg* dialog = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_dialogLock);
        dialog = m_dialog;
    }
    delete dialog;
    if (m_roi != nullptr) {
        iplDeleteROI(m_roi);
    }
}

template <class Work>
void CCentroidsCalc::WithDialog(Work work) {
    std::lock_guard<std::mutex> guard(m_dialogLock);
    if (m_dialog != nullptr) {
        work(*m_dialog);
    }
}

STDMETHODIMP CCentroidsCalc::Init() {
    ZTR_MATRIX_INIT_DATA format{0, 1, kSilhouetteColumns};
    SetOutputInitData(0, &format);
    WithDialog([](CCentroidsCalcCustomDlg& dialog) { dialog.EnableControlsLater(false); });
    return S_OK;
}

STDMETHODIMP CCentroidsCalc::Check() {
    ZTR_IMAGE_INIT_DATA format{};
    if (!ReadImageFormat(this, 0, &format)) {
        PrintError("Imaging.FeatureCalc.CentroidsCalc::Check -- Failed to access input image\n");
        return E_FAIL;
    }
    if (format.iNumberOfChannels != 1 ||
        (format.iDepth != IPL_DEPTH_8U && format.iDepth != IPL_DEPTH_1U)) {
        PrintError(
            "Imaging.FeatureCalc.CentroidsCalc::Check -- The input image can be only grayscale "
            "(8bpp) or bitonal (1bpp).\n");
        return E_FAIL;
    }
    m_width = format.iWidth;
    m_height = format.iHeight;
    m_flipped = format.bFlipped != FALSE;
    // A second Check without a Done between keeps one record, not two.
    if (m_roi != nullptr) {
        iplDeleteROI(m_roi);
    }
    m_roi = iplCreateROI(0, 0, 0, m_width, m_height);
    if (m_roi == nullptr) {
        PrintError("Imaging.FeatureCalc.CentroidsCalc::Check -- Failed to create ROI.\n");
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CCentroidsCalc::Execute(DWORD, DWORD) {
    SilhouetteVector vector;
    {
        CZtrInputLock input(this);
        IDTImage* image = input.Lock<IDTImage>(0);
        IplImage* picture = IplOf(image);
        if (picture == nullptr || m_roi == nullptr) {
            return E_FAIL;
        }
        IplROI* own = picture->roi;
        const SilhouettePicture measured{picture, m_roi, m_height, m_flipped};
        vector = MeasureSilhouette(measured, Selection());
        picture->roi = own;
    }
    CZtrOutputLock output(this);
    IDTMatrix* matrix = output.Lock<IDTMatrix>(0);
    if (matrix == nullptr) {
        return E_FAIL;
    }
    matrix->SetValidFlag(TRUE);
    for (int c = 0; c < kSilhouetteColumns; ++c) {
        matrix->SetIntValue(0, c, vector[static_cast<std::size_t>(c)]);
    }
    return S_OK;
}

STDMETHODIMP CCentroidsCalc::Done() {
    if (m_roi != nullptr) {
        iplDeleteROI(m_roi);
        m_roi = nullptr;
    }
    WithDialog([](CCentroidsCalcCustomDlg& dialog) { dialog.EnableControlsLater(true); });
    return S_OK;
}

STDMETHODIMP CCentroidsCalc::OpenCustomDlg(HWND* pWnd) {
    if (pWnd != nullptr) {
        *pWnd = nullptr;
    }
    // Widgets need the program's GUI application: without one there is no dialog to show.
    if (pWnd == nullptr || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return E_FAIL;
    }
    {
        std::lock_guard<std::mutex> guard(m_dialogLock);
        if (m_dialog != nullptr) {
            return E_FAIL;
        }
    }
    auto* dialog = new CCentroidsCalcCustomDlg(this);
    {
        std::lock_guard<std::mutex> guard(m_dialogLock);
        m_dialog = dialog;
    }
    *pWnd = dialog->Hwnd();
    return S_OK;
}

STDMETHODIMP CCentroidsCalc::CloseCustomDlg() {
    CCentroidsCalcCustomDlg* dialog = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_dialogLock);
        dialog = m_dialog;
    }
    if (dialog == nullptr) {
        return E_FAIL;
    }
    dialog->hide();
    delete dialog;
    return S_OK;
}

void CCentroidsCalc::DialogGone(CCentroidsCalcCustomDlg* dialog) {
    std::lock_guard<std::mutex> guard(m_dialogLock);
    if (m_dialog == dialog) {
        m_dialog = nullptr;
    }
}

STDMETHODIMP CCentroidsCalc::GetPrivateDataSize(DWORD* pdwSize) {
    if (pdwSize == nullptr) {
        return E_POINTER;
    }
    *pdwSize = kPrivateSize;
    return S_OK;
}

STDMETHODIMP CCentroidsCalc::SavePrivateData(void* pData) {
    if (pData == nullptr) {
        return E_FAIL;
    }
    WithDialog([](CCentroidsCalcCustomDlg& dialog) { dialog.StorePosition(); });
    auto* bytes = static_cast<BYTE*>(pData);
    for (std::size_t k = 0; k < m_flags.size(); ++k) {
        ztr::le::StoreU32(bytes + 4 * k, static_cast<DWORD>(m_flags[k].load()));
    }
    ztr::le::StoreU32(bytes + 56, static_cast<DWORD>(m_dialogX.load()));
    ztr::le::StoreU32(bytes + 60, static_cast<DWORD>(m_dialogY.load()));
    return S_OK;
}

STDMETHODIMP CCentroidsCalc::LoadPrivateData(DWORD dwSize, void* pData) {
    if (dwSize != kPrivateSize || pData == nullptr) {
        return E_FAIL;
    }
    const auto* bytes = static_cast<const BYTE*>(pData);
    for (std::size_t k = 0; k < m_flags.size(); ++k) {
        m_flags[k].store(static_cast<std::int32_t>(ztr::le::LoadU32(bytes + 4 * k)));
    }
    m_dialogX.store(static_cast<std::int32_t>(ztr::le::LoadU32(bytes + 56)));
    m_dialogY.store(static_cast<std::int32_t>(ztr::le::LoadU32(bytes + 60)));
    return S_OK;
}

SilhouetteSelection CCentroidsCalc::Selection() const {
    SilhouetteSelection selection{};
    for (std::size_t k = 0; k < m_flags.size(); ++k) {
        selection[k] = m_flags[k].load() != 0;
    }
    return selection;
}

void CCentroidsCalc::SetSelection(const SilhouetteSelection& selection) {
    for (std::size_t k = 0; k < m_flags.size(); ++k) {
        m_flags[k].store(selection[k] ? TRUE : FALSE);
    }
    if (IsConnectedToManager()) {
        NotifyPrivateDataChange();
    }
}

void CCentroidsCalc::StorePosition(int x, int y) {
    m_dialogX.store(x);
    m_dialogY.store(y);
}

const char* CCentroidsCalc::Label() {
    return IsConnectedToManager() ? GetLabel() : "";
}

void CCentroidsCalc::DialogChanged() {
    if (IsConnectedToManager()) {
        NotifyCustomDlgChange();
    }
}

}  // namespace ztr::analysisextras

ZTR_DECLARED_COMPONENT(AnalysisExtrasCentroidsCalc, ztr::analysisextras::CCentroidsCalc);
