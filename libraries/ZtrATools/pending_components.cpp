// The components of the table whose blocks are not written yet, each kept at its place in the
// table. A block that is written replaces its line here by its own entry.
#include "atools_clsids.h"
#include "zontara/sdk/component_table.h"

ZTR_PENDING_COMPONENT(AToolsBigBuffer, &CLSID_AToolsBigBuffer, "BigBuffer", "QARN", "1.0",
                      "Sound.ATools");
ZTR_PENDING_COMPONENT(AToolsDelayLine, &CLSID_AToolsDelayLine, "DelayLine", "QARN-YLM", "1.0",
                      "Unsupported.Sound.ATools");
ZTR_PENDING_COMPONENT(AToolsLogBuffer, &CLSID_AToolsLogBuffer, "LogBuffer", "YLM", "1.0",
                      "Sound.ATools");
ZTR_PENDING_COMPONENT(AToolsNorma, &CLSID_AToolsNorma, "Norma", "qarn-ylm", "1.0", "Sound.ATools");
ZTR_PENDING_COMPONENT(AToolsSquared, &CLSID_AToolsSquared, "Squared", "YLM", "1.0", "Sound.ATools");
ZTR_PENDING_COMPONENT(AToolsSoundDiff, &CLSID_AToolsSoundDiff, "SoundDiff", "YLM", "1.0",
                      "Sound.ATools");
ZTR_PENDING_COMPONENT(AToolsXLowPass, &CLSID_AToolsXLowPass, "XLowPass", "YLM-QARN", "1.0",
                      "Sound.ATools");
