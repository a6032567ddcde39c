// What a plot looks like: its two axes and everything else a graph block's parameters and private
// data say about it, handed to the plot as one record.
#pragma once

#include <string>

#include "log_font.h"
#include "platform/types.h"

struct CGraphAxis {
    double start = 0.0;
    double length = 0.0;   // the axis ends at start + length
    double spacing = 0.0;  // between grid lines and tick labels

    // The automatic grid: a line every tenth of the axis.
    void SetRange(double newStart, double newLength) {
        start = newStart;
        length = newLength;
        spacing = newLength / 10.0;
    }
};

enum GraphRangeMode { kRangeFixed = 0, kRangeAutomatic = 1 };
enum GraphGridMode { kGridDisabled = 0, kGridFixed = 1, kGridAutomatic = 2 };
enum GraphStroke { kStrokeSolid = 0, kStrokeDash, kStrokeDot, kStrokeDashDot, kStrokeDashDotDot };

struct CGraphSettings {
    CGraphAxis X;
    CGraphAxis Y;
    double WrapAround = 0.0;  // percent; only the plot against time uses it
    double FadeAmount = 0.0;  // percent of the trail that fades
    int RangeMode = kRangeFixed;
    int PlotTickness = 1;
    int HeadRadius = 1;
    BOOL DrawHead = FALSE;
    int PlotStroke = kStrokeSolid;
    int GridMode = kGridAutomatic;
    std::string XLabel;
    std::string YLabel;
    BOOL XRuler = TRUE;
    BOOL YRuler = TRUE;
    COLORREF PlotColor = RGB(255, 255, 0);
    COLORREF GridColor = RGB(0, 128, 0);
    COLORREF BgndColor = RGB(0, 0, 0);
    COLORREF LabelColor = RGB(192, 192, 192);
    COLORREF RulerColor = RGB(100, 100, 100);
    COLORREF HeadColor = RGB(255, 255, 0);
    LOGFONT LabelFont = DefaultLabelFont();
    std::string SkinFile;  // empty: no skin
};
