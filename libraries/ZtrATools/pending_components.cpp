// The components of the table whose blocks are not written yet, each kept at its place in the
// table. A block that is written replaces its line here by its own entry.
#include "atools_clsids.h"
#include "zontara/sdk/component_table.h"

ZTR_PENDING_COMPONENT(AToolsPsycho1, &CLSID_AToolsPsycho1, "Psycho1", "QARN", "1.0",
                      "Sound.ATools");
ZTR_PENDING_COMPONENT(AToolsSndToText, &CLSID_AToolsSndToText, "SndToText", "QARN-YLM", "1.0",
                      "Sound.ATools");
ZTR_PENDING_COMPONENT(AToolsSndToScalar, &CLSID_AToolsSndToScalar, "SndToScalar", "QARN", "1.0",
                      "Unsupported.Sound.ATools");
