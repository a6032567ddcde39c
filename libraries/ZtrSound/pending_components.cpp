// The components of the table whose blocks are not written yet, each kept at its place in the
// table. A block that is written replaces its line here by its own entry.
#include "sound_clsids.h"
#include "zontara/sdk/component_table.h"

