// The two hives and this thread's connection to each.
//
// Every thread has its own connection per hive (opened on first use, closed when the thread
// ends), each with its own prepared statements. Scheduler threads then read settings side by side
// without waiting on one another, and WAL lets them read while another thread or process writes;
// one shared connection behind a mutex would serialise every read of every thread. Handles hold
// only key ids, so a handle opened on one thread may be used on any other.
#pragma once

#include <string>

#include "registry_store.h"

namespace ztr::reg {

enum HiveIndex : int { kUserHive = 0, kMachineHive = 1 };

// This thread's connection to the hive; ERROR_BADDB (with the text naming the file) when the file
// cannot be used.
LONG HiveConnection(HiveIndex hive, Connection*& out);

}  // namespace ztr::reg
