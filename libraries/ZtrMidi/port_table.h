// The list of one side's MIDI ports as the blocks of a process share it: taken from the device
// layer when the first user comes and kept while one is left, so that a running patch never sees
// its indexes move. Entry is the side's record of a port; it has a `name`.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/types.h"

namespace ztr::midi {

template <class Entry>
class PortTable {
public:
    // `names()` gives the ports' names; it is asked by the first user only.
    template <class Names>
    void Join(Names&& names) {
        std::lock_guard<std::mutex> guard(control);
        if (m_users++ == 0) {
            entries.clear();
            for (std::string& name : names()) {
                entries.push_back(std::make_unique<Entry>());
                entries.back()->name = std::move(name);
            }
        }
    }
    void Leave() {
        std::lock_guard<std::mutex> guard(control);
        if (--m_users == 0) {
            entries.clear();
        }
    }

    DWORD Count() {
        std::lock_guard<std::mutex> guard(control);
        return static_cast<DWORD>(entries.size());
    }
    // Empty for an index past the list.
    std::string Name(DWORD index) {
        std::lock_guard<std::mutex> guard(control);
        return index < entries.size() ? entries[index]->name : std::string();
    }

    // Guards the list, and the opening and closing (starting and stopping) of its ports.
    std::mutex control;
    std::vector<std::unique_ptr<Entry>> entries;

private:
    unsigned m_users = 0;
};

}  // namespace ztr::midi
