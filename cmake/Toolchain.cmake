# Compiler settings shared by every target: the warnings, ccache when present, and the build tree
# laid out like the install tree.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# Warnings are errors only where the project's own test command asks for it: a user's or a
# packager's build with another compiler or other flags must not stop on a warning new to them.
option(ZTR_WARNINGS_AS_ERRORS "Turn every compiler warning into an error" OFF)
add_compile_options(-Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(ZTR_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Unique symbols (from templates and inline statics anywhere a plug-in links, the static SDK
  # included) would pin a plug-in in memory, and DllCanUnloadNow could never let it go.
  add_compile_options(-fno-gnu-unique)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # GNU extensions used deliberately by the layer (zero-length arrays in protocol records).
  add_compile_options(-Wno-gnu-zero-variadic-macro-arguments)
endif()

if(ZTR_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(ZTR_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT ZTR_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ZTR_SANITIZE must be empty, 'address' or 'thread'")
endif()

set(ZTR_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(ZTR_LIB_DIR ${CMAKE_BINARY_DIR}/lib/zontara)
set(ZTR_PLUGIN_DIR ${ZTR_LIB_DIR}/plugins)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${ZTR_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${ZTR_LIB_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/archive)
# Executables in bin/ find the layer and the kernel in lib/zontara/, plug-ins find them one up.
set(CMAKE_BUILD_RPATH "${ZTR_LIB_DIR}")
