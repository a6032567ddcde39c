#include "optical_flow_blocks.h"

#include <algorithm>
#include <cmath>

#include "pin_locks.h"

using namespace ztr::analysis;

namespace {

// The corner refinement of both passes: a 11 × 11 window, no zero zone, ten iterations.
constexpr int kSubPixHalfWindow = 5;
constexpr int kSubPixIterations = 10;
constexpr double kEpsilon = 0.1;
constexpr int kFlowWindow = 30;
constexpr int kFlowLevels = 3;
constexpr int kFlowIterations = 10;

}  // namespace

CCalcOpticalFlowPyrLk::~CCalcOpticalFlowPyrLk() {
    FreeFrames();
}

void CCalcOpticalFlowPyrLk::FreeFrames() {
    if (m_previousFrame != nullptr)
        iplDeallocate(m_previousFrame, IPL_IMAGE_ALL);
    m_previousFrame = nullptr;
}

STDMETHODIMP CCalcOpticalFlowPyrLk::Init() {
    ZTR_IMAGE_INIT_DATA format{};
    ZTR_MATRIX_INIT_DATA shape{};
    if (!ReadImageFormat(this, 0, &format) || !ReadMatrixShape(*this, 1, &shape))
        return E_FAIL;
    if (shape.nCol != 2 || shape.nRow < 1) {
        Message("Invalid input matrix dimension\n", ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    if (format.iDepth == IPL_DEPTH_1U) {
        Message("The depht of input image can't be 1 bit\n", ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    m_width = format.iWidth;
    m_height = format.iHeight;
    m_count = shape.nRow;
    m_floatPoints = shape.bIsFloat != 0;
    m_previous.assign(static_cast<std::size_t>(m_count), IplPoint2D32f{0, 0});
    m_current.assign(static_cast<std::size_t>(m_count), IplPoint2D32f{0, 0});
    m_status.assign(static_cast<std::size_t>(m_count), 1);
    m_firstFrame = true;
    // The points of a new run come from its input, never from an earlier run's (0, 0) arrays.
    m_seeded = false;
    return SUCCEEDED(SetOutputInitData(0, &shape)) ? S_OK : E_FAIL;
}

bool CCalcOpticalFlowPyrLk::ReadInputPoints(IDTMatrix* matrix,
                                            std::vector<IplPoint2D32f>* points) const {
    points->resize(static_cast<std::size_t>(m_count));
    const float right = static_cast<float>(std::max(m_width - 1, 0));
    const float bottom = static_cast<float>(std::max(m_height - 1, 0));
    for (int i = 0; i < m_count; ++i) {
        double x = 0;
        double y = 0;
        if (m_floatPoints) {
            if (FAILED(matrix->GetDoubleValue(i, 0, &x)) ||
                FAILED(matrix->GetDoubleValue(i, 1, &y)))
                return false;
        } else {
            int ix = 0;
            int iy = 0;
            if (FAILED(matrix->GetIntValue(i, 0, &ix)) || FAILED(matrix->GetIntValue(i, 1, &iy)))
                return false;
            x = ix;
            y = iy;
        }
        // A point picked outside the picture is followed from the nearest edge pixel.
        (*points)[static_cast<std::size_t>(i)] = {std::clamp(static_cast<float>(x), 0.0f, right),
                                                  std::clamp(static_cast<float>(y), 0.0f, bottom)};
    }
    return true;
}

void CCalcOpticalFlowPyrLk::Refine(IplImage* image, IplPoint2D32f* points, int count) const {
    iplFindCornerSubPix(image, points, count, kSubPixHalfWindow, kSubPixHalfWindow, -1, -1,
                        kSubPixIterations, 0);
}

HRESULT CCalcOpticalFlowPyrLk::OnExecute() {
    CIplErrorCheck check(this);
    CPinLocks pins(*this);
    IplImage* image = pins.InputImage(0);
    if (image == nullptr)
        return E_FAIL;
    IDTMatrix* input = pins.InputMatrix(1);
    if (input == nullptr)
        return E_FAIL;
    if (m_noCalc.load() != 0) {
        pins.ReleaseAll();
        return pins.Output(0) != nullptr ? S_OK : E_FAIL;
    }
    std::vector<IplPoint2D32f> given;
    if (!ReadInputPoints(input, &given))
        return E_FAIL;
    if (m_firstFrame) {
        FreeFrames();
        m_previousFrame = iplCloneImage(image);
        if (m_previousFrame == nullptr)
            return E_FAIL;
        m_firstFrame = false;
    }
    if (!m_seeded) {
        // One call refines every point as calls point by point would: each on its own window.
        m_previous = given;
        Refine(image, m_previous.data(), m_count);
        m_seeded = true;
    }
    iplCalcOpticalFlowPyrLK(m_previousFrame, image, m_previous.data(), m_current.data(), m_count,
                            kFlowWindow, kFlowWindow, kFlowLevels, m_status.data(), kFlowIterations,
                            kEpsilon);
    iplCopy(image, m_previousFrame);
    IDTMatrix* output = pins.OutputMatrix(0);
    if (output == nullptr)
        return E_FAIL;
    auto write = [&](int row, double x, double y) {
        if (m_floatPoints) {
            output->SetDoubleValue(row, 0, x);
            output->SetDoubleValue(row, 1, y);
        } else {
            output->SetIntValue(row, 0, static_cast<int>(x));
            output->SetIntValue(row, 1, static_cast<int>(y));
        }
    };
    std::vector<IplPoint2D32f> refined = m_current;
    Refine(image, refined.data(), m_count);
    for (int i = 0; i < m_count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (m_status[k] == 0) {
            m_seeded = false;
            output->SetValidFlag(FALSE);
            break;
        }
        const IplPoint2D32f tracked = refined[k];
        if (std::fabs(tracked.x - given[k].x) < kTolerance &&
            std::fabs(tracked.y - given[k].y) < kTolerance) {
            m_previous[k] = tracked;
            // Nearest, ties to even (the default rounding mode).
            write(i, std::nearbyint(tracked.x), std::nearbyint(tracked.y));
        } else {
            m_seeded = false;
            write(i, std::trunc(m_previous[k].x), std::trunc(m_previous[k].y));
        }
        output->SetValidFlag(TRUE);
    }
    return S_OK;
}

STDMETHODIMP CCalcOpticalFlowPyrLk::Done() {
    FreeFrames();
    m_previous.clear();
    m_current.clear();
    m_status.clear();
    m_firstFrame = false;
    return S_OK;
}

CSnakeImage::~CSnakeImage() {
    FreeReference();
}

void CSnakeImage::FreeReference() {
    if (m_reference != nullptr)
        iplDeallocate(m_reference, IPL_IMAGE_ALL);
    m_reference = nullptr;
}

HRESULT CSnakeImage::OnParamChanged(int /*ID*/) {
    m_loadRequested.store(true);
    return S_OK;
}

STDMETHODIMP CSnakeImage::Init() {
    ZTR_IMAGE_INIT_DATA format{};
    if (!ReadImageFormat(this, 0, &format))
        return E_FAIL;
    format.iDepth = IPL_DEPTH_32F;
    format.iNumberOfChannels = 1;
    if (FAILED(DeclareImageOutput(this, 0, format)) || FAILED(DeclareImageOutput(this, 1, format)))
        return E_FAIL;
    FreeReference();
    return S_OK;
}

STDMETHODIMP CSnakeImage::Start() {
    IPLBlock::Start();
    m_loadRequested.store(true);
    return S_OK;
}

HRESULT CSnakeImage::OnExecute() {
    CIplErrorCheck check(this);
    CPinLocks pins(*this);
    IplImage* image = pins.InputImage(0);
    if (image == nullptr)
        return E_FAIL;
    if (m_loadRequested.exchange(false) || m_reference == nullptr) {
        FreeReference();
        m_reference = iplCloneImage(image);
        return S_OK;
    }
    IplImage* velX = pins.OutputImage(0);
    if (velX == nullptr)
        return E_FAIL;
    IplImage* velY = pins.OutputImage(1);
    if (velY == nullptr)
        return E_FAIL;
    iplCalcOpticalFlowLK(image, m_reference, kWindow, kWindow, velX, velY);
    return S_OK;
}

STDMETHODIMP CSnakeImage::Done() {
    FreeReference();
    return S_OK;
}

HRESULT CCannyCornerDetect::SetLow(int value) {
    if (value > m_high.load()) {
        Message("Low_Threshold must be <= High_Threshold\n", ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    m_low.store(value);
    return S_OK;
}

HRESULT CCannyCornerDetect::SetHigh(int value) {
    if (value < m_low.load()) {
        Message("High_Threshold must be >= Low_Threshold\n", ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    m_high.store(value);
    return S_OK;
}

HRESULT CCannyCornerDetect::SetAperture(int value) {
    if (value != 3 && value != 5 && value != 7) {
        Message("The Aperture Value must be 3 or 5 or 7\n", ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    m_aperture.store(value);
    return S_OK;
}

STDMETHODIMP CCannyCornerDetect::Init() {
    if (!ReadImageFormat(this, 0, &m_format))
        return E_FAIL;
    if (m_format.iDepth != IPL_DEPTH_8U) {
        Message("The Depth of the input image must be 8 bit unsigned.\n", ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    if (m_format.iNumberOfChannels != 1) {
        Message("Multiple Channel Image isn't supported.\n", ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    if (m_format.bFlipped != FALSE) {
        Message(
            "CCannyCornerDetect::Init -- Flipped images are not supported. Use the Convert "
            "block to set the origin to the top-left pixel.\n",
            ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    return DeclareImageOutput(this, 0, m_format);
}

HRESULT CCannyCornerDetect::OnExecute() {
    CIplErrorCheck check(this);
    CPinLocks pins(*this);
    IplImage* src = pins.InputImage(0);
    if (src == nullptr)
        return E_FAIL;
    IplImage* dst = pins.OutputImage(0);
    if (dst == nullptr)
        return E_FAIL;
    iplCanny(src, dst, m_low.load(), m_high.load(), m_aperture.load());
    return S_OK;
}
