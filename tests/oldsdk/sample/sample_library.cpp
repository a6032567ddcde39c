// The sample library's main source: its application object and its component table.
#include "counter_block.h"
#include "gain_block.h"
#include "platform/module.h"
#include "sample_ids.h"
#include "zontara/oldsdk/component_table.h"
#include "zontara/oldsdk/library.h"

namespace {

struct CSampleApp {
    CSampleApp() { ZtrOldInitInstance(ZTR_THIS_MODULE(), LIBID_OldSample); }
} theApp;

}  // namespace

const ZTR_COMPONENT_ENTRY g_ComponentTable[] = {
    {&CLSID_OldSampleCounter, CCounterBlock::CreateInstance, "ZontaraBlock Counter", kCounterProgID,
     kCounterVerIndProgID, FALSE, "2.2", "Sample.Generators;Generators.Sample"},
    {&CLSID_OldSampleGain, CGainBlock::CreateInstance, "ZontaraBlock Gain", kGainProgID,
     kGainVerIndProgID, FALSE, "2.2", "Sample.Math"},
};
const int g_nComponents = sizeof(g_ComponentTable) / sizeof(g_ComponentTable[0]);
