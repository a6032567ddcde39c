// The eventfd a thread sleeps on while it waits.
//
// Any thread may signal it, without a lock; only the owning thread drains it, right after its
// poll() returns and before it looks at what changed. A signal that arrives after the owner has
// already seen the change it stands for costs one spurious wake-up, never a lost one.
#pragma once

namespace ztr::kernel {

class WakeFd {
public:
    WakeFd() = default;
    WakeFd(const WakeFd&) = delete;
    WakeFd& operator=(const WakeFd&) = delete;
    ~WakeFd() { Close(); }

    // False when no descriptor could be made (the process is out of descriptors or memory).
    bool Open();
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    void Signal() const;
    void Drain() const;

private:
    int fd_ = -1;
};

}  // namespace ztr::kernel
