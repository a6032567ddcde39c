// The Python scripts of the picture tests (Pillow, OpenCV and numpy): each run with one argument,
// its output returned; a script that fails fails the test.
#pragma once

#include <string>

namespace picturetest {

std::string RunPython(const std::string& script, const std::string& argument);

}  // namespace picturetest
