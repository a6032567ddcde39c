// Test images of any layout, read and written element by element with layout arithmetic of the
// tests' own, and the exchange of arrays with the numpy/OpenCV oracle.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "media/ipl.h"

namespace ztr::ipl::testing {

struct Layout {
    int depth = IPL_DEPTH_8U;
    int channels = 1;
    int order = IPL_DATA_ORDER_PIXEL;
    int origin = IPL_ORIGIN_TL;
    int align = IPL_ALIGN_4BYTES;
};

struct ImageDeleter {
    void operator()(IplImage* image) const;
};
using Image = std::unique_ptr<IplImage, ImageDeleter>;

// A zero-filled image (no region of interest).
Image MakeImage(const Layout& layout, int width, int height);

// Element (x, memory row y, channel c) of the whole image, regardless of any region.
double At(const IplImage& image, int x, int y, int c = 0);
void SetAt(IplImage& image, int x, int y, int c, double value);

// Every element in row, column, channel order; Fill takes values of that shape.
std::vector<double> Elements(const IplImage& image);
void Fill(IplImage& image, const std::vector<double>& values);
// Deterministic values covering the depth's range, its extremes included.
void FillPattern(IplImage& image, int seed);

// numpy's .npy files of float64 (any shape) and of raw bytes.
void WriteNpy(const std::string& path, const std::vector<double>& values,
              const std::vector<int>& shape);
void WriteImage(const std::string& path, const IplImage& image);  // shape (height, width, c)
void WriteBytes(const std::string& path, const IplImage& image);  // imageSize bytes

// Named numbers as a JSON object, for the oracle to read what a case did.
using Facts = std::vector<std::pair<std::string, double>>;
void WriteFacts(const std::string& path, const Facts& facts);
// An image's depth (bits, negative when signed, 1-bit as 1 and float as 32), whether it is
// planar and, when it has one, its region of interest (x, y, w, h, coi), each name prefixed by
// `side` and "_".
void AddLayout(Facts& facts, const std::string& side, const IplImage& image);

// A fresh folder for one oracle case.
std::string CaseFolder(const std::string& name);
// Runs the oracle script on a case folder; its exit code, with its output in `report`.
int RunOracle(const std::string& name, const std::string& folder, std::string* report);
// The same with another oracle script (a path).
int RunScript(const std::string& script, const std::string& name, const std::string& folder,
              std::string* report);

}  // namespace ztr::ipl::testing
