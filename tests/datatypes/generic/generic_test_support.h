// Helpers of the generic datatype tests: the list's init data, lists and strings made through COM.
#pragma once

#include <string>
#include <vector>

#include "datatype_test_support.h"
#include "zontara/datatypes/generic.h"

namespace generictest {

using namespace dttest;

// The list's init data for items given as (class, own init data).
struct Item {
    CLSID clsid;
    Bytes initData;
};
Bytes ListInitData(const std::vector<Item>& items);

// A list initialised with that init data (through Init).
Ptr<IDTList> MakeList(const std::vector<Item>& items);
Ptr<IDTString> MakeString(const std::string& text);

}  // namespace generictest
