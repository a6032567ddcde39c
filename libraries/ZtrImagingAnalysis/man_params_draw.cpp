#include "man_params_draw.h"

#include <cstring>

#include "media/ipl_features.h"
#include "pin_locks.h"

using namespace ztr::analysis;

namespace {

constexpr COLORREF kLightGrey = 0x00AAAAAA;
constexpr int kCrossHalf = 5;

// The twelve points in drawing order: the centre of gravity, then the body from head to feet.
constexpr int kPointColumns[] = {kCogX,       kHeadX,       kShoulderLeftX, kShoulderRightX,
                                 kElbowLeftX, kElbowRightX, kHandLeftX,     kHandRightX,
                                 kKneeLeftX,  kKneeRightX,  kFootLeftX,     kFootRightX};

}  // namespace

CManParamsDraw::CManParamsDraw() {
    m_dwPrivateDataSize = sizeof(Record);
    for (COLORREF& c : m_record.colours)
        c = kLightGrey;
}

HRESULT CManParamsDraw::OnParamChanged(int ID) {
    if (ID < 3)
        return S_OK;
    const int colour = ID - 3;
    COLORREF chosen = m_record.colours[colour];
    if (ChooseColour(&chosen, m_record.custom)) {
        m_record.colours[colour] = chosen;
        if (m_pScheduler != nullptr)
            UpdateDrawColors();
    }
    return S_OK;
}

void CManParamsDraw::UpdateDrawColors() {
    for (int i = 0; i < 3; ++i)
        m_drawValues[i].store(DrawValueOf(m_record.colours[i], m_threeChannels));
}

STDMETHODIMP CManParamsDraw::Check() {
    ZTR_IMAGE_INIT_DATA format{};
    if (!ReadImageFormat(this, 0, &format))
        return E_FAIL;
    if (format.iNumberOfChannels != 1 && format.iNumberOfChannels != 3) {
        Message("Only 1 or 3 channel images are supported.\n", ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    m_threeChannels = format.iNumberOfChannels == 3;
    m_width = format.iWidth;
    m_height = format.iHeight;
    m_flipped = format.bFlipped != FALSE;
    ZTR_MATRIX_INIT_DATA shape{};
    if (!ReadMatrixShape(*this, 1, &shape) || !IsManParamsShape(shape)) {
        Message(kIncorrectVector, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    UpdateDrawColors();
    return S_OK;
}

void CManParamsDraw::DrawCross(IplImage* image, int x, int y, int value) const {
    iplDrawLine(image, x - kCrossHalf, y, x + kCrossHalf, y, value, 1);
    iplDrawLine(image, x, y - kCrossHalf, x, y + kCrossHalf, value, 1);
}

void CManParamsDraw::DrawLine(IplImage* image, const int* from, const int* to, int value) const {
    iplDrawLine(image, from[0], from[1], to[0], to[1], value, 1);
}

HRESULT CManParamsDraw::OnExecute() {
    CIplErrorCheck check(this);
    CPinLocks pins(*this);
    IDTMatrix* matrix = pins.InputMatrix(1);
    if (matrix == nullptr)
        return S_OK;
    IplImage* image = pins.OutputImage(0);
    int* values = nullptr;
    if (image == nullptr || FAILED(matrix->GetIntMatrix(&values)) || values == nullptr)
        return S_OK;
    int v[kManParamsColumns];
    std::memcpy(v, values, sizeof v);
    const int W = m_width;
    const int H = m_height;
    auto inside = [&](int column) {
        return v[column] >= 0 && v[column] < W && v[column + 1] >= 0 && v[column + 1] < H;
    };
    bool valid[kManParamsColumns] = {};
    for (int column : kPointColumns)
        valid[column] = inside(column);
    const bool boxValid = inside(kBRectLeft) && inside(kBRectRight);
    // Vertical coordinates are drawn in memory rows.
    if (m_flipped) {
        for (int column = kBRectTop; column < kManParamsColumns; column += 2) {
            // A point outside the picture is not drawn: it keeps its (maybe extreme) value.
            if (v[column] >= 0 && v[column] <= H)
                v[column] = H - v[column];
        }
    }
    if (m_drawBRect.load() != 0 && boxValid)
        iplDrawRectangle(image, v[kBRectLeft], v[kBRectTop], v[kBRectRight], v[kBRectBottom],
                         m_drawValues[kBRectColour].load(), 1);
    if (m_drawCogs.load() != 0) {
        const int value = m_drawValues[kCogsColour].load();
        for (int column : kPointColumns) {
            if (valid[column])
                DrawCross(image, v[column], v[column + 1], value);
        }
    }
    if (!valid[kCogX])
        return S_OK;
    const int value = m_drawValues[kLinesColour].load();
    auto at = [&](int column) { return &v[column]; };
    auto join = [&](int a, int b) {
        if (valid[a] && valid[b])
            DrawLine(image, at(a), at(b), value);
    };
    switch (m_lines.load()) {
        case kHierarchical:
            join(kHeadX, kCogX);
            join(kShoulderLeftX, kShoulderRightX);
            if (valid[kShoulderLeftX] && valid[kElbowLeftX]) {
                join(kShoulderLeftX, kElbowLeftX);
                join(kHandLeftX, kElbowLeftX);
            }
            if (valid[kShoulderRightX] && valid[kElbowRightX]) {
                join(kShoulderRightX, kElbowRightX);
                join(kHandRightX, kElbowRightX);
            }
            if (valid[kKneeLeftX]) {
                join(kCogX, kKneeLeftX);
                join(kFootLeftX, kKneeLeftX);
            }
            if (valid[kKneeRightX]) {
                join(kCogX, kKneeRightX);
                join(kFootRightX, kKneeRightX);
            }
            break;
        case kCentral:
            for (int column :
                 {kHeadX, kShoulderLeftX, kElbowLeftX, kHandLeftX, kShoulderRightX, kElbowRightX,
                  kHandRightX, kKneeLeftX, kFootLeftX, kKneeRightX, kFootRightX})
                join(column, kCogX);
            break;
        default:
            break;
    }
    return S_OK;
}

STDMETHODIMP CManParamsDraw::SavePrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    std::memcpy(pData, &m_record, sizeof m_record);
    return S_OK;
}

HRESULT CManParamsDraw::OnLoadPrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    std::memcpy(&m_record, pData, sizeof m_record);
    return S_OK;
}
