// Where the parameter selection dialog of CentroidsCalc puts its controls, in dialog units of its
// 8-point font: the stick figure's picture and the check box that sits on each of its crosses.
// The picture is drawn from the same table, so the crosses stay under the boxes.
#pragma once

#include <array>

#include "centroids_calc_vector.h"

namespace ztr::analysisextras {

// One dialog unit in pixels of the dialog font (1.5 across, 1.625 down).
constexpr int DialogUnitsX(int units) {
    return units * 3 / 2;
}
constexpr int DialogUnitsY(int units) {
    return units * 13 / 8;
}

inline constexpr int kSelectionDialog = 22022;
inline constexpr int kSelectionDialogWidth = 110;
inline constexpr int kSelectionDialogHeight = 135;
inline constexpr int kFigureLeft = 12;
inline constexpr int kFigureTop = 4;
inline constexpr int kFigureWidth = 81;
inline constexpr int kFigureHeight = 111;
inline constexpr int kFigurePixelsWide = 121;
inline constexpr int kFigurePixelsHigh = 180;
inline constexpr int kBoxSize = 8;

struct SelectionBox {
    int id;
    int x;
    int y;
    SilhouetteFlag flag;
};

// The "&Area" box stands below the figure (27 x 10 units); the others are the crosses.
inline constexpr SelectionBox kAreaBox = {22020, 34, 104, kSelectArea};
inline constexpr std::array<SelectionBox, kSilhouetteFlags - 1> kFigureBoxes = {{
    {22036, 18, 9, kSelectBRect},
    {22031, 48, 51, kSelectCog},
    {22027, 48, 16, kSelectHead},
    {22028, 42, 28, kSelectShoulderLeft},
    {22025, 55, 28, kSelectShoulderRight},
    {22029, 32, 35, kSelectElbowLeft},
    {22023, 64, 35, kSelectElbowRight},
    {22030, 21, 44, kSelectHandLeft},
    {22022, 74, 44, kSelectHandRight},
    {22032, 37, 77, kSelectKneeLeft},
    {22033, 60, 77, kSelectKneeRight},
    {22034, 25, 93, kSelectFootLeft},
    {22035, 72, 93, kSelectFootRight},
}};
inline constexpr int kSetAllButton = 22021;
inline constexpr int kSetNoneButton = 22037;

}  // namespace ztr::analysisextras
