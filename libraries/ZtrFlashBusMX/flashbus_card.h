// What both FlashBus MX blocks do with the card: open it and check it is an MX 332, read the video
// size, get the offscreen memory the frames land in, and copy a frame out of it. Every failure is
// sent at error level in the words the blocks always used and answered E_FAIL.
#pragma once

#include <memory>

#include "platform/capture/flashbus_driver.h"
#include "platform/ipl.h"
#include "zontara/sdk/block.h"

namespace ztr::flashbus {

inline constexpr UINT kAboutDialog = 22000;
inline constexpr const char kLibraries[] = "Imaging.Input;Input.Imaging";
inline constexpr const char kVendor[] = "Vasterin";
inline constexpr const char kVersion[] = "1.0";

class CFlashBusCard {
public:
    // Steps 2 and 3 of Init: the driver opened (ordinal 2) and the board type checked (76, 46).
    HRESULT Open(CZtrBlock& block);
    // Ordinal 76 with 41: the frame size (lines doubled unless a single field is captured).
    HRESULT ReadFrameSize(CZtrBlock& block);
    // Ordinal 86: the offscreen memory, which must hold `frames` frames of `bytesPerFrame`.
    HRESULT TakeMemory(CZtrBlock& block, DWORD frames);
    // Ordinal 3 when open.
    void Close();

    // Ordinal 27, then `bytes` of the frame memory from `offset` into the image, row by row.
    void CopyOut(std::size_t offset, int bytesPerPixel, IplImage* image);

    ztr::capture::flashbus::Driver* Driver() const { return m_driver.get(); }
    bool IsOpen() const { return m_open; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    std::shared_ptr<ztr::capture::flashbus::Driver> m_driver;
    bool m_open = false;
    int m_width = 0;
    int m_height = 0;
    DWORD_PTR m_memory = 0;
    std::size_t m_memoryBytes = 0;
};

// The polling period of an "Fps" value: trunc(1000 / fps) milliseconds.
DWORD PollingPeriodMs(double fps);

}  // namespace ztr::flashbus
