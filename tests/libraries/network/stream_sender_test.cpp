// The TCP sender's queue towards a peer that never reads: values wait, a few at most, then are
// dropped, and the sender holds no more buffers than its bound however many values come.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "stream_sender.h"

namespace {

TEST(StreamSender, APeerThatNeverReadsCostsABoundedNumberOfValues) {
    int fds[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    const int small = 4096;
    ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    CStreamSender sender;
    sender.Start(fds[0]);
    constexpr DWORD kValueSize = 256 * 1024;
    for (int k = 0; k < 500; ++k) {
        std::vector<BYTE> payload(kValueSize, static_cast<BYTE>(k));
        SocketError error;
        const CStreamSender::Outcome outcome = sender.Send(&payload, kValueSize, &error);
        ASSERT_NE(outcome, CStreamSender::Outcome::Failed) << error.text;
        ASSERT_LE(sender.HeldBuffers(), 2 * CStreamSender::kMostWaiting) << k;
    }
    sender.Stop();
    EXPECT_LE(sender.HeldBuffers(), CStreamSender::kMostWaiting);
    ::close(fds[0]);
    ::close(fds[1]);
}

}  // namespace
