// Run-time class information: derivation, creation, the serial class table by name, and what
// the archive refuses to store.
#include <gtest/gtest.h>

#include <memory>

#include "archive_bytes.h"
#include "test_classes.h"

namespace archive_test {
namespace {

TEST(RuntimeClass, DerivationFollowsTheBaseClassChain) {
    struct Case {
        const CRuntimeClass* pClass;
        const CRuntimeClass* pBase;
        bool derived;
    };
    const Case cases[] = {
        {RUNTIME_CLASS(CTestLeaf), RUNTIME_CLASS(CTestLeaf), true},
        {RUNTIME_CLASS(CTestLeaf), RUNTIME_CLASS(CTestNode), true},
        {RUNTIME_CLASS(CTestLeaf), RUNTIME_CLASS(CObject), true},
        {RUNTIME_CLASS(CTestNode), RUNTIME_CLASS(CTestLeaf), false},
        {RUNTIME_CLASS(CTestOther), RUNTIME_CLASS(CTestNode), false},
        {RUNTIME_CLASS(CTestDynamic), RUNTIME_CLASS(CObject), true},
        {RUNTIME_CLASS(CObject), RUNTIME_CLASS(CTestNode), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pClass->m_lpszClassName) + " of " + c.pBase->m_lpszClassName);
        EXPECT_EQ(c.pClass->IsDerivedFrom(c.pBase), c.derived);
    }
    CTestLeaf leaf;
    EXPECT_TRUE(leaf.IsKindOf(RUNTIME_CLASS(CTestNode)));
    EXPECT_FALSE(leaf.IsKindOf(RUNTIME_CLASS(CTestOther)));
    EXPECT_EQ(leaf.GetRuntimeClass(), RUNTIME_CLASS(CTestLeaf));
}

TEST(RuntimeClass, DescriptionsOfEachKindOfClass) {
    struct Case {
        const CRuntimeClass* pClass;
        const char* name;
        UINT schema;
        bool creatable;
        bool registered;
    };
    const Case cases[] = {
        {RUNTIME_CLASS(CObject), "CObject", kNotSerializableSchema, false, false},
        {RUNTIME_CLASS(CTestDynamic), "CTestDynamic", kNotSerializableSchema, false, false},
        {RUNTIME_CLASS(CTestCreatable), "CTestCreatable", kNotSerializableSchema, true, false},
        {RUNTIME_CLASS(CTestNode), "CTestNode", 1, true, true},
        {RUNTIME_CLASS(CTestOther), "CTestOther", 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.pClass->m_lpszClassName, c.name);
        EXPECT_EQ(c.pClass->m_wSchema, c.schema);
        EXPECT_EQ(c.pClass->IsSerializable(), c.registered);
        std::unique_ptr<CObject> created(c.pClass->CreateObject());
        EXPECT_EQ(created != nullptr, c.creatable);
        if (created) {
            EXPECT_EQ(created->GetRuntimeClass(), c.pClass);
        }
        EXPECT_EQ(CRuntimeClass::FromName(c.name), c.registered ? c.pClass : nullptr);
    }
    std::unique_ptr<CObject> byName(CRuntimeClass::CreateObject("CTestLeaf"));
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(byName->IsKindOf(RUNTIME_CLASS(CTestLeaf)));
    EXPECT_EQ(CRuntimeClass::CreateObject("CTestNod"), nullptr);
}

TEST(RuntimeClass, ARegistrationLastsAsLongAsItsObject) {
    static const CRuntimeClass classCScoped = {"CScoped", 8, 4, nullptr, RUNTIME_CLASS(CObject)};
    EXPECT_EQ(CRuntimeClass::FromName("CScoped"), nullptr);
    {
        ztr::SerialClassRegistration registration(&classCScoped);
        EXPECT_EQ(CRuntimeClass::FromName("CScoped"), &classCScoped);
    }
    EXPECT_EQ(CRuntimeClass::FromName("CScoped"), nullptr);
}

TEST(RuntimeClass, OnlySerialClassesCanBeStored) {
    CTestCreatable creatable;
    try {
        StoreObject(&creatable);
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        EXPECT_STREQ(e.what(),
                     "objects of class CTestCreatable cannot be stored (not a serial class) "
                     "(at byte 0 of the archive)");
    }
}

}  // namespace
}  // namespace archive_test
