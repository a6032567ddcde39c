#include "single_instance.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "cast_protocol.h"

namespace ztr::cast {

bool AnotherDaemonServes(const std::string& address, int port) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(port));
    // A daemon listening on every interface is reached on loopback.
    const std::string target = address == "0.0.0.0" ? "127.0.0.1" : address;
    if (::inet_pton(AF_INET, target.c_str(), &peer.sin_addr) != 1) {
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // Whatever holds the port may never answer.
    const timeval kPatience{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &kPatience, sizeof kPatience);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &kPatience, sizeof kPatience);
    bool answered = false;
    constexpr DWORD kCall = 1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0 &&
        WriteFrame(fd, Writer()
                           .U8(static_cast<BYTE>(Kind::Request))
                           .U32(kCall)
                           .U8(static_cast<BYTE>(Op::GetNumGroups))
                           .Frame())) {
        if (const auto reply = ReadFrame(fd)) {
            Reader in(reply->data(), reply->size());
            const BYTE kind = in.U8();
            const DWORD call = in.U32();
            const LONG hr = in.I32();
            answered =
                in.ok() && kind == static_cast<BYTE>(Kind::Reply) && call == kCall && hr == S_OK;
        }
    }
    ::close(fd);
    return answered;
}

}  // namespace ztr::cast
