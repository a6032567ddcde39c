#include "kernel_library.h"

namespace ztr::sdk {

const char* KernelLibraryName() {
    return "ZtrKernel.so";
}

}  // namespace ztr::sdk
