// The walk over a matrix's entries, one entry at a time, in row or column order, shared by the
// blocks that turn matrices into scalar sequences and back.
#pragma once

struct CElementPosition {
    enum Order { kRowOrder, kColumnOrder };

    // Moves to the next entry of a rows x columns matrix (to the first one from the start) and
    // tells whether it is the last one. An order outside the two stays where it is, and no entry
    // is the last.
    bool Advance(int order, int rows, int columns) {
        if (order != kRowOrder && order != kColumnOrder) {
            return false;
        }
        if (row == -1 || column == -1) {
            row = 0;
            column = 0;
        } else if (order == kRowOrder) {
            if (++column >= columns) {
                column = 0;
                ++row;
            }
        } else if (++row >= rows) {
            row = 0;
            ++column;
        }
        return row >= rows - 1 && column >= columns - 1;
    }

    // Before the first entry of a matrix.
    void Restart() { row = column = -1; }

    int row = -1;
    int column = -1;
};
