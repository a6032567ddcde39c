#include "rescale_function.h"

#include "element_arithmetic.h"

double CRescaleFunction::Map(double x) const {
    if (x < m_input.min) {
        return AtInputMin();
    }
    if (x > m_input.max) {
        return AtInputMax();
    }
    // An empty input range divides zero by zero at its bound: not a number, as the user's
    // settings ask.
    return (AtInputMax() - AtInputMin()) / (m_input.max - m_input.min) * (x - m_input.min) +
           AtInputMin();
}

int CRescaleFunction::Map(int n) const {
    using ztr::math::TruncToInt;
    if (n < TruncToInt(m_input.min)) {
        return TruncToInt(AtInputMin());
    }
    if (n > TruncToInt(m_input.max)) {
        return TruncToInt(AtInputMax());
    }
    return TruncToInt((AtInputMax() - AtInputMin()) / (m_input.max - m_input.min) *
                          (static_cast<double>(n) - m_input.min) +
                      AtInputMin());
}

std::unique_ptr<CRescaleFunction> CreateRescaleFunction(int mode, RescaleRange input,
                                                        RescaleRange output) {
    switch (mode) {
        case 0:
            return std::make_unique<CLinearRescale>(input, output);
        case 1:
            return std::make_unique<CInverseLinearRescale>(input, output);
        default:
            return nullptr;
    }
}
