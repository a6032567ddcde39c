#include "generic_test_support.h"

namespace generictest {

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new RegisteredLibraries({ZTR_GENERIC_DATATYPE_PATH}));

}  // namespace

Bytes ListInitData(const std::vector<Item>& items) {
    Bytes bytes;
    AppendU32(bytes, static_cast<DWORD>(items.size()));
    for (const Item& item : items)
        AppendGuid(bytes, item.clsid);
    for (const Item& item : items) {
        AppendU32(bytes, static_cast<DWORD>(item.initData.size()));
        bytes.insert(bytes.end(), item.initData.begin(), item.initData.end());
    }
    return bytes;
}

Ptr<IDTList> MakeList(const std::vector<Item>& items) {
    Ptr<IDTList> list = Create<IDTList>(CLSID_DTList, IID_IDTList);
    Bytes initData = ListInitData(items);
    EXPECT_EQ(list->Init(initData.data()), S_OK);
    return list;
}

Ptr<IDTString> MakeString(const std::string& text) {
    Ptr<IDTString> string = Create<IDTString>(CLSID_DTString, IID_IDTString);
    EXPECT_EQ(string->Init(nullptr), S_OK);
    string->SetValue(reinterpret_cast<unsigned char*>(const_cast<char*>(text.c_str())));
    return string;
}

}  // namespace generictest
