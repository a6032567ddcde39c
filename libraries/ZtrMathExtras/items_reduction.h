// The reductions of ItemsOperation: one class per statistic, each reducing rows x columns items
// given as 32-bit integers or as doubles to one double.
#pragma once

#include <memory>

class CItemsReduction {
public:
    CItemsReduction() = default;
    CItemsReduction(int rows, int columns) {
        SetRows(rows);
        SetColumns(columns);
    }
    virtual ~CItemsReduction() = default;

    // Stored only when not negative; false otherwise.
    bool SetRows(int rows);
    bool SetColumns(int columns);

    // Reduce rows x columns items into *result and return true; with fewer items than the
    // statistic needs (one; two for the sample variance and deviation) return false and leave
    // *result alone.
    virtual bool ReduceInts(const int* items, double* result) const = 0;
    virtual bool ReduceDoubles(const double* items, double* result) const = 0;

protected:
    // rows x columns, 0 when the product is not positive.
    long Count() const;

private:
    int m_rows = 0;
    int m_columns = 0;
};

// The reduction of operation index 0 ("Max") to 6 ("RMS"); none for another index.
std::unique_ptr<CItemsReduction> CreateItemsReduction(int operation, int rows = 0, int columns = 0);
