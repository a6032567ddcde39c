#include "platform/capture/flashbus_driver.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/capture/test_pattern.h"

namespace ztr::capture::flashbus {

namespace {

std::mutex g_driverLock;
std::shared_ptr<Driver> g_driver;

constexpr int kSlots = 3;

}  // namespace

void Install(std::shared_ptr<Driver> driver) {
    std::lock_guard<std::mutex> guard(g_driverLock);
    g_driver = std::move(driver);
}

std::shared_ptr<Driver> Installed() {
    std::lock_guard<std::mutex> guard(g_driverLock);
    return g_driver;
}

struct SimulatedCard::State {
    SimulatedCardSetup setup;
    mutable std::mutex lock;
    std::vector<std::string> calls;
    bool open = false;
    int slot = 0;
    int format = 0;  // 4 monochrome, 2 RGB
    int slotInput[kSlots] = {-1, -1, -1};
    DWORD_PTR slotOffset[kSlots] = {0, 0, 0};
    bool live[kSlots] = {false, false, false};
    int width = 0;
    int height = 0;
    int bits = 8;
    std::uint64_t frame = 0;
    std::vector<std::uint8_t> videoParams = std::vector<std::uint8_t>(kVideoParamsBytes, 0);
    std::vector<std::uint8_t> memory;

    bool Fails(int ordinal) const {
        return std::find(setup.failing.begin(), setup.failing.end(), ordinal) !=
               setup.failing.end();
    }

    short Note(int ordinal, std::string args) {
        calls.push_back(std::to_string(ordinal) + (args.empty() ? "" : " " + args));
        return Fails(ordinal) ? short{-1} : short{0};
    }

    void Draw() {
        if (memory.empty() || width <= 0 || height <= 0) {
            return;
        }
        const std::size_t plane =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (format == 2) {
            DrawTestPattern(frame, {PixelFormat::Bgr24, width, height}, memory.data());
            return;
        }
        for (int k = 0; k < kSlots; ++k) {
            const std::size_t at = static_cast<std::size_t>(slotOffset[k]);
            if (!live[k] || at + plane > memory.size()) {
                continue;
            }
            // Each input shows its own picture: the pattern moved along by its input number.
            DrawTestPattern(frame, {PixelFormat::Gray8, width, height}, memory.data() + at);
            const auto shift = static_cast<std::uint8_t>(64 * std::max(0, slotInput[k]));
            for (std::size_t i =
                     static_cast<std::size_t>(kCounterCell) * static_cast<std::size_t>(width);
                 i < plane; ++i) {
                memory[at + i] = static_cast<std::uint8_t>(memory[at + i] + shift);
            }
        }
    }
};

SimulatedCard::SimulatedCard(SimulatedCardSetup setup) : m_state(std::make_shared<State>()) {
    m_state->setup = std::move(setup);
    auto store16 = [&](int offset, int value) {
        m_state->videoParams[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value);
        m_state->videoParams[static_cast<std::size_t>(offset) + 1] =
            static_cast<std::uint8_t>(value >> 8);
    };
    store16(kPixelsPerLineOffset, m_state->setup.pixelsPerLine);
    store16(kLinesOffset, m_state->setup.lines);
    store16(kFieldModeOffset, m_state->setup.fieldMode);
}

short SimulatedCard::Open() {
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->calls.push_back("2");
    if (m_state->Fails(2)) {
        return 1;
    }
    m_state->open = true;
    return 0;
}

short SimulatedCard::Close() {
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->open = false;
    return m_state->Note(3, "");
}

short SimulatedCard::GetMiscParm(int parameter, DWORD_PTR* value) {
    std::lock_guard<std::mutex> guard(m_state->lock);
    const short status = m_state->Note(76, std::to_string(parameter));
    if (status != 0 || value == nullptr) {
        return -1;
    }
    if (parameter == kParamBoardType) {
        *value = m_state->setup.boardType;
    } else if (parameter == kParamVideoParams) {
        *value = reinterpret_cast<DWORD_PTR>(m_state->videoParams.data());
    } else {
        *value = 0;
    }
    return 0;
}

short SimulatedCard::SetMiscParam(int parameter, DWORD_PTR value) {
    std::lock_guard<std::mutex> guard(m_state->lock);
    const short status = m_state->Note(77, std::to_string(parameter) + " " + std::to_string(value));
    if (status == 0) {
        if (parameter == kParamSlot && value < static_cast<DWORD_PTR>(kSlots)) {
            m_state->slot = static_cast<int>(value);
        } else if (parameter == kParamSlotOffset) {
            m_state->slotOffset[m_state->slot] = value;
        }
    }
    return status;
}

short SimulatedCard::SetVideoConfig(int format, int a, int input, int b) {
    std::lock_guard<std::mutex> guard(m_state->lock);
    const short status = m_state->Note(16, std::to_string(format) + " " + std::to_string(a) + " " +
                                               std::to_string(input) + " " + std::to_string(b));
    if (status == 0) {
        m_state->format = format;
        m_state->slotInput[m_state->slot] = input;
    }
    return status;
}

short SimulatedCard::VideoOffscreen(int width, int height, int bits, int a) {
    std::lock_guard<std::mutex> guard(m_state->lock);
    const short status =
        m_state->Note(73, std::to_string(width) + " " + std::to_string(height) + " " +
                              std::to_string(bits) + " " + std::to_string(a));
    if (status == 0) {
        m_state->width = width;
        m_state->height = height;
        m_state->bits = bits;
        const std::size_t bytes =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
        if (m_state->memory.size() < bytes) {
            m_state->memory.assign(bytes, 0);
        }
    }
    return status;
}

short SimulatedCard::GetOffscreenMemory(OffscreenMemory* memory, DWORD size) {
    std::lock_guard<std::mutex> guard(m_state->lock);
    const short status = m_state->Note(86, std::to_string(size));
    if (status != 0 || memory == nullptr) {
        return -1;
    }
    memory->frameMemory = reinterpret_cast<DWORD_PTR>(m_state->memory.data());
    memory->bytesAvailable = static_cast<DWORD>(m_state->memory.size());
    memory->frames = m_state->setup.frames;
    return 0;
}

short SimulatedCard::VideoLive(int on, int a) {
    std::lock_guard<std::mutex> guard(m_state->lock);
    const short status = m_state->Note(32, std::to_string(on) + " " + std::to_string(a));
    if (status == 0) {
        m_state->live[m_state->slot] = on != 0;
        m_state->Draw();
    }
    return status;
}

short SimulatedCard::BeforeCopy(int a) {
    std::lock_guard<std::mutex> guard(m_state->lock);
    const short status = m_state->Note(27, std::to_string(a));
    ++m_state->frame;
    m_state->Draw();
    return status;
}

std::vector<std::string> SimulatedCard::Calls() const {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->calls;
}

bool SimulatedCard::IsOpen() const {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->open;
}

std::uint64_t SimulatedCard::Frame() const {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->frame;
}

int SimulatedCard::InputOfSlot(int slot) const {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return slot >= 0 && slot < kSlots ? m_state->slotInput[slot] : -1;
}

}  // namespace ztr::capture::flashbus
