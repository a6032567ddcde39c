#include "draw_two_points.h"

#include <cstring>

#include "media/ipl_features.h"
#include "pin_locks.h"

using namespace ztr::analysis;

CDraw2PointElement::CDraw2PointElement() {
    m_dwPrivateDataSize = sizeof(Record);
    m_record.colour = 0x00AAAAAA;
}

HRESULT CDraw2PointElement::SetType(int item) {
    // A negative item would name no icon: its remainder is taken as a positive one.
    const int type = ((item % 2) + 2) % 2;
    m_type.store(type);
    SetIcon(type);
    NotifyParamChange(0);
    return S_OK;
}

HRESULT CDraw2PointElement::OnParamChanged(int ID) {
    if (ID != 1)
        return S_OK;
    COLORREF chosen = m_record.colour;
    if (ChooseColour(&chosen, m_record.custom)) {
        m_record.colour = chosen;
        UpdateDrawColor();
    }
    return S_OK;
}

STDMETHODIMP CDraw2PointElement::Init() {
    ZTR_IMAGE_INIT_DATA format{};
    ZTR_MATRIX_INIT_DATA shape{};
    if (!ReadImageFormat(this, 0, &format) || !ReadMatrixShape(*this, 1, &shape))
        return E_FAIL;
    m_width = format.iWidth;
    m_height = format.iHeight;
    m_flipped = format.bFlipped != FALSE;
    m_threeChannels = format.iNumberOfChannels == 3;
    m_floatPoints = shape.bIsFloat != 0;
    if (shape.nRow != 2 || shape.nCol != 2) {
        Message("The Row must be 2 and the Col must be 2.\n", ZTRM_MESSAGE_LEVEL);
        return E_FAIL;
    }
    UpdateDrawColor();
    return S_OK;
}

HRESULT CDraw2PointElement::OnExecute() {
    CIplErrorCheck check(this);
    CPinLocks pins(*this);
    IDTMatrix* points = pins.InputMatrix(1);
    if (points == nullptr)
        return E_FAIL;
    LONG valid = FALSE;
    points->GetValidFlag(&valid);
    if (!valid) {
        pins.ReleaseInput(1);
        return pins.Output(0) != nullptr ? S_OK : E_FAIL;
    }
    int p[2][2] = {};
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            if (m_floatPoints) {
                double value = 0;
                points->GetDoubleValue(row, col, &value);
                p[row][col] = static_cast<int>(value);
            } else {
                points->GetIntValue(row, col, &p[row][col]);
            }
        }
        if (m_flipped)
            p[row][1] = m_height - p[row][1];
    }
    pins.ReleaseInput(1);
    IplImage* image = pins.OutputImage(0);
    if (image == nullptr)
        return E_FAIL;
    if (m_type.load() == kRect)
        iplDrawRectangle(image, p[0][0], p[0][1], p[1][0], p[1][1], m_drawValue.load(), 1);
    else
        iplDrawLine(image, p[0][0], p[0][1], p[1][0], p[1][1], m_drawValue.load(), 1);
    return S_OK;
}

STDMETHODIMP CDraw2PointElement::SavePrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    std::memcpy(pData, &m_record, sizeof m_record);
    return S_OK;
}

HRESULT CDraw2PointElement::OnLoadPrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    std::memcpy(&m_record, pData, sizeof m_record);
    return S_OK;
}
