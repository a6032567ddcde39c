// Text files as the blocks read and write them: lines end in CR LF on disk and in "\n" in memory.
// Reading accepts LF and CR LF.
#pragma once

#include <cstdio>
#include <string>

// Reads the next line into buffer (at most size - 1 characters, keeping its "\n"), always
// terminated. Returns the number of characters read; 0 at the end of the file.
std::size_t ReadTextLine(std::FILE* file, char* buffer, std::size_t size);
// Writes text with every "\n" as CR LF; false when the write fails.
bool WriteText(std::FILE* file, const char* text);
