// ExtractChannel: one channel ("Channel", from 1) of a multichannel image as a one-channel grey
// image. Init holds the channel to the input's channels; afterwards a channel beyond them is
// refused, and the block's face shows the channel taken (channels 1 to 3; any other shows the
// first face).
#pragma once

#include <atomic>

#include "image_pass.h"
#include "imaging_block.h"
#include "media/ipl_blocks/channel_regions.h"

class CImageExtractChannel : public ztr::oldsdk::IPLBlock<CImageExtractChannel> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CImageExtractChannel>(
            {.clsid = &CLSID_ImageExtractChannel,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             .icons = ZtrIcons<22041, 22042, 22043>,
             .description = "Extract a channel from a multichannel image."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}},
            ZtrParams<CImageExtractChannel, 1>{
                {ZtrParamDecl<CImageExtractChannel>(
                     0, "Channel", ZTRP_INTEGER_PARAM,
                     ZtrAccessors<&CImageExtractChannel::Channel,
                                  &CImageExtractChannel::SetChannel>{},
                     kDesignRun)
                     .Min(1)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("ExtractChannel", "Lab_Kelvora_Qarn.Quorrin.ExtractChannel")

    // The icon that shows a channel.
    static int IconOf(int channel) { return channel >= 1 && channel <= 3 ? channel - 1 : 0; }

    int Channel() const { return m_channel.load(); }
    // Before Init only stores; after it refuses a channel beyond the input's with E_FAIL and
    // shows the icon of an accepted one.
    HRESULT SetChannel(int channel);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;
    STDMETHOD(Done)() override;

private:
    // Set from the editor while the block runs; the next frame copies the channel it holds then.
    std::atomic<int> m_channel{1};
    // The input's channels once Init made the region, 0 before and after Done.
    std::atomic<int> m_inputChannels{0};
    ztr::iplblocks::CChannelRegions<1> m_region;

    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};
