#include "image_fixture.h"

#include "temp_folder.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace ztr::ipl::testing {

namespace {

bool Planar(const IplImage& image) {
    return image.dataOrder == IPL_DATA_ORDER_PLANE && image.nChannels > 1;
}

// Byte offset of element (x, y, c), or of its byte for 1-bit images (bit in `bit`).
std::int64_t OffsetOf(const IplImage& image, int x, int y, int c, int* bit) {
    const std::int64_t plane = Planar(image) ? std::int64_t{c} * image.widthStep * image.height : 0;
    const std::int64_t index = Planar(image) ? x : std::int64_t{x} * image.nChannels + c;
    const std::int64_t row = plane + std::int64_t{y} * image.widthStep;
    if (image.depth == IPL_DEPTH_1U) {
        *bit = static_cast<int>(7 - index % 8);
        return row + index / 8;
    }
    return row + index * (ztr::ipl::BitsOf(image.depth) / 8);
}

template <class T>
double Load(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return static_cast<double>(v);
}

template <class T>
void Store(char* p, double value) {
    const T v = static_cast<T>(value);
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

void ImageDeleter::operator()(IplImage* image) const {
    // Regions and masks in tests are borrowed (often on the stack): only header and data go.
    iplDeallocate(image, IPL_IMAGE_HEADER | IPL_IMAGE_DATA);
}

Image MakeImage(const Layout& layout, int width, int height) {
    const char* seq = layout.channels == 3 ? "BGR" : layout.channels == 4 ? "BGRA" : "GRAY";
    IplImage* image = iplCreateImageHeader(layout.channels, 0, layout.depth, "RGB", seq,
                                           layout.order, layout.origin, layout.align, width, height,
                                           nullptr, nullptr, nullptr, nullptr);
    if (image)
        iplAllocateImage(image, 1, 0);
    return Image(image);
}

double At(const IplImage& image, int x, int y, int c) {
    int bit = 0;
    const char* p = image.imageData + OffsetOf(image, x, y, c, &bit);
    switch (image.depth) {
        case IPL_DEPTH_1U:
            return (static_cast<unsigned char>(*p) >> bit) & 1;
        case IPL_DEPTH_8U:
            return Load<std::uint8_t>(p);
        case IPL_DEPTH_8S:
            return Load<std::int8_t>(p);
        case IPL_DEPTH_16U:
            return Load<std::uint16_t>(p);
        case IPL_DEPTH_16S:
            return Load<std::int16_t>(p);
        case IPL_DEPTH_32S:
            return Load<std::int32_t>(p);
        default:
            return Load<float>(p);
    }
}

void SetAt(IplImage& image, int x, int y, int c, double value) {
    int bit = 0;
    char* p = image.imageData + OffsetOf(image, x, y, c, &bit);
    switch (image.depth) {
        case IPL_DEPTH_1U:
            *p = static_cast<char>(value != 0 ? (*p | (1 << bit)) : (*p & ~(1 << bit)));
            break;
        case IPL_DEPTH_8U:
            Store<std::uint8_t>(p, value);
            break;
        case IPL_DEPTH_8S:
            Store<std::int8_t>(p, value);
            break;
        case IPL_DEPTH_16U:
            Store<std::uint16_t>(p, value);
            break;
        case IPL_DEPTH_16S:
            Store<std::int16_t>(p, value);
            break;
        case IPL_DEPTH_32S:
            Store<std::int32_t>(p, value);
            break;
        default:
            Store<float>(p, value);
            break;
    }
}

std::vector<double> Elements(const IplImage& image) {
    std::vector<double> values;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < image.nChannels; ++c)
                values.push_back(At(image, x, y, c));
    return values;
}

void Fill(IplImage& image, const std::vector<double>& values) {
    std::size_t i = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < image.nChannels; ++c)
                SetAt(image, x, y, c, values.at(i++));
}

void FillPattern(IplImage& image, int seed) {
    // A linear congruential walk over the range; every 7th element an extreme.
    const int bits = ztr::ipl::BitsOf(image.depth);
    const bool isSigned = image.depth & IPL_DEPTH_SIGN;
    const double low = image.depth == IPL_DEPTH_32F ? -1000.0
                       : isSigned                   ? -std::ldexp(1.0, bits - 1)
                                                    : 0.0;
    const double high = image.depth == IPL_DEPTH_32F ? 1000.0
                        : isSigned                   ? std::ldexp(1.0, bits - 1) - 1
                                                     : std::ldexp(1.0, bits) - 1;
    std::uint32_t state = 2654435761u * static_cast<std::uint32_t>(seed + 1);
    std::vector<double> values;
    const std::size_t count = std::size_t(image.width) * image.height * image.nChannels;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const double unit = (state >> 8) / 16777216.0;
        double v = low + unit * (high - low);
        if (i % 7 == 3)
            v = (i / 7) % 2 ? high : low;
        values.push_back(image.depth == IPL_DEPTH_32F ? std::round(v * 4) / 4 : std::floor(v));
    }
    Fill(image, values);
}

namespace {

void WriteNpyRaw(const std::string& path, const char* descr, const void* data, std::size_t bytes,
                 const std::vector<int>& shape) {
    std::string dims;
    for (int d : shape)
        dims += std::to_string(d) + ",";
    std::string header = std::string("{'descr': '") + descr +
                         "', 'fortran_order': False, 'shape': (" + dims + "), }";
    while ((10 + header.size() + 1) % 64 != 0)
        header += ' ';
    header += '\n';
    std::ofstream out(path, std::ios::binary);
    out.write("\x93NUMPY\x01\x00", 8);
    const std::uint16_t length = static_cast<std::uint16_t>(header.size());
    out.write(reinterpret_cast<const char*>(&length), 2);
    out << header;
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
}

}  // namespace

void WriteNpy(const std::string& path, const std::vector<double>& values,
              const std::vector<int>& shape) {
    WriteNpyRaw(path, "<f8", values.data(), values.size() * sizeof(double), shape);
}

void WriteImage(const std::string& path, const IplImage& image) {
    WriteNpy(path, Elements(image), {image.height, image.width, image.nChannels});
}

void WriteBytes(const std::string& path, const IplImage& image) {
    WriteNpyRaw(path, "|u1", image.imageData, static_cast<std::size_t>(image.imageSize),
                {image.imageSize});
}

void WriteFacts(const std::string& path, const Facts& facts) {
    std::ofstream out(path);
    out.precision(17);
    out << "{";
    const char* separator = "";
    for (const auto& [name, value] : facts) {
        out << separator << '"' << name << "\": " << value;
        separator = ", ";
    }
    out << "}\n";
}

void AddLayout(Facts& facts, const std::string& side, const IplImage& image) {
    const int bits = ztr::ipl::BitsOf(image.depth);
    const bool isSigned = image.depth & IPL_DEPTH_SIGN;
    facts.emplace_back(side + "_depth", isSigned ? -bits : bits);
    facts.emplace_back(side + "_planar", Planar(image) ? 1 : 0);
    if (!image.roi)
        return;
    facts.emplace_back(side + "_x", image.roi->xOffset);
    facts.emplace_back(side + "_y", image.roi->yOffset);
    facts.emplace_back(side + "_w", image.roi->width);
    facts.emplace_back(side + "_h", image.roi->height);
    facts.emplace_back(side + "_coi", image.roi->coi);
}

std::string CaseFolder(const std::string& name) {
    const auto folder = tempfolder::OwnTempFolder("ztr-ipl-oracle") / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

int RunOracle(const std::string& name, const std::string& folder, std::string* report) {
    return RunScript(ZTR_ORACLE_SCRIPT, name, folder, report);
}

int RunScript(const std::string& script, const std::string& name, const std::string& folder,
              std::string* report) {
    const std::string command =
        std::string(ZTR_SYSTEM_PYTHON) + " " + script + " " + name + " " + folder + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        *report += buffer.data();
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ztr::ipl::testing
