#include "guid_text.h"

#include "platform/com.h"

namespace ztr::newlib {

std::string RegistryText(const GUID& guid) {
    char text[40] = {};
    StringFromGUID2(guid, text, sizeof text);
    return text;
}

std::string NewGuidText() {
    GUID guid{};
    CoCreateGuid(&guid);
    const std::string braced = RegistryText(guid);
    return braced.substr(1, 36);
}

std::string GuidInitializer(const std::string& registryText) {
    std::string text = registryText;
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
        text = text.substr(1, 36);
    }
    GUID parsed{};
    if (text.size() != 36 || FAILED(IIDFromString(("{" + text + "}").c_str(), &parsed))) {
        return {};
    }
    std::string out = "0x" + text.substr(0, 8) + ", 0x" + text.substr(9, 4) + ", 0x" +
                      text.substr(14, 4) + ", { ";
    for (const std::size_t at : {19, 21, 24, 26, 28, 30, 32}) {
        out += "0x" + text.substr(at, 2) + ", ";
    }
    out += "0x" + text.substr(34, 2) + "} ";
    return out;
}

}  // namespace ztr::newlib
