#include "fake_host.h"

#include "zontara/contract_ids.h"

namespace {

// The arguments each entry shows where it does not show them all.
const std::map<std::string, std::vector<size_t>>& ShownArgs() {
    static const std::map<std::string, std::vector<size_t>> shown = {
        {"SetWakeEvent", {}},
        {"SetMultimediaTimer", {0}},
        {"ChangeMultimediaTimer", {0, 1}},
        {"SetInputCallback", {0}},
        {"SetOutputCLSID", {0}},
        {"SetOutputIID", {0}},
        {"InvokeGUICallback", {1}},
        {"InvokeSchedulerCallback", {1}},
    };
    return shown;
}

std::string Entry(const blockhost::HostCall& call) {
    std::vector<std::string> args = call.args;
    if (call.name == "Message") {
        // The length tells a cut text apart; the test reads the text itself as lastMessage.
        args = {std::to_string(args.at(0).size()), args.at(1)};
    } else if (call.name == "SetSampledParamInfo") {
        args = {args.at(0) + ":" + blockhost::Join(blockhost::Pick(args, {1, 2, 3, 4, 5}), ",")};
    } else if (auto found = ShownArgs().find(call.name); found != ShownArgs().end()) {
        args = blockhost::Pick(args, found->second);
    }
    std::string entry = call.name;
    if (!args.empty()) {
        // Appended piece by piece: GCC 12 at -O3 takes a literal put before a temporary string
        // for an overlapping copy (a false -Wrestrict).
        entry += '(';
        entry += blockhost::Join(args, ",");
        entry += ')';
    }
    if (call.foreignCookie)
        entry += " with a foreign cookie";
    return entry;
}

std::vector<std::string> Entries(const std::vector<blockhost::HostCall>& calls) {
    std::vector<std::string> entries;
    for (const blockhost::HostCall& call : calls)
        entries.push_back(Entry(call));
    return entries;
}

}  // namespace

std::vector<std::string> CallLog::Entries() const {
    return ::Entries(m_record.Entries());
}

std::vector<std::string> CallLog::Take() {
    return ::Entries(m_record.Take());
}

FakeManager::FakeManager(DWORD_PTR cookie, bool withEx, bool refuse) : RecordingManager(cookie) {
    refs = 1;
    answersEx = withEx;
    refuseQuery = refuse;
    label = "Block 1";
}

STDMETHODIMP FakeManager::Message(DWORD_PTR dwCookie, LPSTR lpMsg, ZTR_ERROR_LEVEL eLevel) {
    lastMessage = lpMsg;
    return RecordingManager::Message(dwCookie, lpMsg, eLevel);
}

FakeScheduler::FakeScheduler(DWORD_PTR cookie, bool withEx) : RecordingScheduler(cookie) {
    refs = 1;
    answersEx = withEx;
    inputClass = IID_IZontaraDatatype;
    timerId = 7;
}
