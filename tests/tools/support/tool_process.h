// A tool run by a test as a user runs it: to its end, with its merged output, and what the
// block-library generator says about what it made.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <string>

#include "platform/guid.h"

namespace tooltest {

struct CRun {
    int status = -1;  // -1: not started, crashed or timed out
    std::string output;
};

// Runs program with args in the test's environment; killed after timeoutMs.
CRun RunProgram(const QString& program, const QStringList& args, int timeoutMs = 240000);

// The class id from ztr-newlib's last line, "block NAME {clsid}" or "datatype NAME {clsid} {iid}";
// CLSID_NULL when there is none.
CLSID ClassIdIn(const std::string& output);

}  // namespace tooltest
