// A block library's exports looked up by name, and the class id a table row names; shared by the
// libraries' table tests.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/guid.h"

namespace tabletest {

template <class Fn>
Fn Export(void* library, const char* name) {
    auto fn = reinterpret_cast<Fn>(dlsym(library, name));
    EXPECT_NE(fn, nullptr) << name;
    return fn;
}

template <class Row>
CLSID ClassOf(const Row& row) {
    CLSID clsid{};
    EXPECT_TRUE(ztr::GuidFromString(row.clsid, &clsid)) << row.clsid;
    return clsid;
}

}  // namespace tabletest
