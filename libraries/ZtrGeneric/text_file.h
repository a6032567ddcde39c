// Text files as the blocks read them: lines end in CR LF on disk (the file helper's WriteText
// writes them so) and in "\n" in memory. Reading accepts LF and CR LF.
#pragma once

#include <cstdio>

// Reads the next line into buffer (at most size - 1 characters, keeping its "\n"), always
// terminated. Returns the number of characters read; 0 at the end of the file.
std::size_t ReadTextLine(std::FILE* file, char* buffer, std::size_t size);
