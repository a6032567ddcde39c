#include "items_reduction.h"

#include <cmath>

#include "element_arithmetic.h"

bool CItemsReduction::SetRows(int rows) {
    if (rows < 0) {
        return false;
    }
    m_rows = rows;
    return true;
}

bool CItemsReduction::SetColumns(int columns) {
    if (columns < 0) {
        return false;
    }
    m_columns = columns;
    return true;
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

// (Σx² − (Σx)² / N) × (1 / (N − 1)): one item gives 0 × infinity, not a number.
template <class T>
double SampleVariance(const T* items, long n) {
    const double sum = SumOf(items, n);
    const double count = static_cast<double>(n);
    return (SumOfSquares(items, n) - std::pow(sum, 2.0) / count) * (1.0 / (count - 1.0));
}

// A reduction written once for both item types: Reduce(items, n) with n ≥ 1.
template <class Derived>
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
        if (n < 1) {
            return false;
        }
        *result = Derived::Reduce(items, n);
        return true;
    }
};

// A later item replaces the extreme only when it compares beyond it, so not-a-number items are
// passed over unless they come first.
class CItemsMax : public CItemsReductionOf<CItemsMax> {
public:
    using CItemsReductionOf::CItemsReductionOf;
    template <class T>
    static double Reduce(const T* items, long n) {
        T best = items[0];
        for (long i = 1; i < n; ++i) {
            if (items[i] > best) {
                best = items[i];
            }
        }
        return static_cast<double>(best);
    }
};

class CItemsMin : public CItemsReductionOf<CItemsMin> {
public:
    using CItemsReductionOf::CItemsReductionOf;
    template <class T>
    static double Reduce(const T* items, long n) {
        T best = items[0];
        for (long i = 1; i < n; ++i) {
            if (items[i] < best) {
                best = items[i];
            }
        }
        return static_cast<double>(best);
    }
};

class CItemsSum : public CItemsReductionOf<CItemsSum> {
public:
    using CItemsReductionOf::CItemsReductionOf;
    template <class T>
    static double Reduce(const T* items, long n) {
        return SumOf(items, n);
    }
};

class CItemsMean : public CItemsReductionOf<CItemsMean> {
public:
    using CItemsReductionOf::CItemsReductionOf;
    template <class T>
    static double Reduce(const T* items, long n) {
        return SumOf(items, n) / static_cast<double>(n);
    }
};

class CItemsVariance : public CItemsReductionOf<CItemsVariance> {
public:
    using CItemsReductionOf::CItemsReductionOf;
    template <class T>
    static double Reduce(const T* items, long n) {
        return SampleVariance(items, n);
    }
};

class CItemsStdDev : public CItemsReductionOf<CItemsStdDev> {
public:
    using CItemsReductionOf::CItemsReductionOf;
    template <class T>
    static double Reduce(const T* items, long n) {
        return std::sqrt(SampleVariance(items, n));
    }
};

class CItemsRms : public CItemsReductionOf<CItemsRms> {
public:
    using CItemsReductionOf::CItemsReductionOf;
    template <class T>
    static double Reduce(const T* items, long n) {
        return std::sqrt(SumOfSquares(items, n) / static_cast<double>(n));
    }
};

}  // namespace

std::unique_ptr<CItemsReduction> CreateItemsReduction(int operation, int rows, int columns) {
    switch (operation) {
        case 0:
            return std::make_unique<CItemsMax>(rows, columns);
        case 1:
            return std::make_unique<CItemsMin>(rows, columns);
        case 2:
            return std::make_unique<CItemsSum>(rows, columns);
        case 3:
            return std::make_unique<CItemsMean>(rows, columns);
        case 4:
            return std::make_unique<CItemsVariance>(rows, columns);
        case 5:
            return std::make_unique<CItemsStdDev>(rows, columns);
        case 6:
            return std::make_unique<CItemsRms>(rows, columns);
        default:
            return nullptr;
    }
}
