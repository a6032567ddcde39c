// The FlashBus MX frame-grabber card's driver library, as the grabber blocks call it: each call
// of the maker's library (imported by ordinal) is one operation here, with a 16-bit status (-1:
// failure, unless said otherwise). The card has no Linux driver: a process has no driver until
// one is installed, so that the blocks find no card; a simulated card stands in for tests.
//
// Addresses the maker's library returned in 32-bit fields (the video parameter record, the
// offscreen frame memory) are pointer-sized here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace ztr::capture::flashbus {

// Ordinal 86's record: the offscreen memory.
struct OffscreenMemory {
    DWORD_PTR frameMemory = 0;  // field 0: where the frames are
    DWORD bytesAvailable = 0;   // field 1
    DWORD frames = 0;           // field 5: how many frames the memory holds
};

// The video parameter record (ordinal 76 with 41).
inline constexpr int kPixelsPerLineOffset = 6;
inline constexpr int kLinesOffset = 8;
inline constexpr int kFieldModeOffset = 44;
inline constexpr int kVideoParamsBytes = 48;

inline constexpr int kParamBoardType = 46;
inline constexpr int kParamVideoParams = 41;
inline constexpr int kParamSlot = 34;
inline constexpr int kParamSlotOffset = 8;
inline constexpr DWORD_PTR kBoardMx332 = 2;

class Driver {
public:
    virtual ~Driver() = default;
    virtual short Open() = 0;                                        // ordinal 2: 0 on success
    virtual short Close() = 0;                                       // ordinal 3
    virtual short GetMiscParm(int parameter, DWORD_PTR* value) = 0;  // ordinal 76
    virtual short SetMiscParam(int parameter, DWORD_PTR value) = 0;  // ordinal 77
    virtual short SetVideoConfig(int format, int a, int input, int b) = 0;      // ordinal 16
    virtual short VideoOffscreen(int width, int height, int bits, int a) = 0;   // ordinal 73
    virtual short GetOffscreenMemory(OffscreenMemory* memory, DWORD size) = 0;  // ordinal 86
    virtual short VideoLive(int on, int a) = 0;                                 // ordinal 32
    virtual short BeforeCopy(int a) = 0;                                        // ordinal 27
};

// The process's driver (NULL: none installed, no card).
void Install(std::shared_ptr<Driver> driver);
std::shared_ptr<Driver> Installed();

// A simulated card: its offscreen memory holds, for every live slot, the test pattern
// (test_pattern.h) of the frame counter, which advances at every BeforeCopy; monochrome slots hold
// Gray8 frames of the pattern shifted by 64 × slot in luma, the colour slot a Bgr24 frame. Every
// call is recorded ("76 46", "16 4 2 0 0", ...), and any ordinal can be made to fail.
struct SimulatedCardSetup {
    DWORD_PTR boardType = kBoardMx332;
    int pixelsPerLine = 64;
    int lines = 24;
    int fieldMode = 2;         // 1: single field (lines as they are); otherwise both (lines × 2)
    DWORD frames = 3;          // the memory record's field 5
    std::vector<int> failing;  // ordinals that answer -1 (ordinal 2 answers 1)
};

class SimulatedCard : public Driver {
public:
    explicit SimulatedCard(SimulatedCardSetup setup);

    short Open() override;
    short Close() override;
    short GetMiscParm(int parameter, DWORD_PTR* value) override;
    short SetMiscParam(int parameter, DWORD_PTR value) override;
    short SetVideoConfig(int format, int a, int input, int b) override;
    short VideoOffscreen(int width, int height, int bits, int a) override;
    short GetOffscreenMemory(OffscreenMemory* memory, DWORD size) override;
    short VideoLive(int on, int a) override;
    short BeforeCopy(int a) override;

    std::vector<std::string> Calls() const;
    bool IsOpen() const;
    // The frame counter the memory shows now.
    std::uint64_t Frame() const;
    // The card input routed to slot k (-1: none).
    int InputOfSlot(int slot) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace ztr::capture::flashbus
