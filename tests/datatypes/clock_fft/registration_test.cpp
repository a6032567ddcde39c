// What ztr-regsvr leaves in the registry for the two libraries: the class keys the catalog reads
// (name, ProgID, version, library paths, link colour, typed interface, category).
#include <gtest/gtest.h>

#include <string>

#include "clock_fft_test_support.h"
#include "platform/registry.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/sound_analysis.h"

namespace {

using namespace clockffttest;

struct Registered {
    CLSID clsid;
    IID iid;
    const char* interfaceName;
    const char* registryName;
    const char* progId;
    const char* version;
    const char* libraries;
    DWORD linkColor;
};

TEST(Registration, BothDatatypesAreRegisteredAsTheCatalogReadsThem) {
    const Registered datatypes[] = {
        {CLSID_DTPeriodicClock, IID_IDTPeriodicClock, "IDTPeriodicClock",
         "ZontaraDatatype PeriodicClock", "QARN_KELVORA.ClockDatatype.PeriodicClock.1", "2.2",
         "Clock", 0x0AE10A},
        {CLSID_DT1DFftBuffer, IID_IDT1DFftBuffer, "IDT1DFftBuffer", "ZontaraDatatype 1DFftBuffer",
         "Corvane_Consortium.SoundAnalysisDatatype.1DFftBuffer.1", "1.0", "SoundAnalysisDatatype",
         0x4646E1},
    };
    for (const Registered& d : datatypes) {
        SCOPED_TRACE(d.registryName);
        const std::string key = "CLSID\\" + ztr::GuidToString(d.clsid);
        EXPECT_EQ(Text(key), d.registryName);
        EXPECT_EQ(Text(key + "\\InprocServer32", "ThreadingModel"), "Free");
        EXPECT_EQ(Text(key + "\\ProgID"), d.progId);
        EXPECT_EQ(Text(std::string(d.progId) + "\\CLSID"), ztr::GuidToString(d.clsid));
        EXPECT_EQ(Text(key + "\\Version"), d.version);
        EXPECT_EQ(Text(key + "\\ZtrLibraries"), d.libraries);
        EXPECT_EQ(Dword(key + "\\linkColorRef"), d.linkColor);
        EXPECT_EQ(Text(key + "\\Interface", ztr::GuidToString(IID_IZontaraDatatype).c_str()),
                  "IZontaraDatatype");
        EXPECT_EQ(Text(key + "\\Interface", ztr::GuidToString(d.iid).c_str()), d.interfaceName);
        EXPECT_TRUE(KeyExists(key + "\\Implemented Categories\\" +
                              ztr::GuidToString(CATID_ZontaraDatatypes)));
        // Neither library offers common tasks.
        EXPECT_FALSE(KeyExists(key + "\\CommonTasks"));
    }
}

}  // namespace
