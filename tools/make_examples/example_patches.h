// The example patches shipped in examples/: each a file name and the code that puts it together.
#pragma once

#include <string>
#include <vector>

namespace ztr::examples {

class ExampleBuilder;

struct Example {
    const char* pszFileName;
    void (*pfnBuild)(ExampleBuilder& builder);
};

// In the order they are written.
const std::vector<Example>& AllExamples();

}  // namespace ztr::examples
