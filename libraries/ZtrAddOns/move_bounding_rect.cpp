// MoveBoundingRect: the pixels of a rectangle of the input image copied into an otherwise black
// image of the same format, placed by a reference point (its centre, top-left or bottom-left
// corner) at a position given by two parameters.
#include <algorithm>
#include <cstdlib>

#include "addons_block.h"
#include "media/ipl_blocks/ipl_block.h"

namespace ztr::addons {
namespace {

enum ReferencePoint { kCenter = 0, kTopLeft = 1, kBottomLeft = 2 };

class CMoveBoundingRect : public CZtrDeclaredBlock<CMoveBoundingRect, IPLBlock> {
public:
    static constexpr auto Declare() {
        using Self = CMoveBoundingRect;
        using Position = ZtrAccessors<&Self::Coordinate, &Self::SetCoordinate>;
        return ZtrDeclare<Self>(
            ImagingMeta({.clsid = &CLSID_AddOnsMoveBoundingRect,
                         .name = "MoveBoundingRect",
                         .company = kVendorSpaced,
                         .version = "2.1",
                         .libraries = "Imaging.Operations",
                         .icons = ZtrIcons<22018>,
                         .description = "This block extracts from the input image the given "
                                        "rectangle and copies it in the output image in the "
                                        "position provided as parameter."}),
            ZtrInputs<2>{{ImageInput("Input image"),
                          MatrixInput("Bounding rectangle", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ImageOutput("Output image")}},
            ZtrParams<Self, 3>{{
                ZtrParamDecl<Self>{0, "Reference point", ZTRP_COMBO_PARAM, &Self::m_reference,
                                   kDesignRun}
                    .Options(ZtrLabels<"Center", "Top left", "Bottom left">)
                    .OnlyOptions(),
                ZtrParamDecl<Self>{1, "Center X", ZTRP_INTEGER_PARAM, Position{}, kDesignRunMin}
                    .Min(0)
                    .Unit("pixels"),
                ZtrParamDecl<Self>{2, "Center Y", ZTRP_INTEGER_PARAM, Position{}, kDesignRunMin}
                    .Min(0)
                    .Unit("pixels"),
            }});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    // The position parameters are named after the reference point they place.
    HRESULT OnParamChanged(int ID) {
        if (ID != 0) {
            return S_OK;
        }
        int reference;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            reference = m_reference;
        }
        static constexpr const char* kLabels[][2] = {
            {"Center X", "Center Y"}, {"Left", "Top"}, {"Left", "Bottom"}};
        SetParamLabel(1, kLabels[reference][0]);
        SetParamLabel(2, kLabels[reference][1]);
        NotifyParamChange(1);
        NotifyParamChange(2);
        return S_OK;
    }

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA format{};
        if (!ReadImageFormat(this, 0, &format)) {
            PrintError(
                "CMoveBoundingRect::Init -- An error occurred while getting the input init "
                "data.\n");
            return E_FAIL;
        }
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            m_width = format.iWidth;
            m_height = format.iHeight;
        }
        DeclareImageOutput(this, 0, format);
        return S_OK;
    }

    STDMETHOD(Check)() override {
        ZTR_MATRIX_INIT_DATA format{};
        if (!ReadMatrixFormat(this, 1, &format)) {
            PrintError(
                "CMoveBoundingRect::Check -- An error occurred while getting the input init "
                "data.\n");
            return E_FAIL;
        }
        if (format.nRow != 2 || format.nCol != 2) {
            PrintError(
                "CMoveBoundingRect::Check -- The input rectangle must be provided as a 2x2 "
                "matrix.\n");
            return E_FAIL;
        }
        if (format.bIsFloat != 0) {
            PrintError(
                "CMoveBoundingRect::Check -- The input rectangle must be provided as a matrix of "
                "integer numbers.\n");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        int reference, cx, cy, width, height;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            reference = m_reference;
            cx = m_x;
            cy = m_y;
            width = m_width;
            height = m_height;
        }
        CLockedPins pins(this);
        auto* input = pins.Input<IDTImage>(0);
        auto* rectangle = pins.Input<IDTMatrix>(1);
        auto* output = pins.Output<IDTImage>(0);
        if (!pins.Held()) {
            PrintError("CMoveBoundingRect::Execute -- An error occurred in the locking phase.\n");
            return E_FAIL;
        }
        IplImage* source = IplOf(input);
        IplImage* destination = IplOf(output);
        if (source == nullptr || destination == nullptr) {
            PrintError(
                "CMoveBoundingRect::Execute -- An error occurred while getting an ipl image.\n");
            return E_FAIL;
        }
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        rectangle->GetIntValue(0, 0, &x1);
        rectangle->GetIntValue(0, 1, &y1);
        rectangle->GetIntValue(1, 0, &x2);
        rectangle->GetIntValue(1, 1, &y2);
        const int w = std::abs(x2 - x1);
        const int h = std::abs(y1 - y2);
        if (!IsValid(rectangle) || w == 0 || h == 0 || w >= width || h >= height) {
            iplCopy(source, destination);
            return S_OK;
        }
        const int sourceRow = source->origin == IPL_ORIGIN_BL ? height - h - y1 : y1;
        IplROI* from = iplCreateROI(0, x1, sourceRow, w, h);
        if (from == nullptr) {
            PrintError(
                "CMoveBoundingRect::Execute -- An error occurred while allocating an ipl ROI.\n");
            return E_FAIL;
        }
        IplROI* const sourceOwn = source->roi;
        source->roi = from;
        iplSet(destination, 0);

        int X;
        if (cx < 0 || cx > width - 1) {
            PrintWarning(
                "CMoveBoundingRect::Execute -- The x coordinate parameter is out of range. The "
                "bounding rectangle will be pasted in the center of the image.\n");
            X = width / 2 - w / 2;
        } else {
            X = reference == kCenter ? cx - w / 2 : cx;
        }
        X = std::clamp(X, 0, width - w);
        int Y;
        if (cy < 0 || cy > height - 1) {
            PrintWarning(
                "CMoveBoundingRect::Execute -- The y coordinate parameter is out of range. The "
                "bounding rectangle will be pasted in the center of the image.\n");
            Y = height / 2 - h / 2;
        } else {
            Y = reference == kCenter ? cy - h / 2 : reference == kTopLeft ? cy : cy - h;
        }
        Y = std::clamp(Y, 0, height - h);
        if (destination->origin == IPL_ORIGIN_BL) {
            Y = height - Y - h;
        }

        IplROI* to = iplCreateROI(0, X, Y, w, h);
        if (to == nullptr) {
            PrintError(
                "CMoveBoundingRect::Execute -- An error occurred while allocating an ipl ROI.\n");
            source->roi = sourceOwn;
            iplDeleteROI(from);
            return E_FAIL;
        }
        IplROI* const destinationOwn = destination->roi;
        destination->roi = to;
        iplCopy(source, destination);
        source->roi = sourceOwn;
        destination->roi = destinationOwn;
        iplDeleteROI(from);
        iplDeleteROI(to);
        return S_OK;
    }

private:
    int Coordinate(int ID) {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        return ID == 1 ? m_x : m_y;
    }

    // Once the image's size is known (from Init on) a position off the image is refused, but
    // the call succeeds: the editor is told to read the kept value again.
    HRESULT SetCoordinate(int ID, int value) {
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            const int size = ID == 1 ? m_width : m_height;
            if (!IsConnectedToScheduler() || size <= 0 || (value >= 0 && value <= size - 1)) {
                (ID == 1 ? m_x : m_y) = value;
                return S_OK;
            }
        }
        PrintWarning(ID == 1 ? "CMoveBoundingRect::SetParam -- Invalid value of the x coordinate "
                               "parameter. The old value will be kept.\n"
                             : "CMoveBoundingRect::SetParam -- Invalid value of the y coordinate "
                               "parameter. The old value will be kept.\n");
        NotifyParamChange(ID);
        return S_OK;
    }

    int m_reference = kCenter;
    int m_x = 176;
    int m_y = 144;
    // From Init: the image's size (0 before).
    int m_width = 0;
    int m_height = 0;
};

}  // namespace
}  // namespace ztr::addons

ZTR_DECLARED_COMPONENT(AddOnsMoveBoundingRect, ztr::addons::CMoveBoundingRect);
