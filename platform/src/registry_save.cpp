// RegSaveKey and RegRestoreKey: a key copied to and from a file of the hives' own format.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/registry.h"
#include "registry_error.h"
#include "registry_handles.h"
#include "registry_key.h"

using ztr::reg::Connection;

LONG RegSaveKey(HKEY key, LPCSTR file, void*) {
    if (!file || !*file)
        return ERROR_INVALID_PARAMETER;
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    auto opened = ztr::reg::LookUpKey(key, error);
    if (!opened)
        return error;
    ztr::reg::KeyTree tree;
    if (LONG r = ztr::reg::ReadTree(*opened, tree))
        return r;
    // Made here, exclusively, so that an existing file is refused and never overwritten.
    int fd = ::open(file, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return ERROR_ALREADY_EXISTS;
        return ztr::reg::Fail(
            errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND,
            std::string("cannot create \"") + file + "\": " + std::strerror(errno));
    }
    ::close(fd);
    std::unique_ptr<Connection> target;
    LONG r = Connection::Open(file, Connection::Mode::File, false, target);
    if (r == ERROR_SUCCESS)
        r = target->ReplaceTree(ztr::reg::kRootKey, tree);
    target.reset();
    if (r != ERROR_SUCCESS)
        ::unlink(file);
    return r;
}

LONG RegRestoreKey(HKEY key, LPCSTR file, DWORD) {
    if (!file || !*file)
        return ERROR_INVALID_PARAMETER;
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    auto opened = ztr::reg::LookUpKey(key, error);
    if (!opened)
        return error;
    struct stat info {};
    if (::stat(file, &info) != 0)
        return ERROR_FILE_NOT_FOUND;
    std::unique_ptr<Connection> source;
    if (LONG r = Connection::Open(file, Connection::Mode::File, true, source))
        return r;
    ztr::reg::KeyTree tree;
    if (LONG r = source->ReadTree(ztr::reg::kRootKey, tree))
        return r;
    source.reset();
    return ztr::reg::ReplaceTree(*opened, tree);
}
