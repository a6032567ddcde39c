// The component table of the generic library, its registration and the behaviour every block of
// it shares, seen through the plug-in exports, the registry and the class factory.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <string>

#include "generic_environment.h"
#include "generic_host.h"
#include "library_table_checks.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

struct Component {
    const char* name;
    const char* clsid;
    const char* company;
    const char* version;
    const char* libraries;
    bool registered;
};

// In component-index order.
const Component kComponents[] = {
    {"AddItem", "{3C7515E6-84DA-4994-A41A-A380C5BA60E9}", "Kelvora", "1.0", "Generic.List", true},
    {"AddList", "{6EB0C28A-9271-4E27-8CEB-40185B5B6DD5}", "Kelvora", "1.0", "Generic.List", true},
    {"AsyncBang", "{8A20848A-26B2-43A1-9641-75576F642FA7}", "Kelvora", "2.2", "Generic", true},
    {"Snapshot", "{A94B95F7-2FEB-4180-BEB1-17189AC8298B}", "Kelvora", "2.2", "Generic", true},
    {"Copier", "{CF8AE3AB-4BBE-448E-B64D-6B3897741EEE}", "Kelvora", "2.2", "Unsupported.Generic",
     true},
    {"Coupler", "{9691E0A0-201E-4EBF-87C5-D7A6D416864A}", "Kelvora", "2.2", "Generic", false},
    {"Decoupler", "{E9014935-6ED2-432A-B758-A05E9FE18C3E}", "Kelvora", "2.2", "Generic", true},
    {"Execute", "{6F8ED807-FBF9-4BB2-9AE3-9FF7C8FC14FE}", "Vasterin", "1.0", "System", true},
    {"ExtractItem", "{B4CD9ECA-0BEB-4C59-A243-F9BA4EF65F55}", "Kelvora", "1.0", "Generic.List",
     true},
    {"FromScalar", "{88BE508D-15F2-44CD-96C4-1C0126402BC5}", "Kelvora", "1.0", "String.Convert",
     true},
    {"GetNumItems", "{C0BBD655-3230-4CE6-8CAF-6C17F55EF34E}", "Kelvora", "1.0", "Generic.List",
     true},
    {"InputSwitch", "{D714B0DB-5897-4E31-8D36-760DCA96170B}", "Kelvora", "3.2", "Generic", true},
    {"Inverter", "{60AF8FD2-A477-4100-A2FA-D450411A817A}", "QARN_KELVORA", "2.2", "Generic", true},
    {"ListFiles", "{F92C3ACB-AA17-456A-A16E-5D7BB752E94E}", "KELVORA_QARN", "1.0", "String", true},
    {"LoadFromFile", "{B6708AE1-0C8E-4EC0-9F00-D1201D1E81D8}", "Kelvora", "2.2", "Generic", true},
    {"MakeList", "{5FF2CC5F-F6E9-425C-8898-7A9013DDAF36}", "Kelvora", "1.0", "Generic.List", true},
    {"4 to 1", "{B37F4862-C9D4-11D4-A9A6-000102304315}", "Kelvora", "2.2",
     "Unsupported.Generic.InputSwitch", true},
    {"3 to 1", "{04F92567-6C9D-4E92-906E-2BA5A84B0B5A}", "Kelvora", "2.2",
     "Unsupported.Generic.InputSwitch", true},
    {"2 to 1", "{F018A082-C87D-11D4-8131-81F36D7E9743}", "Kelvora", "2.2",
     "Unsupported.Generic.InputSwitch", true},
    {"4 to 1 Sync", "{D1ABB8AB-EB1E-461C-A9D7-9A2067E0A4F0}", "Kelvora", "2.2",
     "Unsupported.Generic.InputSwitch", true},
    {"3 to 1 Sync", "{D9ADB777-5C4C-4F85-A490-A35DD73C82C8}", "Kelvora", "2.2",
     "Unsupported.Generic.InputSwitch", true},
    {"2 to 1 Sync", "{29084001-9F36-475F-B002-9133AFBB9785}", "Kelvora", "2.2",
     "Unsupported.Generic.InputSwitch", true},
    {"1 to 4", "{142BD4E2-C876-11D4-8131-81F36D7E9743}", "Kelvora", "2.2",
     "Unsupported.Generic.OutputSwitch", true},
    {"1 to 3", "{C20E3CD6-BAB0-4C3F-8DAB-34820F0CDC7D}", "Kelvora", "2.2",
     "Unsupported.Generic.OutputSwitch", true},
    {"1 to 2", "{EC82BFBA-C869-11D4-8131-81F36D7E9743}", "Kelvora", "2.2",
     "Unsupported.Generic.OutputSwitch", true},
    {"OutputSwitch", "{DF08CA96-0696-4E71-BF05-E5BF018B71DD}", "Kelvora", "3.2", "Generic", true},
    {"PeriodicBang", "{0B6A691A-106E-49DA-B04E-5B6D6D66A83E}", "KELVORA_QARN", "1.0", "Generic",
     true},
    {"Piper_4_1", "{D9F2F279-5035-4D1E-8EDF-0C844A4899BF}", "Kelvora", "2.2", "Generic.Piper",
     false},
    {"Piper_3_1", "{5E97BDCA-8040-4C0C-86D1-9C315F8B56DD}", "Kelvora", "2.2", "Generic.Piper",
     false},
    {"Piper_2_1", "{F6B93F53-B30E-4926-A3D2-91C19AD54DAC}", "Kelvora", "2.2", "Generic.Piper",
     false},
    {"Queue", "{659A5BD2-0FCB-4847-AEDE-E9EA97090F52}", "Kelvora", "2.2", "Generic", true},
    {"Quit", "{9D8C3170-7A30-4160-8715-C6ACF69C094C}", "Kelvora", "1.0", "System", true},
    {"SaveToFile", "{47F1320F-B682-4358-A9CD-8A5D115C2EE2}", "Kelvora", "2.2", "Generic", true},
    {"Concatenate", "{A935F5B8-3BC3-4F1B-9B5F-6536EECC11A5}", "Kelvora", "1.0", "String.Operations",
     true},
    {"RemoveSpaces", "{E0BA6AB1-6469-4062-B827-27CB012AF7DF}", "Kelvora", "1.0",
     "String.Operations", true},
    {"FromFile", "{810B406A-36A0-49BF-9569-BB6B8E26E9D5}", "QARN_KELVORA", "1.0",
     "Input.String;String.Input", true},
    {"FromFileSync", "{AFF9D58C-F9E4-439C-8C25-3DA53E09CF46}", "QARN_KELVORA", "1.0",
     "Input.String;String.Input", true},
    {"Generator", "{4657BB23-9910-4A15-B9C4-553F928B4C32}", "QARN_KELVORA", "1.0",
     "Input.String;String.Input", true},
    {"GeneratorSync", "{648AA7D4-9BB3-4A96-871F-3D9743F572C3}", "QARN_KELVORA", "1.0",
     "Input.String;String.Input", true},
    {"LogToFile", "{AA395FD5-F83C-4EAE-9309-ADC439E2E6F7}", "QARN_KELVORA", "1.0",
     "Output.String;String.Output", true},
    {"StringToMessageBar", "{835413BC-2201-48A3-AC3C-3CC5FF3BAA60}", "QARN_KELVORA", "1.0",
     "Unsupported.String.Output", true},
    {"Display", "{4DDA3E37-FCAF-4734-AC7A-712C18DEA06B}", "QARN_KELVORA", "1.0",
     "String.Output;Output.String", true},
    {"Switch", "{3D26327B-E49F-4593-B875-05FDC5087574}", "Kelvora", "2.2", "Generic", true},
    {"TimeDelay", "{A0C8DCB8-82BF-4F0B-9ECE-FD6DEB520881}", "Kelvora", "2.2", "Generic", true},
    {"TimingInfo", "{B8AEE488-8AF1-4FCC-8721-26159C71B952}", "Kelvora", "2.2", "Generic", true},
    {"ToScalar", "{6E01C6AD-42AB-4D48-AD36-3B4FEEA3FDD5}", "Kelvora", "1.0", "String.Convert",
     true},
    {"Vector", "{686DED0B-CF1F-4133-A2DD-3B5AAD8F89B5}", "Kelvora", "1.0", "Generic", true},
};

CLSID ClassOf(const Component& c) {
    return tabletest::ClassOf(c);
}

// The table above pins every stored identity; its length is the component count.
TEST(GenericLibrary, ExportsEveryComponentInTableOrder) {
    tabletest::ExpectExportsEveryLineAtItsIndex<Component>(gentest::LibraryHandle(), kComponents,
                                                           "Generic");
}

TEST(GenericLibrary, RegistersOnlyTheComponentsMarkedForIt) {
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.name);
        tabletest::ExpectClassKey(c, c.registered);
    }
}

// Every component is made by the class factory, registered or not, and describes itself with a
// text from the library and an about dialog as its only user interface.
TEST(GenericLibrary, EveryComponentCreatesADescribedBlock) {
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.name);
        gentest::Ptr<IZontaraBlockEx> block = gentest::CreateBlock(ClassOf(c));
        ASSERT_TRUE(block);
        ZTR_BLOCK_INFO* info = nullptr;
        ASSERT_EQ(block->GetBlockInfo(&info), S_OK);
        ASSERT_NE(info->pchInfo, nullptr);
        EXPECT_GT(std::string(info->pchInfo).size(), 10u);
        EXPECT_EQ(info->dwGuiFlags, ZTRGF_ABOUT_DIALOG);
        // Its icons are the library's own, registered under their resource ids.
        for (int i = 0; i < info->iNumIcons; ++i) {
            const QString icon = QString(":/ZtrGeneric/icons/%1").arg(info->lpdwIconResource[i]);
            EXPECT_TRUE(QFile::exists(icon)) << icon.toStdString();
        }
    }
}

TEST(GenericLibrary, ParametersBeyondTheDeclaredOnesAreRefused) {
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.name);
        gentest::GenericHost host(ClassOf(c));
        ASSERT_NE(host.block(), nullptr);
        ZTR_BLOCK_INFO* info = host.Info();
        const int beyond = info->iNumParams;
        ZTR_PARAM_VALUE value{};
        value.castType = ZTRP_INTEGER_CAST;
        value.value.i = 7;
        EXPECT_EQ(host.block()->SetParam(beyond, &value), E_FAIL);
        EXPECT_EQ(host.block()->GetParam(beyond, &value), E_FAIL);
        EXPECT_EQ(value.value.i, 7);
        EXPECT_EQ(host.block()->SetParam(-1, &value), E_FAIL);
    }
}

}  // namespace
