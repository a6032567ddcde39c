// The list blocks on the fake host, with real list, string and scalar objects on their pins.
#include <gtest/gtest.h>

#include "generic_clsids.h"
#include "generic_host.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/math.h"

namespace {

using gentest::Bytes;
using gentest::GenericHost;
using gentest::ListInitData;
using gentest::Ptr;
using gentest::ScalarInitData;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

Ptr<IDTList> AsList(IZontaraDatatype* object) {
    return dttest::Query<IDTList>(object, IID_IDTList);
}

void SetInt(IZontaraDatatype* scalar, int value) {
    dttest::Query<IDTScalar>(scalar, IID_IDTScalar)->SetIntValue(value);
}

int IntOf(IZontaraDatatype* scalar) {
    int value = -1;
    dttest::Query<IDTScalar>(scalar, IID_IDTScalar)->GetIntValue(&value);
    return value;
}

// A list input of strings with the given texts, each item stamped (counter i + 1, time 100 i).
void SetStringList(GenericHost& host, int ID, const std::vector<std::string>& texts) {
    std::vector<std::pair<CLSID, Bytes>> shape(texts.size(), {CLSID_DTString, Bytes{}});
    Ptr<IDTList> list = AsList(host.scheduler.SetInput(ID, CLSID_DTList, ListInitData(shape)));
    for (DWORD i = 0; i < texts.size(); ++i) {
        Ptr<IZontaraDatatype> item = gentest::CreateDatatype(CLSID_DTString);
        gentest::SetStringValue(item.get(), texts[i]);
        list->SetValueAndMetadata(i, item.get(), i + 1, 100 * i);
    }
}

std::vector<std::string> Texts(IZontaraDatatype* listObject) {
    Ptr<IDTList> list = AsList(listObject);
    std::vector<std::string> texts;
    for (DWORD i = 0; i < list->GetNumItems(); ++i)
        texts.push_back(gentest::StringValue(list->GetValue(i)));
    return texts;
}

TEST(MakeList, NumInputsRebuildsTheItemPins) {
    GenericHost host(CLSID_GenericMakeList);
    host.ConnectManager();
    ASSERT_EQ(host.SetInt(0, 3), S_OK);
    ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumInputs, 3);
    EXPECT_STREQ(info->pInput[2].pchName, "Item #2");
    EXPECT_EQ(info->pInput[2].dwFlags, ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION);
    EXPECT_EQ(host.manager.Calls(), std::vector<std::string>{"NotifyBlockInfoChange"});
    EXPECT_EQ(host.GetInt(0), 3);
    EXPECT_EQ(host.SetInt(1, 3), E_FAIL);
}

TEST(MakeList, GathersItsInputsWithTheirStamps) {
    GenericHost host(CLSID_GenericMakeList);
    host.SetInt(0, 2);
    host.Connect();
    IZontaraDatatype* text = host.scheduler.SetInput(0, CLSID_DTString);
    IZontaraDatatype* number = host.scheduler.SetInput(1, CLSID_DTScalar, ScalarInitData(false));
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.OutputInitData(0),
              ListInitData({{CLSID_DTString, {}}, {CLSID_DTScalar, ScalarInitData(false)}}));

    gentest::SetStringValue(text, "hello");
    SetInt(number, 42);
    host.scheduler.SetInputStamp(0, 7, 700);
    host.scheduler.SetInputStamp(1, 8, 800);
    ASSERT_EQ(host.Execute(), S_OK);
    Ptr<IDTList> list = AsList(host.scheduler.Output(0));
    EXPECT_EQ(gentest::StringValue(list->GetValue(0)), "hello");
    EXPECT_EQ(IntOf(list->GetValue(1)), 42);
    EXPECT_EQ(list->GetCounter(0), 7u);
    EXPECT_EQ(list->GetTimestamp(1), 800u);
    EXPECT_EQ(host.scheduler.Published(0).size(), 1u);
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

TEST(MakeList, WithoutItemsItsListIsTheCountAlone) {
    GenericHost host(CLSID_GenericMakeList);
    host.SetInt(0, 0);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.OutputInitData(0), (Bytes{0, 0, 0, 0}));
}

TEST(AddItem, AppendsItemInputsAfterTheIncomingItems) {
    GenericHost host(CLSID_GenericAddItem);
    host.Connect();
    ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumInputs, 2);
    EXPECT_STREQ(info->pInput[0].pchName, "List");
    EXPECT_STREQ(info->pInput[1].pchName, "Item #0");
    SetStringList(host, 0, {"a", "b"});
    IZontaraDatatype* item = host.scheduler.SetInput(1, CLSID_DTScalar, ScalarInitData(true));
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(
        host.scheduler.OutputInitData(0),
        ListInitData(
            {{CLSID_DTString, {}}, {CLSID_DTString, {}}, {CLSID_DTScalar, ScalarInitData(true)}}));

    dttest::Query<IDTScalar>(item, IID_IDTScalar)->SetDoubleValue(2.5);
    host.scheduler.SetInputStamp(1, 9, 900);
    ASSERT_EQ(host.Execute(), S_OK);
    Ptr<IDTList> list = AsList(host.scheduler.Output(0));
    EXPECT_EQ(gentest::StringValue(list->GetValue(1)), "b");
    EXPECT_EQ(list->GetCounter(1), 2u);  // the incoming item's own stamp
    EXPECT_EQ(list->GetTimestamp(1), 100u);
    double value = 0;
    dttest::Query<IDTScalar>(list->GetValue(2), IID_IDTScalar)->GetDoubleValue(&value);
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(list->GetCounter(2), 9u);
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

TEST(AddList, ConcatenatesItsListsInInputOrder) {
    GenericHost host(CLSID_GenericAddList);
    host.SetInt(0, 3);
    host.Connect();
    EXPECT_STREQ(host.Info()->pInput[2].pchName, "List #2");
    EXPECT_STREQ(host.Info()->pOutput[0].pchName, "Output list");
    SetStringList(host, 0, {"x"});
    SetStringList(host, 1, {});
    SetStringList(host, 2, {"y", "z"});
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.OutputInitData(0),
              ListInitData({{CLSID_DTString, {}}, {CLSID_DTString, {}}, {CLSID_DTString, {}}}));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Texts(host.scheduler.Output(0)), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(AsList(host.scheduler.Output(0))->GetCounter(2), 2u);
}

TEST(ExtractItem, AnIndexBeyondTheListIsShortenedToTheLastItem) {
    GenericHost host(CLSID_GenericExtractItem);
    host.SetInt(0, 5);
    host.Connect();
    std::vector<std::pair<CLSID, Bytes>> shape = {
        {CLSID_DTString, {}}, {CLSID_DTString, {}}, {CLSID_DTScalar, ScalarInitData(false)}};
    Ptr<IDTList> list = AsList(host.scheduler.SetInput(0, CLSID_DTList, ListInitData(shape)));
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.GetInt(0), 2);
    EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{"Item index was out of domain. It has been set to 2\n"});
    EXPECT_EQ(host.manager.Calls(), std::vector<std::string>{"NotifyParamChange 0"});
    EXPECT_EQ(host.scheduler.OutputClass(0), CLSID_DTScalar);
    EXPECT_EQ(host.scheduler.OutputInitData(0), ScalarInitData(false));
    EXPECT_TRUE(host.Info()->pParam[0].dwFlags & ZTRP_HASMAX_FLAG);
    EXPECT_EQ(host.Info()->pParam[0].dMax, 2.0);

    Ptr<IZontaraDatatype> item = gentest::CreateDatatype(CLSID_DTScalar, ScalarInitData(false));
    SetInt(item.get(), 31);
    list->SetValueAndMetadata(2, item.get(), 5, 500);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(IntOf(host.scheduler.Output(0)), 31);
    const auto published = host.scheduler.Published(0);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].counter, 5u);
    EXPECT_EQ(published[0].timeStamp, 500u);

    ASSERT_EQ(host.Done(), S_OK);
    EXPECT_FALSE(host.Info()->pParam[0].dwFlags & ZTRP_HASMAX_FLAG);
}

TEST(ExtractItem, AnUnstampedItemLeavesTheStampToTheScheduler) {
    GenericHost host(CLSID_GenericExtractItem);
    host.Connect();
    SetStringList(host, 0, {"only"});
    AsList(host.scheduler.Input(0))->SetValue(0, AsList(host.scheduler.Input(0))->GetValue(0));
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_TRUE(host.manager.Texts(ZTRM_WARNING_LEVEL).empty());
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(gentest::StringValue(host.scheduler.Output(0)), "only");
    EXPECT_EQ(host.scheduler.Published(0).at(0).counter, 0u);
}

TEST(ExtractItem, RefusesAListWithoutItems) {
    GenericHost host(CLSID_GenericExtractItem);
    host.Connect();
    SetStringList(host, 0, {});
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL).size(), 1u);
    EXPECT_EQ(host.scheduler.Output(0), nullptr);
}

TEST(GetNumItems, OutputsTheItemCountAsAnIntegerScalar) {
    GenericHost host(CLSID_GenericGetNumItems);
    host.Connect();
    SetStringList(host, 0, {"a", "b", "c"});
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.OutputInitData(0), ScalarInitData(false));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(IntOf(host.scheduler.Output(0)), 3);
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

}  // namespace
