// CDTImage: a picture in the image library's IplImage, shaped by its init data (size, depth,
// channels, colour model, alpha, origin, data order, row alignment), with a device-independent
// bitmap header while the picture can be drawn as one.
#pragma once

#include <string>

#include "image_format.h"
#include "platform/automation.h"
#include "platform/ipl.h"
#include "zontara/datatypes/datatype_base.h"
#include "zontara/datatypes/imaging.h"

class CDTImage final : public CZtrDatatype<IDTImage, IDTImageDisp> {
public:
    explicit CDTImage(const CLSID* pCLSID);
    ~CDTImage() override;

    static HRESULT CreateInstance(IUnknown** ppNewComponent, const CLSID* pCLSID) {
        return CreateObject<CDTImage>(ppNewComponent, pCLSID);
    }

    // A new zero-filled image for the 36-byte record (replacing any image held before). E_FAIL,
    // with the object as it was, for NULL, a colour model outside the enumeration, or a record
    // the image library refuses or cannot allocate.
    STDMETHODIMP Init(void* pInitData) override;
    STDMETHODIMP Done() override;
    // The pixels of an image of the same width, height, depth and channel count (data order and
    // alignment may differ); E_FAIL, with this image untouched, for any other source.
    STDMETHODIMP CopyFrom(IZontaraDatatype* pDatatype) override;
    // The data bytes; 0 bytes without an image.
    STDMETHODIMP Serialize(void* pStream) override;
    // Exactly the image's data size; any other size fails and leaves the image as it was.
    STDMETHODIMP Unserialize(DWORD dwSize, void* pStream) override;
    STDMETHODIMP GetInfoStr(unsigned char** ppchInfo) override;
    STDMETHODIMP GetInitData(void** ppInitData) override;
    STDMETHODIMP GetInitDataSize(DWORD* pdwSize) override;
    STDMETHODIMP GetSerializedSize(DWORD* pdwSize) override;

    STDMETHODIMP GetIplImage(void** ppIplImg) override;
    STDMETHODIMP GetDIBHeader(void** ppBmpHdr) override;
    STDMETHODIMP RefreshFromDIB(void* pBmpHdr) override;
    STDMETHODIMP DrawImage(HDC hdc) override;
    STDMETHODIMP DrawImageEx(HDC hdc, int xSrc, int ySrc, int dxSrc, int dySrc, int xDst,
                             int yDst) override;

    STDMETHODIMP get_Pixel(LONG row, LONG col, LONG channel, VARIANT* pVal) override;
    STDMETHODIMP get_Height(LONG* pVal) override;
    STDMETHODIMP get_Width(LONG* pVal) override;
    STDMETHODIMP get_Depth(LONG* pVal) override;

protected:
    HRESULT TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) override;
    HRESULT TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                       VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    void ReleaseImage();

    std::string m_csInfoStr;
    ZTR_IMAGE_INIT_DATA initData{};
    // The record as it came, handed out by GetInitData.
    BYTE m_initBytes[ZTR_IMAGE_INIT_DATA_SIZE]{};
    bool m_bDIBReady = false;
    IplImage* m_pIplImage = nullptr;
    ZTR_IMAGE_BITMAPINFO m_bmi{};
};
