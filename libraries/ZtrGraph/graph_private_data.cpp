#include "graph_private_data.h"

#include "zontara/datatypes/le_codec.h"

namespace {

constexpr DWORD kFontOffset = 20;
constexpr DWORD kCustomOffset = 80;
constexpr DWORD kWndOffset = 144;
constexpr DWORD kHeadOffset = 240;
constexpr DWORD kSpareOffset = 244;

}  // namespace

void StoreGraphPrivateData(const CGraphPrivateData& data, BYTE* out) {
    ztr::le::StoreU32(out + 0, data.PlotColor);
    ztr::le::StoreU32(out + 4, data.GridColor);
    ztr::le::StoreU32(out + 8, data.BgndColor);
    ztr::le::StoreU32(out + 12, data.RulerColor);
    ztr::le::StoreU32(out + 16, data.LabelColor);
    StoreLogFont(data.LabelFont, out + kFontOffset);
    for (int i = 0; i < 16; ++i) {
        ztr::le::StoreU32(out + kCustomOffset + 4 * i, data.CustomColors[i]);
    }
    StoreZtrWndSettings(data.WndSettings, out + kWndOffset);
    ztr::le::StoreU32(out + kHeadOffset, data.HeadColor);
    ztr::le::StoreU32(out + kSpareOffset, data.Spare);
}

BOOL LoadGraphPrivateData(const BYTE* in, DWORD size, CGraphPrivateData* data) {
    if (in == nullptr || size != kGraphPrivateDataSize) {
        return FALSE;
    }
    CGraphPrivateData loaded;
    loaded.PlotColor = ztr::le::LoadU32(in + 0);
    loaded.GridColor = ztr::le::LoadU32(in + 4);
    loaded.BgndColor = ztr::le::LoadU32(in + 8);
    loaded.RulerColor = ztr::le::LoadU32(in + 12);
    loaded.LabelColor = ztr::le::LoadU32(in + 16);
    loaded.LabelFont = LoadLogFont(in + kFontOffset);
    for (int i = 0; i < 16; ++i) {
        loaded.CustomColors[i] = ztr::le::LoadU32(in + kCustomOffset + 4 * i);
    }
    LoadZtrWndSettings(in + kWndOffset, kZtrWndSettingsStoredSize, &loaded.WndSettings);
    loaded.HeadColor = ztr::le::LoadU32(in + kHeadOffset);
    loaded.Spare = ztr::le::LoadU32(in + kSpareOffset);
    *data = loaded;
    return TRUE;
}
