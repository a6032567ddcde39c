#include "flashbus_card.h"

#include <algorithm>
#include <cstring>

namespace ztr::flashbus {

namespace fb = ztr::capture::flashbus;

namespace {

int Load16(const std::uint8_t* p) {
    return static_cast<int>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}

}  // namespace

HRESULT CFlashBusCard::Open(CZtrBlock& block) {
    m_driver = fb::Installed();
    if (m_driver == nullptr || m_driver->Open() != 0) {
        block.PrintError("FlashBus MX Initialization Failed.\n");
        return E_FAIL;
    }
    m_open = true;
    DWORD_PTR board = 0;
    if (m_driver->GetMiscParm(fb::kParamBoardType, &board) == -1 || board != fb::kBoardMx332) {
        block.PrintError("FlashBus MX 332 card not detected.\n");
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CFlashBusCard::ReadFrameSize(CZtrBlock& block) {
    DWORD_PTR address = 0;
    if (m_driver->GetMiscParm(fb::kParamVideoParams, &address) == -1 || address == 0) {
        block.PrintError("FB_GetMiscParm FAILED!\n");
        return E_FAIL;
    }
    const auto* record = reinterpret_cast<const std::uint8_t*>(address);
    m_width = Load16(record + fb::kPixelsPerLineOffset);
    m_height = Load16(record + fb::kLinesOffset);
    if (Load16(record + fb::kFieldModeOffset) != 1) {
        m_height *= 2;
    }
    return S_OK;
}

HRESULT CFlashBusCard::TakeMemory(CZtrBlock& block, DWORD frames) {
    fb::OffscreenMemory memory;
    const std::size_t needed =
        static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 3;
    const bool got = m_driver->GetOffscreenMemory(&memory, 65536) != -1;
    // The copies read up to three frames' bytes: memory the driver says it lacks is never read.
    if (!got || memory.frames < frames || memory.frameMemory == 0 ||
        memory.bytesAvailable < needed) {
        block.PrintError(
            "FlashBusMx: not enough pre-allocated memory available for offscreen display, only %d "
            "bytes available.\nPlease increase to at least %d bytes.\n",
            got ? static_cast<int>(memory.bytesAvailable) : 0, static_cast<int>(needed));
        return E_FAIL;
    }
    m_memory = memory.frameMemory;
    m_memoryBytes = memory.bytesAvailable;
    return S_OK;
}

void CFlashBusCard::Close() {
    if (m_open && m_driver != nullptr) {
        m_driver->Close();
    }
    m_open = false;
    m_memory = 0;
    m_memoryBytes = 0;
    m_driver.reset();
}

void CFlashBusCard::CopyOut(std::size_t offset, int bytesPerPixel, IplImage* image) {
    m_driver->BeforeCopy(1);
    if (m_memory == 0 || image == nullptr || image->imageData == nullptr) {
        return;
    }
    const std::size_t row =
        static_cast<std::size_t>(m_width) * static_cast<std::size_t>(bytesPerPixel);
    const int rows = std::min(m_height, image->height);
    const auto* source = reinterpret_cast<const std::uint8_t*>(m_memory) + offset;
    const std::size_t copied = std::min(row, static_cast<std::size_t>(image->widthStep));
    for (int y = 0; y < rows; ++y) {
        if (offset + (static_cast<std::size_t>(y) + 1) * row > m_memoryBytes) {
            break;
        }
        std::memcpy(image->imageData + static_cast<std::ptrdiff_t>(y) * image->widthStep,
                    source + static_cast<std::size_t>(y) * row, copied);
    }
}

DWORD PollingPeriodMs(double fps) {
    return fps > 0.0 ? static_cast<DWORD>(1000.0 / fps) : 0;
}

}  // namespace ztr::flashbus
