// Command lines written for the system this program's patches come from: one text holding the
// program and its arguments, split the way that system's C runtime splits it.
#pragma once

#include <string>
#include <vector>

// The program and its arguments. The program is the first word, or the text between a leading
// pair of quotes. An argument ends at a blank outside quotes; quotes group blanks; inside quotes
// two quotes give one; 2n backslashes before a quote give n and the quote groups, 2n + 1 give n
// and a literal quote; other backslashes are literal.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Starts the program of the command line (found through PATH when it names no folder) with its
// arguments, without a shell and without waiting for it. The process is reaped by the system once
// it ends. False when the line is empty or no process could be created.
bool LaunchCommandLine(const std::string& commandLine);
