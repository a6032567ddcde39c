// ReduceBits: fewer intensity levels ("Levels" steps over the output's range), into the input's
// depth or a narrower one, with noise and dithering. The largest "Levels" the block takes follows
// the width of its data (2^w + 1 for w bits): the width the "destination depth" names, or, with
// "Same as input", the input's from Init to Done; the host is told whenever that bound changes,
// and a "Levels" above the new bound is lowered to it.
#pragma once

#include <atomic>
#include <climits>

#include "image_pass.h"
#include "imaging_block.h"

class CReduceBits : public ztr::oldsdk::IPLBlock<CReduceBits> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        using P = ZtrParamDecl<CReduceBits>;
        return ZtrDeclare<CReduceBits>(
            {.clsid = &CLSID_ReduceBits,
             .version = "2.2",
             .libraries = "Imaging.Conversion",
             .icons = ZtrIcons<22063>,
             .description = "Reduce the number of intensity levels in an image."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}},
            ZtrParams<CReduceBits, 4>{
                {P(0, "destination depth", ZTRP_COMBO_PARAM,
                   ZtrAccessors<&CReduceBits::Depth, &CReduceBits::SetDepth>{},
                   ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Same as input", "1 bit", "8 bit unsigned",
                                        "16 bit unsigned", "32 bit signed">)
                     .OnlyOptions(),
                 // The bounds are the editor's: the block takes any noise it is given.
                 P(1, "Noise", ZTRP_INTEGER_PARAM, &CReduceBits::m_noise, kDesignRun)
                     .Min(0)
                     .Max(100),
                 P(2, "Dithering type", ZTRP_COMBO_PARAM,
                   ZtrAccessors<&CReduceBits::Dithering, &CReduceBits::SetDithering>{}, kDesignRun)
                     .Options(ZtrLabels<"No dithering", "Floid-Steinberg", "Jarvice-Judice-Ninke",
                                        "Stucki">)
                     .OnlyOptions(),
                 P(3, "Levels", ZTRP_INTEGER_PARAM,
                   ZtrAccessors<&CReduceBits::Levels, &CReduceBits::SetLevels>{}, kDesignRun)
                     .Min(2)
                     .Max(kWidestLevels)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("ReduceBits", "Lab_Kelvora_Qarn.Quorrin.ReduceBits")

    static constexpr int kLevelsParam = 3;
    // The bound of "Levels" while the data's width is 32 bits or still open.
    static constexpr double kWidestLevels = INT_MAX;

    // The bound of "Levels" for data of `bits` bits (the depth's width without its sign).
    static double LevelsBoundForBits(int bits);
    // The output depth of a "destination depth" index for an input of `inputDepth`.
    static int DepthOf(int index, int inputDepth);
    // The image operation's dithering code of a "Dithering type" index.
    static int DitherCodeOf(int index);

    int Depth() const { return m_depth.load(); }
    // Fixes the bound of "Levels" from the depth it names (the widest for "Same as input").
    HRESULT SetDepth(int index);
    int Dithering() const { return m_dithering.load(); }
    HRESULT SetDithering(int index);
    int Levels() const { return m_levels.load(); }
    // E_FAIL above the current bound.
    HRESULT SetLevels(int levels);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;
    STDMETHOD(Done)() override;

private:
    // Sets the bound (in the parameter's declaration too), lowers "Levels" to it when above and
    // tells the host that "Levels" changed.
    void BoundLevels(double bound);

    std::atomic<int> m_depth{0};
    std::atomic<int> m_noise{0};
    std::atomic<int> m_dithering{0};
    std::atomic<int> m_ditherCode{IPL_DITHER_NONE};
    std::atomic<int> m_levels{INT_MAX};

    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};
