// The list behind each kind of static record of a library (components, typed interfaces, common
// tasks). Records enter it while the library's static objects are built and leave it while they
// are destroyed, which the loader serialises, so the list takes no lock.
//
// A constant-initialised aggregate: a record built during any translation unit's static
// initialisation finds the list ready. The array grows by one slot per record; a leaving record
// empties its slot, and the array is freed with the last record.
#pragma once

#include <cstring>

namespace ztr::sdk {

template <typename Record>
struct RecordList {
    Record** slots;
    int length;  // slots in the array
    int count;   // records in it

    // Appends the record and returns its index.
    int Enter(Record* record) {
        auto** grown = new Record*[length + 1];
        if (length > 0)
            std::memcpy(grown, slots, sizeof(Record*) * length);
        delete[] slots;
        grown[length] = record;
        slots = grown;
        ++count;
        return length++;
    }

    void Leave(int index) {
        if (index < 0 || index >= length || slots[index] == nullptr)
            return;
        slots[index] = nullptr;
        if (--count == 0) {
            delete[] slots;
            slots = nullptr;
            length = 0;
        }
    }

    // NULL outside 0 <= i < count, and for a slot whose record has already left.
    Record* At(int i) const { return i >= 0 && i < count && i < length ? slots[i] : nullptr; }
};

// A private copy of text (strlen + 1 bytes); NULL for NULL.
char* CopyRecordText(const char* text);
void FreeRecordText(char*& text);

}  // namespace ztr::sdk
