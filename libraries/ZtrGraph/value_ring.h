// CValueRing: a ring of a fixed number of doubles, the newest overwriting the oldest once full.
// A position is an index into the ring's storage, kNoPosition when there is none; positions walk
// from the newest to the oldest with GetPrevious.
#pragma once

#include <vector>

class CValueRing {
public:
    static constexpr int kNoPosition = -1;

    // n >= 0; a changed capacity empties the ring, an unchanged one keeps its content.
    void SetCapacity(int n);
    void Add(double value);
    // 1 <= n <= count: forgets the n oldest values.
    void RemoveOldest(int n);
    void Reset();

    bool IsEmpty() const { return m_count == 0; }
    bool IsFull() const { return m_count == Capacity(); }
    int GetCount() const { return m_count; }
    int GetCapacity() const { return Capacity(); }

    int GetNewest() const;
    int GetOldest() const;
    // The value at pos; pos moves to the next older value, or to kNoPosition after the oldest.
    double GetPrevious(int& pos) const;
    // Wrap-around steps.
    int Prev(int pos, int n = 1) const;
    int Next(int pos, int n = 1) const;

private:
    int Capacity() const { return static_cast<int>(m_values.size()); }

    std::vector<double> m_values;
    int m_count = 0;
    int m_oldest = 0;
    int m_free = 0;
};
