#include "device_claims.h"

#include <mutex>
#include <set>

namespace ztr::capture::detail {

namespace {

std::mutex& ClaimLock() {
    static std::mutex lock;
    return lock;
}

std::set<std::string>& Claims() {
    static std::set<std::string> claims;
    return claims;
}

}  // namespace

bool Claim(const std::string& busPath) {
    std::lock_guard<std::mutex> guard(ClaimLock());
    return Claims().insert(busPath).second;
}

void Release(const std::string& busPath) {
    std::lock_guard<std::mutex> guard(ClaimLock());
    Claims().erase(busPath);
}

}  // namespace ztr::capture::detail
