// The math tests' numpy oracles: a Python script that reads a file of cases, one a line, and
// prints numpy's answer for each, one line of numbers per case.
#pragma once

#include <string>
#include <vector>

namespace mathtest {

// The exact text of a double (C's %a), which Python reads back with float.fromhex.
std::string Hex(double x);

// Runs the script on the case lines with the system's python3 and reads its answers; nothing
// (after printing why on standard error) when python3 or numpy cannot be run.
std::vector<std::vector<double>> AskNumpy(const std::string& script, const std::string& cases);

}  // namespace mathtest
