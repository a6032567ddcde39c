// The two hives and the connections to them.
//
// Connections are lent, not owned by threads: a registry call takes one per hive from the
// process's pool when it first needs it (opening one only when none is idle) and gives it back
// when the call returns. Threads that read at the same time still read side by side, each on a
// connection with its own prepared statements (WAL lets them read while another thread or process
// writes), yet a patch that starts hundreds of scheduler threads opens only as many connections as
// calls are under way at once, not one per thread. Handles hold only key ids, so a handle opened on
// one thread may be used on any other.
#pragma once

#include <cstddef>
#include <string>

#include "registry_store.h"

namespace ztr::reg {

enum HiveIndex : int { kUserHive = 0, kMachineHive = 1 };

// Idle connections kept per hive; more given back at once are closed.
inline constexpr std::size_t kMostIdleConnections = 16;

// Held by every registry call for as long as it uses a connection or what one gave it (a value
// read stays in the connection's buffer): the outermost lease of a thread gives its connections
// back. Leases nest.
class HiveLease {
public:
    HiveLease();
    ~HiveLease();
    HiveLease(const HiveLease&) = delete;
    HiveLease& operator=(const HiveLease&) = delete;
};

// The connection to the hive this thread holds, taken from the pool when it holds none yet (kept
// until the thread ends when no lease is held); ERROR_BADDB (with the text naming the file) when
// the file cannot be used.
LONG HiveConnection(HiveIndex hive, Connection*& out);

}  // namespace ztr::reg
