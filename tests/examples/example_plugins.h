// The plug-ins the example patches use, as the build lists them (their files, "|" between them),
// datatypes first.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace examplestest {

inline std::vector<std::string> ExamplePlugins() {
    std::vector<std::string> paths;
    const std::string all = ZTR_EXAMPLE_PLUGINS;
    for (std::size_t begin = 0; begin <= all.size();) {
        const std::size_t end = std::min(all.find('|', begin), all.size());
        paths.push_back(all.substr(begin, end - begin));
        begin = end + 1;
    }
    return paths;
}

}  // namespace examplestest
