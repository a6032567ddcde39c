// DrawPoint: a small cross or circle at every (x, y) row of an N x 2 matrix, drawn into the
// picture as it passes through, in a colour chosen with the colour dialog.
#include <array>
#include <atomic>

#include "analysis_extras_block.h"
#include "media/ipl_features.h"
#include "media/ipl_matching.h"
#include "point_colour_chooser.h"
#include "zontara/datatypes/le_codec.h"

namespace ztr::analysisextras {
namespace {

enum { kImage, kMatrix };
enum { kType, kSetColor };
enum { kCross, kCircle };

constexpr DWORD kPrivateSize = 4 + 4 * kCustomColours;

class CDrawPoint : public CZtrDeclaredBlock<CDrawPoint, IPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CDrawPoint>(
            ExtrasMeta({.clsid = &CLSID_AnalysisExtrasDrawPoint,
                        .name = "DrawPoint",
                        .company = "QARN_KELVORA",
                        .version = "2.2",
                        .libraries = "Imaging.Draw",
                        .icons = ZtrIcons<22012, 22013>,
                        .description =
                            "Draw circle or crosses in the input image, at the positions specified "
                            "by means of the input matrix.\nThe input matrix is interpreted as a "
                            "list of (x,y) coordinates (in pixels). That is, an Nx2 matrix is "
                            "interpreted as N (x,y) couples, and all the specified points are "
                            "drawn, unless the coordinates are not in a valid range."}),
            ZtrInputs<2>{{ImageInput("image"), MatrixInput("matrix")}},
            ZtrOutputs<1>{{InPlaceOutput("image", IID_IDTImage)}},
            ZtrParams<CDrawPoint, 2>{
                {ZtrParamDecl<CDrawPoint>(kType, "Type", ZTRP_COMBO_PARAM, &CDrawPoint::m_type,
                                          kDesignRun)
                     .Options(ZtrLabels<"Cross", "Circle">),
                 ZtrParamDecl<CDrawPoint>(kSetColor, "Set_Color", kDesignRun)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == kType) {
            int type = kCross;
            {
                CZtrSingleLock guard(&ParamLock());
                type = m_type;
            }
            if (IsConnectedToManager()) {
                SetIcon(type == kCircle ? 1 : 0);
            }
        } else if (ID == kSetColor) {
            if (IsConnectedToManager()) {
                EnableParam(kSetColor, FALSE);
            }
            if (IsConnectedToScheduler()) {
                InvokeGUICallback(&CDrawPoint::ChooseColor, reinterpret_cast<DWORD_PTR>(this), 0);
            } else {
                ChooseColor(reinterpret_cast<DWORD_PTR>(this));
            }
        }
        return S_OK;
    }

    STDMETHOD(Check)() override {
        ZTR_MATRIX_INIT_DATA format{};
        if (!ReadMatrixFormat(this, kMatrix, &format) || format.nCol != 2) {
            PrintError("The input matrix must have two columns.\n");
            return E_FAIL;
        }
        m_matrixFloat = format.bIsFloat != 0;
        m_rows = format.nRow;
        return S_OK;
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        ZTR_IMAGE_INIT_DATA format{};
        if (ReadImageFormat(this, kImage, &format)) {
            m_width = format.iWidth;
            m_height = format.iHeight;
            m_flipped = format.bFlipped != 0;
            m_colour3 = format.iNumberOfChannels == 3;
        }
        UpdateDrawColor();
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        auto* matrix = static_cast<IDTMatrix*>(LockInput(kMatrix));
        if (matrix == nullptr) {
            UnlockInput(kMatrix);
            return E_FAIL;
        }
        LONG valid = FALSE;
        matrix->GetValidFlag(&valid);
        if (valid == FALSE) {
            UnlockInput(kMatrix);
            const bool locked = LockOutput(0) != nullptr;
            UnlockOutput(0);
            return locked ? S_OK : E_FAIL;
        }
        IplImage* picture = IplOf(static_cast<IDTImage*>(LockOutput(0)));
        if (picture == nullptr) {
            UnlockOutput(0);
            UnlockInput(kMatrix);
            return E_FAIL;
        }
        int type = kCross;
        {
            CZtrSingleLock guard(&ParamLock());
            type = m_type;
        }
        const int value = m_drawValue.load();
        for (int i = 0; i < m_rows; ++i) {
            int x = 0;
            int y = 0;
            if (m_matrixFloat) {
                double dx = 0.0;
                double dy = 0.0;
                matrix->GetDoubleValue(i, 0, &dx);
                matrix->GetDoubleValue(i, 1, &dy);
                x = static_cast<int>(dx);
                y = static_cast<int>(dy);
            } else {
                matrix->GetIntValue(i, 0, &x);
                matrix->GetIntValue(i, 1, &y);
            }
            if (x < 0 || x > m_width || y < 0 || y > m_height) {
                continue;
            }
            if (m_flipped) {
                y = m_height - y;
            }
            if (type == kCircle) {
                iplDrawCircle(picture, x, y, 2, value, 1);
            } else {
                iplDrawLine(picture, x - 3, y, x + 3, y, value, 1);
                iplDrawLine(picture, x, y - 3, x, y + 3, value, 1);
            }
        }
        UnlockOutput(0);
        UnlockInput(kMatrix);
        return S_OK;
    }

    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        if (pdwSize == nullptr) {
            return E_POINTER;
        }
        *pdwSize = kPrivateSize;
        return S_OK;
    }

    STDMETHOD(SavePrivateData)(void* pData) override {
        if (pData == nullptr) {
            return E_FAIL;
        }
        auto* bytes = static_cast<BYTE*>(pData);
        CZtrSingleLock guard(&m_colourLock);
        ztr::le::StoreU32(bytes, m_colour);
        for (int i = 0; i < kCustomColours; ++i) {
            ztr::le::StoreU32(bytes + 4 + 4 * i, m_custom[static_cast<std::size_t>(i)]);
        }
        return S_OK;
    }

    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        if (dwSize != kPrivateSize || pData == nullptr) {
            return E_FAIL;
        }
        const auto* bytes = static_cast<const BYTE*>(pData);
        {
            CZtrSingleLock guard(&m_colourLock);
            m_colour = ztr::le::LoadU32(bytes);
            for (int i = 0; i < kCustomColours; ++i) {
                m_custom[static_cast<std::size_t>(i)] = ztr::le::LoadU32(bytes + 4 + 4 * i);
            }
        }
        return S_OK;
    }

private:
    // On the GUI thread.
    static void ChooseColor(DWORD_PTR dwUserData) {
        auto* block = reinterpret_cast<CDrawPoint*>(dwUserData);
        COLORREF colour = 0;
        std::array<COLORREF, kCustomColours> custom{};
        {
            CZtrSingleLock guard(&block->m_colourLock);
            colour = block->m_colour;
            custom = block->m_custom;
        }
        const bool chosen = ChoosePointColour(&colour, custom.data());
        {
            CZtrSingleLock guard(&block->m_colourLock);
            block->m_custom = custom;
            if (chosen) {
                block->m_colour = colour;
            }
        }
        if (chosen) {
            block->UpdateDrawColor();
        }
        if (block->IsConnectedToManager()) {
            block->EnableParam(kSetColor, TRUE);
        }
    }

    void UpdateDrawColor() {
        if (!IsConnectedToScheduler()) {
            return;
        }
        COLORREF colour = 0;
        {
            CZtrSingleLock guard(&m_colourLock);
            colour = m_colour;
        }
        const int r = static_cast<int>(colour & 0xFF);
        const int g = static_cast<int>((colour >> 8) & 0xFF);
        const int b = static_cast<int>((colour >> 16) & 0xFF);
        m_drawValue.store(m_colour3 ? b + 256 * g + 65536 * r : (r + g + b) / 3);
    }

    int m_type = kCross;
    int m_width = 0;
    int m_height = 0;
    bool m_flipped = false;
    bool m_colour3 = false;
    bool m_matrixFloat = false;
    int m_rows = 0;
    std::atomic<int> m_drawValue{0};
    CZtrCriticalSection m_colourLock;
    COLORREF m_colour = 0;
    std::array<COLORREF, kCustomColours> m_custom{};
};

}  // namespace
}  // namespace ztr::analysisextras

ZTR_DECLARED_COMPONENT(AnalysisExtrasDrawPoint, ztr::analysisextras::CDrawPoint);
