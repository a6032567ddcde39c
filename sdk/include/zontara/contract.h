// The whole block contract: what crosses between the engine and the blocks and datatypes of the
// plug-in libraries.
#pragma once

#include "zontara/block.h"
#include "zontara/block_info.h"
#include "zontara/callbacks.h"
#include "zontara/contract_ids.h"
#include "zontara/datatype.h"
#include "zontara/datatype_disp.h"
#include "zontara/manager.h"
#include "zontara/param.h"
#include "zontara/scheduler.h"
