// The shared recording host as the SDK tests read it: each call as one line, "Name(arg,...)",
// marked when it carried another cookie than the block's.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "block_test_host.h"
#include "zontara/contract.h"

// The host's record in the SDK tests' form.
class CallLog {
public:
    explicit CallLog(blockhost::CallRecord& record) : m_record(record) {}

    std::vector<std::string> Entries() const;
    // The entries so far, leaving the log empty.
    std::vector<std::string> Take();

private:
    blockhost::CallRecord& m_record;
};

class FakeManager : public blockhost::RecordingManager {
public:
    // withEx: whether the manager answers IZontaraManagerEx; refuse: it answers neither interface.
    explicit FakeManager(DWORD_PTR cookie, bool withEx = true, bool refuse = false);

    STDMETHOD(Message)(DWORD_PTR dwCookie, LPSTR lpMsg, ZTR_ERROR_LEVEL eLevel) override;

    CallLog log{record};
    std::string lastMessage;

protected:
    BOOL ParamEnabled(int ID) override { return ID % 2 == 0; }
};

class FakeScheduler : public blockhost::RecordingScheduler {
public:
    explicit FakeScheduler(DWORD_PTR cookie, bool withEx = true);

    // The datatype object handed out for a pin: the address of an int the fake owns.
    void* InputObject(int ID) override { return &m_inputObjects[ID]; }
    void* OutputObject(int ID) override { return &m_outputObjects[ID]; }

    CallLog log{record};
    DWORD value = 0;  // what the DWORD getters deliver

protected:
    DWORD InputTimeStamp(int) override { return value; }
    DWORD InputCounter(int) override { return value; }
    DWORD InputInitDataSize(int) override { return value; }
    DWORD SystemTimeStamp() override { return value; }

private:
    std::map<int, int> m_inputObjects;
    std::map<int, int> m_outputObjects;
};
