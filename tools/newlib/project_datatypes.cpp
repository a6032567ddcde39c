#include "project_datatypes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "project_skeleton.h"

namespace ztr::newlib {

namespace {

// "// {<36 characters>}: the <what> <prefix><Name>" gives {"{...}", "<Name>"}.
bool ReadIdLine(const std::string& line, const std::string& what, const std::string& prefix,
                std::string& id, std::string& name) {
    const std::string lead = "// {";
    const std::string tail = "}: the " + what + " " + prefix;
    if (line.rfind(lead, 0) != 0 || line.size() < lead.size() + 36 + tail.size() ||
        line.compare(lead.size() + 36, tail.size(), tail) != 0) {
        return false;
    }
    // Appended to a character, not put after a literal: GCC 12 at -O3 takes the literal's copy
    // for an overlapping one (a false -Wrestrict).
    id = '{';
    id.append(line, lead.size(), 36);
    id += '}';
    name = line.substr(lead.size() + 36 + tail.size());
    return !name.empty();
}

}  // namespace

std::vector<CDatatypeChoice> DatatypesInHeader(const std::string& headerText) {
    std::vector<std::pair<std::string, std::string>> classes;     // name, clsid
    std::vector<std::pair<std::string, std::string>> interfaces;  // name, iid
    std::istringstream lines(headerText);
    for (std::string line; std::getline(lines, line);) {
        std::string id;
        std::string name;
        if (ReadIdLine(line, "class", "DT", id, name)) {
            classes.emplace_back(name, id);
        } else if (ReadIdLine(line, "interface", "IDT", id, name)) {
            interfaces.emplace_back(name, id);
        }
    }
    std::vector<CDatatypeChoice> choices;
    for (const auto& [name, clsid] : classes) {
        for (const auto& [typedName, iid] : interfaces) {
            if (typedName == name) {
                choices.push_back({name, clsid, {{iid, "IDT" + name}}});
                break;
            }
        }
    }
    return choices;
}

std::vector<CDatatypeChoice> ProjectDatatypes(const std::string& folder) {
    const std::string projectName = ReadProjectName(folder);
    if (projectName.empty()) {
        return {};
    }
    std::ifstream in(std::filesystem::path(folder) / (projectName + ".h"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return DatatypesInHeader(text.str());
}

std::vector<CDatatypeChoice> WithProjectDatatypes(std::vector<CDatatypeChoice> registered,
                                                  const std::vector<CDatatypeChoice>& own) {
    std::vector<CDatatypeChoice> all;
    auto rest = registered.begin();
    if (rest != registered.end() && rest->name == "CLSID_NULL") {
        all.push_back(*rest++);
    }
    all.insert(all.end(), own.begin(), own.end());
    for (; rest != registered.end(); ++rest) {
        const bool declared = std::any_of(own.begin(), own.end(), [&](const CDatatypeChoice& c) {
            return c.clsid == rest->clsid;
        });
        if (!declared) {
            all.push_back(*rest);
        }
    }
    return all;
}

}  // namespace ztr::newlib
