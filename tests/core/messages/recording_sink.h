// A sink that records what the message output hands to the message bar and the patch view.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zontara/core/message_sink.h"

struct RecordingSink : IMessageSink {
    // The output calls its sink under its own lock, so no lock is needed here.
    void WriteLines(std::string_view lines) override { writes.emplace_back(lines); }
    void ShowRepeatCount(std::string_view line) override { counts.emplace_back(line); }
    void SelectBlock(DWORD_PTR dwCookie) override { selected.push_back(dwCookie); }
    void Flash() override { ++flashes; }

    std::string Text() const {
        std::string all;
        for (const std::string& write : writes) {
            all += write;
        }
        return all;
    }

    std::vector<std::string> writes;
    // The counts of repeats going on, each in the place of the one before.
    std::vector<std::string> counts;
    std::vector<DWORD_PTR> selected;
    int flashes = 0;
};
