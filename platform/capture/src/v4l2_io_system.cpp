#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>

#include "platform/capture/v4l2_io.h"

namespace ztr::capture {

namespace {

class SystemIo : public V4l2Io {
public:
    std::vector<std::string> Nodes() override {
        std::vector<std::pair<int, std::string>> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("video", 0) == 0 && name.size() > 5 &&
                std::all_of(name.begin() + 5, name.end(),
                            [](char c) { return c >= '0' && c <= '9'; })) {
                found.emplace_back(std::stoi(name.substr(5)), entry.path().string());
            }
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> nodes;
        for (auto& [number, path] : found) {
            nodes.push_back(path);
        }
        return nodes;
    }

    int Open(const std::string& node) override {
        return ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    }

    void Close(int fd) override { ::close(fd); }

    int Ioctl(int fd, unsigned long request, void* arg) override {
        int result = 0;
        do {
            result = ::ioctl(fd, request, arg);
        } while (result == -1 && errno == EINTR);
        return result;
    }

    void* Map(int fd, std::size_t length, off_t offset) override {
        void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, offset);
        return p == MAP_FAILED ? nullptr : p;
    }

    void Unmap(void* address, std::size_t length) override { ::munmap(address, length); }

    int WaitReadable(int fd, int timeoutMs) override {
        pollfd p{fd, POLLIN, 0};
        int result = 0;
        do {
            result = ::poll(&p, 1, timeoutMs);
        } while (result == -1 && errno == EINTR);
        if (result < 0) {
            return -1;
        }
        if (result == 0) {
            return 0;
        }
        if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            errno = ENODEV;
            return -1;
        }
        return 1;
    }

    std::string StableName(const std::string& node) override {
        std::error_code error;
        const auto target = std::filesystem::canonical(node, error);
        if (error) {
            return {};
        }
        // by-path names the socket, so two identical cameras stay apart; by-id follows a camera
        // to another socket, where the system has no path for it.
        for (const char* folder : {"by-path", "by-id"}) {
            std::vector<std::string> names;
            for (const auto& entry :
                 std::filesystem::directory_iterator(std::string("/dev/v4l/") + folder, error)) {
                std::error_code ignored;
                if (std::filesystem::canonical(entry.path(), ignored) == target && !ignored) {
                    names.push_back(entry.path().filename().string());
                }
            }
            if (!names.empty()) {
                std::sort(names.begin(), names.end());
                return std::string(folder) + "/" + names.front();
            }
        }
        return {};
    }
};

std::atomic<V4l2Io*> g_installed{nullptr};

}  // namespace

V4l2Io& SystemV4l2() {
    static SystemIo io;
    return io;
}

void InstallV4l2(V4l2Io* io) {
    g_installed = io;
}

V4l2Io& ActiveV4l2() {
    V4l2Io* io = g_installed.load();
    return io != nullptr ? *io : SystemV4l2();
}

}  // namespace ztr::capture
