#include <gtest/gtest.h>

#include <string>

#include "zontara/contract.h"

namespace {

struct NamedId {
    const char* name;
    GUID id;
    const char* text;
};

const NamedId kIds[] = {
    {"IZontaraBlock", IID_IZontaraBlock, "{2553D7E0-3947-11D4-A28A-97AD26084D74}"},
    {"IZontaraDatatype", IID_IZontaraDatatype, "{2553D7E1-3947-11D4-A28A-97AD26084D74}"},
    {"IZontaraScheduler", IID_IZontaraScheduler, "{2553D7E2-3947-11D4-A28A-97AD26084D74}"},
    {"IZontaraManager", IID_IZontaraManager, "{2553D7E4-3947-11D4-A28A-97AD26084D74}"},
    {"IZontaraBlockEx", IID_IZontaraBlockEx, "{BEB81637-001C-4967-A290-3D1B5C57CCFA}"},
    {"IZontaraSchedulerEx", IID_IZontaraSchedulerEx, "{EB44E258-DECB-473C-A9C7-39C8DF727EC4}"},
    {"IZontaraManagerEx", IID_IZontaraManagerEx, "{26902205-9C9F-44F8-AAE0-2A2E5C1B1510}"},
    {"IZontaraDatatypeDisp", IID_IZontaraDatatypeDisp, "{40250F28-75CF-4C6F-84D9-56251B3C4619}"},
    {"blocks category", CATID_ZontaraBlocks, "{B9CF8309-3948-11D4-A28A-97AD26084D74}"},
    {"datatypes category", CATID_ZontaraDatatypes, "{B9CF8310-3948-11D4-A28A-97AD26084D74}"},
    {"any datatype", CLSID_ZtrAnyDatatype, "{00000000-0000-0000-0000-000000000000}"},
};

TEST(ContractIds, RegistryTextFormsAreTheContractsValues) {
    for (const NamedId& entry : kIds) {
        EXPECT_EQ(ztr::GuidToString(entry.id), entry.text) << entry.name;
    }
}

TEST(ContractIds, AreDistinctFromEachOther) {
    for (const NamedId& a : kIds) {
        for (const NamedId& b : kIds) {
            if (&a != &b) {
                EXPECT_FALSE(IsEqualGUID(a.id, b.id)) << a.name << " vs " << b.name;
            }
        }
    }
}

}  // namespace
