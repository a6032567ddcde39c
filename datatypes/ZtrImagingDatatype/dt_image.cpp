#include "dt_image.h"

#include <bit>
#include <cstring>
#include <new>
#include <span>

#include "dib_draw.h"
#include "image_pixel.h"
#include "image_texts.h"
#include "ipl_quiet.h"

// Elements of 16 and 32 bits are kept in the host's order and serialised as they lie; the
// serialised form is little-endian, which is the host's.
static_assert(std::endian::native == std::endian::little);

namespace {

using Twin = ztr::DispTable<CDTImage>;

std::span<const Twin::Member> TwinMembers() {
    constexpr DISPID first = ztr::datatype::kDispIdFirstTyped;
    static constexpr Twin::Member kMembers[] = {
        Twin::Get<&CDTImage::get_Pixel>("Pixel", first),
        Twin::Get<&CDTImage::get_Height>("Height", first + 1),
        Twin::Get<&CDTImage::get_Width>("Width", first + 2),
        Twin::Get<&CDTImage::get_Depth>("Depth", first + 3),
    };
    return kMembers;
}

// A new image for the record, zero-filled; NULL when the library refuses it.
IplImage* CreateImage(const ZTR_IMAGE_INIT_DATA& d, const ImageNames& names) {
    CIplQuietScope quiet;
    IplImage* image = iplCreateImageHeader(
        d.iNumberOfChannels, d.bAlphaChannel ? d.iNumberOfChannels : 0, d.iDepth, names.colorModel,
        names.channelSeq, d.bPixelOrder ? IPL_DATA_ORDER_PIXEL : IPL_DATA_ORDER_PLANE,
        d.bFlipped ? IPL_ORIGIN_BL : IPL_ORIGIN_TL,
        d.bAlignQuadWord ? IPL_ALIGN_QWORD : IPL_ALIGN_DWORD, d.iWidth, d.iHeight, nullptr, nullptr,
        nullptr, nullptr);
    if (!image)
        return nullptr;
    if (d.iDepth == IPL_DEPTH_32F)
        iplAllocateImageFP(image, 1, 0.0f);
    else
        iplAllocateImage(image, 1, 0);
    if (!image->imageData) {
        iplDeallocate(image, IPL_IMAGE_HEADER);
        return nullptr;
    }
    return image;
}

}  // namespace

CDTImage::CDTImage(const CLSID* pCLSID)
    : CZtrDatatype(pCLSID, IID_IDTImage, IID_IDTImageDisp), m_csInfoStr(kImageUnconstructedText) {}

CDTImage::~CDTImage() {
    ReleaseImage();
}

void CDTImage::ReleaseImage() {
    // The object owns the header and the data only: a region or mask a block hangs on the image
    // for the time of a call stays the block's.
    iplDeallocate(m_pIplImage, IPL_IMAGE_HEADER | IPL_IMAGE_DATA);
    m_pIplImage = nullptr;
    m_bDIBReady = false;
    std::memset(&m_bmi, 0, sizeof m_bmi);
}

STDMETHODIMP CDTImage::Init(void* pInitData) {
    if (!pInitData)
        return E_FAIL;
    const ZTR_IMAGE_INIT_DATA d = ZtrImageInitDataFromBytes(pInitData);
    ImageNames names;
    if (!ImageNamesOf(d.eColorModel, &names))
        return E_FAIL;
    IplImage* image = CreateImage(d, names);
    if (!image)
        return E_FAIL;
    std::string info;
    try {
        info = ImageInfoText(d, names);
    } catch (const std::bad_alloc&) {
        iplDeallocate(image, IPL_IMAGE_HEADER | IPL_IMAGE_DATA);
        return E_FAIL;
    }
    ReleaseImage();
    m_pIplImage = image;
    initData = d;
    std::memcpy(m_initBytes, pInitData, sizeof m_initBytes);
    m_bDIBReady = BuildDisplayHeader(d, *image, &m_bmi);
    m_csInfoStr.swap(info);
    return S_OK;
}

STDMETHODIMP CDTImage::Done() {
    ReleaseImage();
    m_csInfoStr = kImageDoneText;
    return S_OK;
}

STDMETHODIMP CDTImage::CopyFrom(IZontaraDatatype* pDatatype) {
    if (!pDatatype)
        return E_POINTER;
    IDTImage* source = nullptr;
    if (FAILED(pDatatype->QueryInterface(IID_IDTImage, reinterpret_cast<void**>(&source))))
        return E_FAIL;
    void* picture = nullptr;
    const HRESULT hr = source->GetIplImage(&picture);
    source->Release();
    auto* from = static_cast<IplImage*>(picture);
    IplImage* to = m_pIplImage;
    if (FAILED(hr) || !from || !to || !from->imageData)
        return E_FAIL;
    if (from == to)
        return S_OK;
    if (from->width != to->width || from->height != to->height || from->depth != to->depth ||
        from->nChannels != to->nChannels)
        return E_FAIL;
    CIplQuietScope quiet;
    iplCopy(from, to);
    return quiet.Status() == IPL_StsOk ? S_OK : E_FAIL;
}

STDMETHODIMP CDTImage::Serialize(void* pStream) {
    if (!m_pIplImage)
        return S_OK;
    if (!pStream)
        return E_POINTER;
    std::memcpy(pStream, m_pIplImage->imageData, static_cast<std::size_t>(m_pIplImage->imageSize));
    return S_OK;
}

STDMETHODIMP CDTImage::Unserialize(DWORD dwSize, void* pStream) {
    if (!m_pIplImage)
        return dwSize == 0 ? S_OK : E_FAIL;
    if (dwSize != static_cast<DWORD>(m_pIplImage->imageSize))
        return E_FAIL;
    if (!pStream)
        return E_POINTER;
    std::memcpy(m_pIplImage->imageData, pStream, dwSize);
    return S_OK;
}

STDMETHODIMP CDTImage::GetInfoStr(unsigned char** ppchInfo) {
    return ztr::datatype::HandOutText(m_csInfoStr, ppchInfo);
}

STDMETHODIMP CDTImage::GetInitData(void** ppInitData) {
    if (!ppInitData)
        return E_POINTER;
    *ppInitData = m_initBytes;
    return S_OK;
}

STDMETHODIMP CDTImage::GetInitDataSize(DWORD* pdwSize) {
    if (!pdwSize)
        return E_POINTER;
    *pdwSize = static_cast<DWORD>(sizeof m_initBytes);
    return S_OK;
}

STDMETHODIMP CDTImage::GetSerializedSize(DWORD* pdwSize) {
    if (!pdwSize)
        return E_POINTER;
    *pdwSize = m_pIplImage ? static_cast<DWORD>(m_pIplImage->imageSize) : 0;
    return S_OK;
}

STDMETHODIMP CDTImage::GetIplImage(void** ppIplImg) {
    if (!ppIplImg)
        return E_POINTER;
    *ppIplImg = m_pIplImage;
    return S_OK;
}

STDMETHODIMP CDTImage::GetDIBHeader(void** ppBmpHdr) {
    if (!ppBmpHdr)
        return E_POINTER;
    if (!m_bDIBReady) {
        *ppBmpHdr = nullptr;
        return E_FAIL;
    }
    *ppBmpHdr = &m_bmi;
    return S_OK;
}

STDMETHODIMP CDTImage::RefreshFromDIB(void* pBmpHdr) {
    if (!m_pIplImage || !pBmpHdr)
        return E_FAIL;
    CIplQuietScope quiet;
    iplConvertFromDIB(static_cast<BITMAPINFOHEADER*>(pBmpHdr), m_pIplImage);
    return quiet.Status() == IPL_StsOk ? S_OK : E_FAIL;
}

STDMETHODIMP CDTImage::DrawImage(HDC hdc) {
    if (!m_bDIBReady)
        return E_FAIL;
    const int rows =
        DrawDib(hdc, m_bmi, m_pIplImage->imageData, 0, 0, initData.iWidth, initData.iHeight, 0, 0);
    return rows > 0 ? S_OK : E_FAIL;
}

STDMETHODIMP CDTImage::DrawImageEx(HDC hdc, int xSrc, int ySrc, int dxSrc, int dySrc, int xDst,
                                   int yDst) {
    if (!m_bDIBReady)
        return E_FAIL;
    const int rows =
        DrawDib(hdc, m_bmi, m_pIplImage->imageData, xSrc, ySrc, dxSrc, dySrc, xDst, yDst);
    return rows > 0 ? S_OK : E_FAIL;
}

STDMETHODIMP CDTImage::get_Pixel(LONG row, LONG col, LONG channel, VARIANT* pVal) {
    if (!pVal)
        return E_POINTER;
    if (row < 0 || row >= initData.iHeight || col < 0 || col >= initData.iWidth || channel < 0 ||
        channel >= initData.iNumberOfChannels)
        return E_FAIL;
    if (!m_pIplImage || !m_pIplImage->imageData)
        return E_ACCESSDENIED;
    return ReadImagePixel(*m_pIplImage, row, col, channel, pVal);
}

STDMETHODIMP CDTImage::get_Height(LONG* pVal) {
    if (!pVal)
        return E_POINTER;
    *pVal = initData.iHeight;
    return S_OK;
}

STDMETHODIMP CDTImage::get_Width(LONG* pVal) {
    if (!pVal)
        return E_POINTER;
    *pVal = initData.iWidth;
    return S_OK;
}

STDMETHODIMP CDTImage::get_Depth(LONG* pVal) {
    if (!pVal)
        return E_POINTER;
    *pVal = initData.iDepth;
    return S_OK;
}

HRESULT CDTImage::TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) {
    return Twin::GetIDsOfNames(TwinMembers(), IID_NULL, rgszNames, cNames, rgDispId);
}

HRESULT CDTImage::TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                             VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    return Twin::Invoke(TwinMembers(), *this, dispIdMember, IID_NULL, wFlags, pDispParams,
                        pVarResult, pExcepInfo, puArgErr);
}
