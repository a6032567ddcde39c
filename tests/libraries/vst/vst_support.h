// What the VST tests share: the library's exports by name, registry reads and writes in the
// test's own registry, and the messages the library showed (no display: they reach the log hook).
#pragma once

#include <string>
#include <vector>

#include "platform/guid.h"
#include "platform/registry.h"

namespace vsttest {

// An export of the VST library (loaded once for the program).
template <class Fn>
Fn Export(const char* name);

void* ExportAddress(const char* name);

template <class Fn>
Fn Export(const char* name) {
    return reinterpret_cast<Fn>(ExportAddress(name));
}

// The string value (NULL: default) of HKEY_CLASSES_ROOT\key; "<missing>" when absent.
std::string ClassesText(const std::string& key, const char* value = nullptr);
bool ClassKeyExists(REFCLSID clsid);
void SetText(HKEY root, const std::string& key, const char* value, const std::string& text);

// Messages shown since the last call, oldest first.
std::vector<std::string> TakeMessages();

// The class id of an in-tree test plug-in ("StereoGain", "OddChannels"; "TinySynth" lies in the
// sub-folder "Instruments.Test").
CLSID PluginClsid(const std::string& name);

}  // namespace vsttest
