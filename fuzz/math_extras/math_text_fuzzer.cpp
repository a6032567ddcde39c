// Any bytes as a matrix file and as a vector file: the readers never read outside what they hold,
// and never allocate from a count the file gives (the matrix reader keeps only the numbers it
// actually read).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "text_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    bytes.push_back('\0');
    if (std::FILE* file = fmemopen(bytes.data(), size, "r")) {
        const ztr::math::MatrixHeader header = ztr::math::ReadMatrixHeader(file);
        std::vector<double> values;
        if (ztr::math::IsHoldableHeader(header)) {
            ztr::math::ReadMatrixValues(file, header, &values);
        }
        if (values.size() > size) {
            __builtin_trap();  // more numbers than bytes
        }
        std::fclose(file);
    }
    if (std::FILE* file = fmemopen(bytes.data(), size, "r")) {
        int length = 0;
        if (ztr::math::ReadVectorLength(file, &length)) {
            double value = 0.0;
            for (std::size_t i = 0; i <= size; ++i) {
                if (ztr::math::ReadVectorValue(file, &value) != ztr::math::VectorValue::kValue) {
                    break;
                }
            }
        }
        std::fclose(file);
    }
    return 0;
}
