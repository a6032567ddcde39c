// The file name under which the SDK loads the kernel library.
#pragma once

namespace ztr::sdk {

// Handed to LoadLibrary by ZtrInitSDK: a bare name, found beside the program's own libraries.
// Defined alone in its source file, so that a test library can link its own definition in its
// place and choose which kernel library (if any) the SDK finds.
const char* KernelLibraryName();

}  // namespace ztr::sdk
