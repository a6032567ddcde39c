#include "man_params_show_texts.h"

#include <cstdio>

#include "man_params_vector.h"

namespace ztr::analysis {

const ShowField kShowFieldTable[kShowFields] = {
    {22022, 3, 7, 43, 10},    {22023, 148, 163, 43, 10}, {22037, 79, 163, 26, 10},
    {22032, 163, 95, 26, 10}, {22038, 134, 18, 35, 18},  {22031, 74, 78, 43, 10},
    {22024, 74, 25, 43, 10},  {22025, 52, 45, 43, 10},   {22026, 98, 45, 43, 10},
    {22027, 33, 62, 43, 10},  {22028, 117, 62, 43, 10},  {22029, 21, 80, 43, 10},
    {22030, 126, 80, 43, 10}, {22033, 46, 115, 43, 10},  {22034, 100, 115, 43, 10},
    {22035, 22, 146, 43, 10}, {22036, 120, 146, 43, 10},
};

namespace {

bool Invalid(int value) {
    return value == kManParamsInvalid;
}

std::string PointText(int x, int y) {
    if (Invalid(x) || Invalid(y))
        return "Invalid.";
    char text[32];
    std::snprintf(text, sizeof text, "(%i,%i)", x, y);
    return text;
}

std::string Number(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    return text;
}

}  // namespace

std::array<std::string, kShowFields> ParamShowTexts(const int* v) {
    std::array<std::string, kShowFields> texts;
    const bool boxInvalid = Invalid(v[kBRectLeft]) || Invalid(v[kBRectTop]) ||
                            Invalid(v[kBRectRight]) || Invalid(v[kBRectBottom]);
    texts[0] = PointText(v[kBRectLeft], v[kBRectTop]);
    texts[1] = PointText(v[kBRectRight], v[kBRectBottom]);
    texts[2] = boxInvalid ? "Invalid." : Number(ManParamsItem(v, 5));
    texts[3] = boxInvalid ? "Invalid." : Number(ManParamsItem(v, 6));
    texts[4] = Invalid(v[kArea]) ? "Invalid\narea" : "Area:\n" + Number(v[kArea]);
    int field = 5;
    for (int column = kCogX; column < kManParamsColumns; column += 2)
        texts[static_cast<std::size_t>(field++)] = PointText(v[column], v[column + 1]);
    return texts;
}

}  // namespace ztr::analysis
