// CGraphPrivateData: what a graph block keeps in the patch beside its parameters (248 bytes,
// little-endian): the colours, the label font, the colour dialog's custom colours and the
// window's settings record.
#pragma once

#include "log_font.h"
#include "platform/types.h"
#include "zontara/sdk/gui/ztr_wnd_settings.h"

struct CGraphPrivateData {
    COLORREF PlotColor = RGB(255, 255, 0);
    COLORREF GridColor = RGB(0, 128, 0);
    COLORREF BgndColor = RGB(0, 0, 0);
    COLORREF RulerColor = RGB(100, 100, 100);
    COLORREF LabelColor = RGB(192, 192, 192);
    LOGFONT LabelFont = DefaultLabelFont();
    COLORREF CustomColors[16] = {};
    CZtrWndSettings WndSettings;
    COLORREF HeadColor = RGB(255, 255, 0);
    DWORD Spare = 0;  // carried through unchanged
};

inline constexpr DWORD kGraphPrivateDataSize = 248;

void StoreGraphPrivateData(const CGraphPrivateData& data, BYTE* out);
// FALSE, with *data unchanged, unless size is exactly kGraphPrivateDataSize: a record of another
// size is no record of these blocks.
BOOL LoadGraphPrivateData(const BYTE* in, DWORD size, CGraphPrivateData* data);
