#include "text_files.h"

#include <locale.h>
#include <sys/stat.h>

#include <climits>

namespace ztr::math {

namespace {

// The C locale on this thread for a read: "1.5" is one number whatever the process locale.
class CReadLocale {
public:
    CReadLocale() : m_previous(uselocale(Locale())) {}
    ~CReadLocale() { uselocale(m_previous); }
    CReadLocale(const CReadLocale&) = delete;
    CReadLocale& operator=(const CReadLocale&) = delete;

private:
    static locale_t Locale() {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
        return locale;
    }
    locale_t m_previous;
};

}  // namespace

MatrixHeader ReadMatrixHeader(std::FILE* file) {
    CReadLocale cLocale;
    MatrixHeader header;
    char separator = 0;
    if (std::fscanf(file, "%d", &header.rows) != 1) {
        header.rows = 0;
        return header;
    }
    if (std::fscanf(file, "%c", &separator) != 1 || std::fscanf(file, "%d", &header.columns) != 1) {
        header.columns = 0;
    }
    return header;
}

bool IsHoldableHeader(const MatrixHeader& header) {
    if (header.rows < 0 || header.columns < 0) {
        return false;
    }
    return static_cast<long long>(header.rows) * header.columns <= INT_MAX;
}

bool ReadMatrixValues(std::FILE* file, const MatrixHeader& header, std::vector<double>* values) {
    CReadLocale cLocale;
    values->clear();
    const long long count = static_cast<long long>(header.rows) * header.columns;
    for (long long i = 0; i < count; ++i) {
        double value = 0.0;
        if (std::fscanf(file, "%lf", &value) != 1) {
            return false;
        }
        values->push_back(value);
    }
    return true;
}

bool ReadVectorLength(std::FILE* file, int* length) {
    CReadLocale cLocale;
    return std::fscanf(file, "%d", length) == 1;
}

long long BytesLeft(std::FILE* file) {
    struct stat status {};
    const long position = std::ftell(file);
    if (position < 0 || ::fstat(::fileno(file), &status) != 0 || status.st_size < position) {
        return 0;
    }
    return static_cast<long long>(status.st_size) - position;
}

VectorValue ReadVectorValue(std::FILE* file, double* value) {
    CReadLocale cLocale;
    float single = 0.0f;
    const int read = std::fscanf(file, "%f", &single);
    if (read == 1) {
        *value = single;
        return VectorValue::kValue;
    }
    return read == EOF ? VectorValue::kEnd : VectorValue::kNotANumber;
}

}  // namespace ztr::math
