// The rectangular neighbourhood of the blur and the rank filters: its columns and rows and the
// anchor at their middle, which follows them. Set from the editor while the block runs, read once
// per Execute: the four move together under the block's parameter lock.
#pragma once

namespace ztr::imaging {

struct CNeighbourhood {
    int columns = 3;
    int rows = 3;
    // Where the default anchor stands (columns / 2, rows / 2 of the default size).
    int anchorX = 1;
    int anchorY = 1;

    void SetColumns(int value) {
        columns = value;
        anchorX = value / 2;
    }
    void SetRows(int value) {
        rows = value;
        anchorY = value / 2;
    }
};

}  // namespace ztr::imaging
