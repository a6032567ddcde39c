#include "custom_key_list.h"

#include <algorithm>
#include <cctype>

namespace ztr::io {

namespace {

// The list box's order: the texts compared without case.
bool LineBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string CustomKeyLine(int vk) {
    std::string line = std::to_string(vk);
    if (vk >= 0 && vk <= 127) {
        line.resize(std::max<std::size_t>(line.size(), 6), ' ');
        line += static_cast<char>(vk);
    }
    return line;
}

int AddCustomKey(std::vector<CustomKey>& keys, int vk) {
    const std::string line = CustomKeyLine(vk);
    std::size_t at = 0;
    while (at < keys.size() && !LineBefore(line, CustomKeyLine(keys[at].vk))) {
        ++at;
    }
    CustomKey key;
    key.vk = vk;
    key.onPress = 1;
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
    return static_cast<int>(at);
}

int RemoveCustomKey(std::vector<CustomKey>& keys, int index) {
    if (index < 0 || index >= static_cast<int>(keys.size())) {
        return -1;
    }
    keys.erase(keys.begin() + index);
    if (keys.empty()) {
        return -1;
    }
    return std::min(index, static_cast<int>(keys.size()) - 1);
}

}  // namespace ztr::io
