// The numbers of ManParamsShow's popup: the seventeen texts of its fields for a silhouette
// parameter vector, and where each field sits on the stick figure (dialog units of the 197 × 181
// popup).
#pragma once

#include <array>
#include <string>

namespace ztr::analysis {

inline constexpr int kShowFields = 17;
inline constexpr int kShowWidthUnits = 197;
inline constexpr int kShowHeightUnits = 181;

struct ShowField {
    int id;
    int x, y, width, height;
};

// In the order of the texts below: the box's corners, width and height, the area, the centre
// of gravity, then the body from head to feet.
extern const ShowField kShowFieldTable[kShowFields];

std::array<std::string, kShowFields> ParamShowTexts(const int* vector);

}  // namespace ztr::analysis
