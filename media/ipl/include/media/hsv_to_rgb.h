// The six-sector conversion of one HSV colour to RGB.
#pragma once

// h in degrees (a value outside 0..360 falls in the last sector), s and v from 0 to 1; r, g and b
// from 0 to 1.
void ConvertHSVToRGB(double* r, double* g, double* b, double h, double s, double v);
