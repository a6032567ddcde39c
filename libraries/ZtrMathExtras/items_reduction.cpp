#include "items_reduction.h"

#include <cmath>

#include "element_arithmetic.h"

namespace {

// A row or column count: never negative.
bool SetCount(int value, int& count) {
    if (value < 0) {
        return false;
    }
    count = value;
    return true;
}

}  // namespace

bool CItemsReduction::SetRows(int rows) {
    return SetCount(rows, m_rows);
}

bool CItemsReduction::SetColumns(int columns) {
    return SetCount(columns, m_columns);
}

long CItemsReduction::Count() const {
    const long count = static_cast<long>(m_rows) * m_columns;
    return count > 0 ? count : 0;
}

namespace {

// Σx: integer items add in 32 bits (wrapping) and the sum becomes a double afterwards.
double SumOf(const int* items, long n) {
    int sum = 0;
    for (long i = 0; i < n; ++i) {
        sum = ztr::math::WrapAdd(sum, items[i]);
    }
    return sum;
}
double SumOf(const double* items, long n) {
    double sum = 0.0;
    for (long i = 0; i < n; ++i) {
        sum += items[i];
    }
    return sum;
}

// Σx², each item taken as a double.
template <class T>
double SumOfSquares(const T* items, long n) {
    double sum = 0.0;
    for (long i = 0; i < n; ++i) {
        sum += std::pow(static_cast<double>(items[i]), 2.0);
    }
    return sum;
}

// (Σx² − (Σx)² / N) × (1 / (N − 1)), for N >= 2: of one item it has no value.
template <class T>
double SampleVariance(const T* items, long n) {
    const double sum = SumOf(items, n);
    const double count = static_cast<double>(n);
    return (SumOfSquares(items, n) - std::pow(sum, 2.0) / count) * (1.0 / (count - 1.0));
}

// A later item replaces the extreme only when it compares beyond it, so not-a-number items are
// passed over unless they come first.
template <class T, class Beyond>
double ExtremeOf(const T* items, long n, Beyond beyond) {
    T best = items[0];
    for (long i = 1; i < n; ++i) {
        if (beyond(items[i], best)) {
            best = items[i];
        }
    }
    return static_cast<double>(best);
}

// The reductions, each with Reduce(items, n) for both item types and n >= kFewestItems.
struct Max {
    static constexpr long kFewestItems = 1;
    template <class T>
    static double Reduce(const T* items, long n) {
        return ExtremeOf(items, n, [](T item, T best) { return item > best; });
    }
};
struct Min {
    static constexpr long kFewestItems = 1;
    template <class T>
    static double Reduce(const T* items, long n) {
        return ExtremeOf(items, n, [](T item, T best) { return item < best; });
    }
};
struct Sum {
    static constexpr long kFewestItems = 1;
    template <class T>
    static double Reduce(const T* items, long n) {
        return SumOf(items, n);
    }
};
struct Mean {
    static constexpr long kFewestItems = 1;
    template <class T>
    static double Reduce(const T* items, long n) {
        return SumOf(items, n) / static_cast<double>(n);
    }
};
struct Variance {
    static constexpr long kFewestItems = 2;
    template <class T>
    static double Reduce(const T* items, long n) {
        return SampleVariance(items, n);
    }
};
struct StdDev {
    static constexpr long kFewestItems = 2;
    template <class T>
    static double Reduce(const T* items, long n) {
        return std::sqrt(SampleVariance(items, n));
    }
};
struct Rms {
    static constexpr long kFewestItems = 1;
    template <class T>
    static double Reduce(const T* items, long n) {
        return std::sqrt(SumOfSquares(items, n) / static_cast<double>(n));
    }
};

// A reduction written once for both item types.
template <class Reduction>
class CItemsReductionOf : public CItemsReduction {
public:
    using CItemsReduction::CItemsReduction;
    bool ReduceInts(const int* items, double* result) const override { return Run(items, result); }
    bool ReduceDoubles(const double* items, double* result) const override {
        return Run(items, result);
    }

private:
    template <class T>
    bool Run(const T* items, double* result) const {
        const long n = Count();
        if (n < Reduction::kFewestItems) {
            return false;
        }
        *result = Reduction::Reduce(items, n);
        return true;
    }
};

}  // namespace

std::unique_ptr<CItemsReduction> CreateItemsReduction(int operation, int rows, int columns) {
    switch (operation) {
        case 0:
            return std::make_unique<CItemsReductionOf<Max>>(rows, columns);
        case 1:
            return std::make_unique<CItemsReductionOf<Min>>(rows, columns);
        case 2:
            return std::make_unique<CItemsReductionOf<Sum>>(rows, columns);
        case 3:
            return std::make_unique<CItemsReductionOf<Mean>>(rows, columns);
        case 4:
            return std::make_unique<CItemsReductionOf<Variance>>(rows, columns);
        case 5:
            return std::make_unique<CItemsReductionOf<StdDev>>(rows, columns);
        case 6:
            return std::make_unique<CItemsReductionOf<Rms>>(rows, columns);
        default:
            return nullptr;
    }
}
