// Draw2PointElement: a line or a rectangle between the two points of a 2 × 2 matrix, drawn in
// place on the picture in the block's colour; an invalid point matrix leaves the picture as it is.
#pragma once

#include <atomic>

#include "analysis_block.h"
#include "colour_chooser.h"

class CDraw2PointElement : public ztr::oldsdk::IPLBlock<CDraw2PointElement> {
public:
    enum Type { kLine = 0, kRect = 1 };

    static constexpr auto Declare() {
        using namespace ztr::analysis;
        using P = ZtrParamDecl<CDraw2PointElement>;
        return ZtrDeclare<CDraw2PointElement>(
            {.clsid = &CLSID_Draw2PointElement,
             .version = "2.2",
             .libraries = "Imaging.Draw",
             .icons = ZtrIcons<22007, 22006>,
             .description = "Draw a Line or a Rect in the Input Image"},
            ZtrInputs<2>{{ImageInput("srcImage"), MatrixInput("srcPoints")}},
            ZtrOutputs<1>{{ImageInPlaceOutput("dstImage")}},
            ZtrParams<CDraw2PointElement, 2>{
                {P(0, "Type", ZTRP_COMBO_PARAM,
                   ZtrAccessors<&CDraw2PointElement::TypeOf, &CDraw2PointElement::SetType>{},
                   kDesignRun)
                     .Options(ZtrLabels<"Line", "Rect">),
                 P(1, "Set Color", ZTRP_DESIGNTIME_FLAG)}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("Draw2PointElement", "Kelvora.OpenCv.2PointElement")

    // The private data: 68 bytes.
    struct Record {
        COLORREF colour;
        COLORREF custom[ztr::analysis::kCustomColours];
    };
    static_assert(sizeof(Record) == 68);

    CDraw2PointElement();

    int TypeOf() const { return m_type.load(); }
    // The item modulo 2; selects the type's icon.
    HRESULT SetType(int item);
    // "Set Color" opens the chooser.
    HRESULT OnParamChanged(int ID);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    HRESULT OnLoadPrivateData(void* pData) override;

    int DrawValue() const { return m_drawValue.load(); }

private:
    void UpdateDrawColor() {
        m_drawValue.store(ztr::analysis::DrawValueOf(m_record.colour, m_threeChannels));
    }

    std::atomic<int> m_type{kLine};
    Record m_record{};
    std::atomic<int> m_drawValue{0};
    int m_width = 0;
    int m_height = 0;
    bool m_flipped = false;
    bool m_threeChannels = false;
    bool m_floatPoints = false;
};
