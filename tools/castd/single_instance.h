// The single-instance check of zontara-castd: when its address is taken, whether the one holding
// it is another zontara-castd (it answers the daemon's protocol) or some other program.
#pragma once

#include <string>

namespace ztr::cast {

bool AnotherDaemonServes(const std::string& address, int port);

}  // namespace ztr::cast
