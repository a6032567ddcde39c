// The automation types in one include: BSTR, VARIANT, SAFEARRAY, IDispatch and the member-table
// dispatch helper.
#pragma once

#include "platform/bstr.h"
#include "platform/dispatch.h"
#include "platform/dispatch_table.h"
#include "platform/safearray.h"
#include "platform/variant.h"
