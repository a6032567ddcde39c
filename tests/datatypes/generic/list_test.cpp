// The list: its init data and serialised form byte for byte, items made through COM, copies,
// counters and time stamps, the dispatch twin, and the input it refuses without changing.
#include <gtest/gtest.h>

#include "foreign_datatype.h"
#include "generic_test_support.h"
#include "zontara/datatypes/sized_init.h"
#include "zontara/param.h"

namespace {

using namespace generictest;

const Bytes kStringClass = {0xAF, 0x7C, 0x35, 0xDF, 0xAB, 0xE8, 0xAF, 0x41,
                            0xB7, 0x75, 0x76, 0xF0, 0xC0, 0x25, 0x5B, 0x1C};
const Bytes kBangClass = {0x3D, 0xF2, 0xFF, 0xDF, 0x70, 0xA8, 0xA6, 0x45,
                          0x9F, 0xFE, 0xDF, 0x92, 0x1E, 0xFC, 0xA5, 0x06};

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

IDTString* StringItem(IDTList* list, DWORD index) {
    IDTString* string = nullptr;
    if (list->GetValue(index) == nullptr ||
        FAILED(list->GetValue(index)->QueryInterface(IID_IDTString,
                                                     reinterpret_cast<void**>(&string)))) {
        return nullptr;
    }
    string->Release();  // borrowed, as the item itself
    return string;
}

std::string ItemText(IDTList* list, DWORD index) {
    IDTString* string = StringItem(list, index);
    if (string == nullptr)
        return "<no string>";
    unsigned char* text = string->GetValue();
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

void SetItemText(IDTList* list, DWORD index, const std::string& text) {
    Ptr<IDTString> value = MakeString(text);
    list->SetValue(index, value.get());
}

// A list of a string and a bang, the string holding "ab".
Ptr<IDTList> StringAndBang() {
    Ptr<IDTList> list = MakeList({{CLSID_DTString, {}}, {CLSID_DTBang, {}}});
    SetItemText(list.get(), 0, "ab");
    return list;
}

TEST(List, InitDataAndSerialisedFormOfAStringAndABang) {
    const Bytes initData =
        Concat({{2, 0, 0, 0}, kStringClass, kBangClass, {0, 0, 0, 0}, {0, 0, 0, 0}});
    ASSERT_EQ(ListInitData({{CLSID_DTString, {}}, {CLSID_DTBang, {}}}), initData);

    Ptr<IDTList> list = StringAndBang();
    EXPECT_EQ(InfoOf(list.get()), "Initialized: 2 items");
    EXPECT_EQ(InitDataOf(list.get()), initData);
    ASSERT_EQ(list->GetNumItems(), 2u);
    EXPECT_EQ(InfoOf(list->GetValue(0)), "Initialized");
    EXPECT_EQ(InfoOf(list->GetValue(1)), "Initialized");

    EXPECT_EQ(SerializedForm(list.get()), (Bytes{2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'}));
}

TEST(List, EmptyList) {
    Ptr<IDTList> list = MakeList({});
    EXPECT_EQ(InfoOf(list.get()), "Initialized: 0 items");
    EXPECT_EQ(InitDataOf(list.get()), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(SerializedForm(list.get()), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(list->GetNumItems(), 0u);
}

TEST(List, ListsNestAndRoundTrip) {
    const Bytes inner = ListInitData({{CLSID_DTString, {}}});
    const std::vector<Item> shape = {{CLSID_DTList, inner}, {CLSID_DTString, {}}};
    Ptr<IDTList> list = MakeList(shape);
    ASSERT_EQ(list->GetNumItems(), 2u);
    EXPECT_EQ(InitDataOf(list.get()).size(), 4u + 2 * 20 + inner.size());

    Ptr<IDTList> innerList = Query<IDTList>(list->GetValue(0), IID_IDTList);
    EXPECT_EQ(InitDataOf(innerList.get()), inner);
    SetItemText(innerList.get(), 0, "x");
    SetItemText(list.get(), 1, "yz");
    // The inner list's form (count, size, "x") is the outer list's first value.
    const Bytes form =
        Concat({{2, 0, 0, 0, 9, 0, 0, 0, 2, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 'x'}, {'y', 'z'}});
    ASSERT_EQ(SerializedForm(list.get()), form);

    Ptr<IDTList> other = MakeList(shape);
    Bytes stream = form;
    ASSERT_EQ(other->Unserialize(static_cast<DWORD>(stream.size()), stream.data()), S_OK);
    EXPECT_EQ(SerializedForm(other.get()), form);
    EXPECT_EQ(ItemText(other.get(), 1), "yz");
}

TEST(List, DoneReleasesTheItemsAndInitAgainReplacesThem) {
    Ptr<IDTList> list = StringAndBang();
    ASSERT_EQ(list->Done(), S_OK);
    EXPECT_EQ(InfoOf(list.get()), "Uninitialized");
    EXPECT_EQ(list->GetNumItems(), 0u);
    EXPECT_EQ(InitDataOf(list.get()), Bytes{});
    EXPECT_EQ(SerializedForm(list.get()), (Bytes{0, 0, 0, 0}));

    Bytes first = ListInitData({{CLSID_DTBang, {}}});
    Bytes second = ListInitData({{CLSID_DTString, {}}, {CLSID_DTString, {}}, {CLSID_DTBang, {}}});
    ASSERT_EQ(list->Init(first.data()), S_OK);
    ASSERT_EQ(list->Init(second.data()), S_OK);
    EXPECT_EQ(list->GetNumItems(), 3u);
    EXPECT_EQ(InitDataOf(list.get()), second);
    EXPECT_EQ(InfoOf(list.get()), "Initialized: 3 items");
}

TEST(List, ItemsOfAnotherLibraryAreHeldToTheirPartOfTheInitData) {
    ASSERT_EQ(RegisterForeignCounter(), S_OK);
    Ptr<IDTList> list =
        MakeList({{CLSID_ForeignCounter, {7, 0, 0, 0}}, {CLSID_ForeignCounter, {}}});
    ASSERT_EQ(list->GetNumItems(), 2u);
    EXPECT_EQ(InfoOf(list->GetValue(0)), "Foreign");
    // The second item had no init data: it was initialised with none (value 0).
    EXPECT_EQ(SerializedForm(list.get()),
              (Bytes{2, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0}));

    // A part shorter than the item's record is refused. It lies at the very end of the init
    // data, so that reading the whole record from it would run past the end.
    Bytes shortPart = ListInitData({{CLSID_ForeignCounter, {1, 2}}});
    EXPECT_EQ(list->Init(shortPart.data()), E_FAIL);
    Ptr<IZtrDatatypeSizedInit> sized =
        Query<IZtrDatatypeSizedInit>(list.get(), IID_IZtrDatatypeSizedInit);
    EXPECT_EQ(sized->InitSized(static_cast<DWORD>(shortPart.size()), shortPart.data()), E_FAIL);
    EXPECT_EQ(list->GetNumItems(), 2u);
}

TEST(List, SetValueKeepsCountersAndTimeStampsPerItem) {
    Ptr<IDTList> list = StringAndBang();
    Ptr<IDTString> value = MakeString("set");
    list->SetValueAndMetadata(0, value.get(), 41, 123456);
    EXPECT_EQ(ItemText(list.get(), 0), "set");
    EXPECT_EQ(list->GetCounter(0), 41u);
    EXPECT_EQ(list->GetTimestamp(0), 123456u);
    EXPECT_EQ(list->GetCounter(1), 0u);

    // The item holds a copy, not the object handed in.
    EXPECT_NE(static_cast<IZontaraDatatype*>(value.get()), list->GetValue(0));
    value->SetValue(reinterpret_cast<unsigned char*>(const_cast<char*>("changed")));
    EXPECT_EQ(ItemText(list.get(), 0), "set");

    list->SetValue(0, value.get());
    EXPECT_EQ(ItemText(list.get(), 0), "changed");
    EXPECT_EQ(list->GetCounter(0), 0u);
    EXPECT_EQ(list->GetTimestamp(0), 0u);

    // Indexes past the end touch nothing.
    list->SetValueAndMetadata(2, value.get(), 1, 1);
    EXPECT_EQ(list->GetValue(2), nullptr);
    EXPECT_EQ(list->GetCounter(2), 0u);
    EXPECT_EQ(list->GetTimestamp(7), 0u);
}

TEST(List, CopyFromTakesTheValuesOfAListOfTheSameShape) {
    Ptr<IDTList> source = StringAndBang();
    Ptr<IDTString> value = MakeString("ab");
    source->SetValueAndMetadata(0, value.get(), 5, 6);
    Ptr<IDTList> target = MakeList({{CLSID_DTString, {}}, {CLSID_DTBang, {}}});
    ASSERT_EQ(target->CopyFrom(source.get()), S_OK);
    EXPECT_EQ(ItemText(target.get(), 0), "ab");
    // Counters and time stamps are not part of the value.
    EXPECT_EQ(target->GetCounter(0), 0u);
    EXPECT_EQ(target->GetTimestamp(0), 0u);
}

TEST(List, CopyFromRefusesAnotherShapeAndChangesNothing) {
    Ptr<IDTList> target = StringAndBang();
    const Bytes before = SerializedForm(target.get());
    const std::vector<std::vector<Item>> others = {
        {{CLSID_DTString, {}}},
        {{CLSID_DTString, {}}, {CLSID_DTBang, {}}, {CLSID_DTString, {}}},
        {{CLSID_DTString, {}}, {CLSID_DTString, {}}},
    };
    for (const std::vector<Item>& shape : others) {
        SCOPED_TRACE(shape.size());
        Ptr<IDTList> source = MakeList(shape);
        SetItemText(source.get(), 0, "other");
        EXPECT_EQ(target->CopyFrom(source.get()), E_FAIL);
        EXPECT_EQ(SerializedForm(target.get()), before);
    }
    Ptr<IDTString> notAList = MakeString("text");
    EXPECT_EQ(target->CopyFrom(notAList.get()), E_FAIL);
    EXPECT_EQ(target->CopyFrom(nullptr), E_POINTER);
    EXPECT_EQ(SerializedForm(target.get()), before);
}

TEST(List, InitRefusesMissingOrMalformedInitDataAndKeepsTheList) {
    Ptr<IDTList> list = StringAndBang();
    Ptr<IZtrDatatypeSizedInit> sized =
        Query<IZtrDatatypeSizedInit>(list.get(), IID_IZtrDatatypeSizedInit);
    const Bytes before = InitDataOf(list.get());
    const IZontaraDatatype* firstItem = list->GetValue(0);
    auto expectUnchanged = [&] {
        EXPECT_EQ(InitDataOf(list.get()), before);
        EXPECT_EQ(list->GetNumItems(), 2u);
        EXPECT_EQ(list->GetValue(0), firstItem);
        EXPECT_EQ(ItemText(list.get(), 0), "ab");
        EXPECT_EQ(InfoOf(list.get()), "Initialized: 2 items");
    };

    EXPECT_EQ(list->Init(nullptr), E_FAIL);
    EXPECT_EQ(sized->InitSized(0, nullptr), E_FAIL);
    expectUnchanged();

    // Every cut of a valid init data is short; a byte more is not the list's either.
    const Bytes valid = ListInitData({{CLSID_DTString, {}}, {CLSID_DTList, ListInitData({})}});
    for (std::size_t length = 1; length < valid.size(); ++length) {
        Bytes cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(sized->InitSized(static_cast<DWORD>(length), cut.data()), E_FAIL) << length;
    }
    Bytes longer = valid;
    longer.push_back(0);
    EXPECT_EQ(sized->InitSized(static_cast<DWORD>(longer.size()), longer.data()), E_FAIL);
    expectUnchanged();

    // Items that cannot be made or initialised: an unregistered class, init data for a
    // datatype that takes none, an inner list whose own size disagrees with its bytes.
    const CLSID kUnregistered = {0x0BADC1A5, 0x0001, 0x0002, {3, 4, 5, 6, 7, 8, 9, 10}};
    Bytes innerTooLong = ListInitData({});
    innerTooLong.push_back(0);
    const std::vector<std::vector<Item>> refused = {
        {{CLSID_DTString, {}}, {kUnregistered, {}}},
        {{CLSID_DTString, {1}}},
        {{CLSID_DTBang, {}}, {CLSID_DTList, innerTooLong}},
        {{CLSID_DTList, {}}},
    };
    for (const std::vector<Item>& items : refused) {
        Bytes initData = ListInitData(items);
        EXPECT_EQ(list->Init(initData.data()), E_FAIL);
        EXPECT_EQ(sized->InitSized(static_cast<DWORD>(initData.size()), initData.data()), E_FAIL);
    }
    expectUnchanged();

    Bytes good = ListInitData({{CLSID_DTBang, {}}});
    EXPECT_EQ(sized->InitSized(static_cast<DWORD>(good.size()), good.data()), S_OK);
    EXPECT_EQ(list->GetNumItems(), 1u);
}

TEST(List, InitRefusesListsNestedTooDeeply) {
    Bytes nested = ListInitData({});
    for (int depth = 0; depth < 100; ++depth)
        nested = ListInitData({{CLSID_DTList, nested}});
    Ptr<IDTList> list = Create<IDTList>(CLSID_DTList, IID_IDTList);
    EXPECT_EQ(list->Init(nested.data()), E_FAIL);
    EXPECT_EQ(list->GetNumItems(), 0u);
}

TEST(List, UnserializeRefusesAStreamThatDoesNotMatchAndChangesNothing) {
    Ptr<IDTList> list = StringAndBang();
    const Bytes before = SerializedForm(list.get());
    const std::vector<Bytes> refused = {
        {},
        {2, 0, 0},
        {1, 0, 0, 0, 2, 0, 0, 0, 'x', 'y'},                          // count 1
        {3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'x', 'y'},  // count 3
        {2, 0, 0, 0, 2, 0, 0, 0},                                    // no room for sizes
        {2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 'x'},                   // values short
        {2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 'x', 'y', 'z'},         // values long
        {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 'x', 'y'},  // size wraps
        {2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 'x', 'y', '!'},         // the bang refuses
    };
    for (const Bytes& form : refused) {
        SCOPED_TRACE(::testing::PrintToString(form));
        Bytes stream = form;
        EXPECT_EQ(list->Unserialize(static_cast<DWORD>(stream.size()),
                                    stream.empty() ? nullptr : stream.data()),
                  E_FAIL);
        EXPECT_EQ(SerializedForm(list.get()), before);
    }
    EXPECT_EQ(list->Unserialize(14, nullptr), E_FAIL);
    EXPECT_EQ(SerializedForm(list.get()), before);

    Bytes good = {2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 'x', 'y', 'z'};
    ASSERT_EQ(list->Unserialize(static_cast<DWORD>(good.size()), good.data()), S_OK);
    EXPECT_EQ(ItemText(list.get(), 0), "xyz");
}

TEST(List, DispatchTwinAnswersByIndex) {
    Ptr<IDTList> list = StringAndBang();
    Ptr<IDTString> value = MakeString("ab");
    list->SetValueAndMetadata(0, value.get(), 9, 1000);

    VARIANT item;
    ASSERT_EQ(GetProperty(list.get(), "value", {0}, &item), S_OK);
    ASSERT_EQ(item.vt, VT_DISPATCH);
    VARIANT text;
    ASSERT_EQ(GetProperty(item.pdispVal, "value", {}, &text), S_OK);
    EXPECT_EQ(ztr::Utf8FromBstr(text.bstrVal), "ab");
    VariantClear(&text);
    VariantClear(&item);

    VARIANT number;
    ASSERT_EQ(GetProperty(list.get(), "Counter", {0}, &number), S_OK);
    EXPECT_EQ(number.vt, VT_I4);
    EXPECT_EQ(number.lVal, 9);
    ASSERT_EQ(GetProperty(list.get(), "Timestamp", {0}, &number), S_OK);
    EXPECT_EQ(number.lVal, 1000);

    for (LONG index : {-1, 2}) {
        SCOPED_TRACE(index);
        for (const char* name : {"value", "Counter", "Timestamp"})
            EXPECT_EQ(GetProperty(list.get(), name, {index}, &number), E_ACCESSDENIED) << name;
    }

    Ptr<IDTListDisp> twin = Query<IDTListDisp>(list.get(), IID_IDTListDisp);
    EXPECT_EQ(twin->get_value(0, nullptr), E_POINTER);
    EXPECT_EQ(twin->get_Counter(0, nullptr), E_POINTER);
    EXPECT_EQ(twin->get_Timestamp(2, nullptr), E_ACCESSDENIED);
}

TEST(List, CopyToRebuildsTheShapeAndTheValues) {
    Ptr<IDTList> list = StringAndBang();
    Ptr<IZontaraDatatypeDisp> twin =
        Query<IZontaraDatatypeDisp>(list.get(), IID_IZontaraDatatypeDisp);
    Ptr<IZontaraDatatypeDisp> copy;
    ASSERT_EQ(twin->CopyTo(copy.out()), S_OK);
    Ptr<IDTList> copied = Query<IDTList>(copy.get(), IID_IDTList);
    EXPECT_EQ(InitDataOf(copied.get()), InitDataOf(list.get()));
    EXPECT_EQ(SerializedForm(copied.get()), SerializedForm(list.get()));
    EXPECT_NE(copied->GetValue(0), list->GetValue(0));
}

TEST(List, ConvertsToNoParameterValue) {
    Ptr<IDTList> list = StringAndBang();
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(list->ConvertTo(ZTRP_STRING_CAST, &value), E_FAIL);
    EXPECT_EQ(list->ConvertTo(ZTRP_INTEGER_CAST, nullptr), E_FAIL);
    value.castType = ZTRP_STRING_CAST;
    EXPECT_EQ(list->ConvertFrom(&value), E_FAIL);
}

}  // namespace
