// Which devices are open: one client a device. Private to the layer.
#pragma once

#include <string>

namespace ztr::capture::detail {

// Claims the device; false when it is already claimed.
bool Claim(const std::string& busPath);
void Release(const std::string& busPath);

// Holds a claim for its life.
class ClaimGuard {
public:
    ClaimGuard() = default;
    explicit ClaimGuard(std::string busPath) : m_busPath(std::move(busPath)) {}
    ~ClaimGuard() {
        if (!m_busPath.empty()) {
            Release(m_busPath);
        }
    }
    ClaimGuard(const ClaimGuard&) = delete;
    ClaimGuard& operator=(const ClaimGuard&) = delete;

private:
    std::string m_busPath;
};

inline constexpr const char kBusy[] = "the device is in use by another block";

}  // namespace ztr::capture::detail
