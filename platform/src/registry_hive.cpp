#include "registry_hive.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/module.h"
#include "platform/registry.h"
#include "registry_error.h"

namespace ztr {

namespace {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/tmp";
}

const char* ChosenFolder() {
    const char* folder = std::getenv("ZONTARA_REGISTRY");
    return folder != nullptr && *folder != '\0' ? folder : nullptr;
}

std::string UserFolder() {
    if (const char* folder = ChosenFolder())
        return folder;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is to be ignored.
    std::string base = (config && config[0] == '/') ? config : HomeFolder() + "/.config";
    return base + "/zontara/registry";
}

// The machine hive belongs to the installation: it lies beside the plug-ins it registers, so a
// program finds its blocks wherever it was built or installed, with nothing set up in the home.
std::string MachineFolder() {
    if (const char* folder = ChosenFolder())
        return folder;
    const std::string libraries = ProgramLibraryFolder();
    return libraries.empty() ? UserFolder() : libraries + "/registry";
}

struct HiveFiles {
    std::string folders[2];
    std::string files[2];
};

const HiveFiles& Files() {
    // Chosen once per process: every thread must see the same hives.
    static const HiveFiles* files = [] {
        auto* f = new HiveFiles;
        f->folders[reg::kUserHive] = UserFolder();
        f->folders[reg::kMachineHive] = MachineFolder();
        f->files[reg::kUserHive] = f->folders[reg::kUserHive] + "/user.db";
        f->files[reg::kMachineHive] = f->folders[reg::kMachineHive] + "/machine.db";
        return f;
    }();
    return *files;
}

}  // namespace

std::string RegistryFolder() {
    return Files().folders[reg::kUserHive];
}

std::string MachineRegistryFolder() {
    return Files().folders[reg::kMachineHive];
}

namespace reg {

namespace {

// The connections no call is using, per hive. Never destroyed: a registry call made while the
// process ends (from a static destructor) must still find the pool's lock.
struct Pool {
    std::mutex mutex;
    std::vector<Connection*> idle[2];
    bool closed = false;  // the process is ending: connections given back are closed
};

Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

// The connections this thread holds now, and how deep it is in registry calls. Plain pointers,
// so that a registry call made while the thread ends (from a destructor) finds them still valid,
// merely empty.
thread_local Connection* t_connections[2];
thread_local int t_leaseDepth = 0;
thread_local bool t_ending = false;

void GiveBack(Connection*& slot, HiveIndex hive) {
    Connection* connection = slot;
    slot = nullptr;
    if (connection == nullptr)
        return;
    {
        Pool& pool = ThePool();
        std::lock_guard lock(pool.mutex);
        if (!pool.closed && pool.idle[hive].size() < kMostIdleConnections) {
            pool.idle[hive].push_back(connection);
            return;
        }
    }
    delete connection;
}

void GiveBackAll() {
    GiveBack(t_connections[kUserHive], kUserHive);
    GiveBack(t_connections[kMachineHive], kMachineHive);
}

Connection* TakeIdle(HiveIndex hive) {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    if (pool.idle[hive].empty())
        return nullptr;
    Connection* connection = pool.idle[hive].back();
    pool.idle[hive].pop_back();
    return connection;
}

// A call made outside any lease (a caller of the key operations that took none) keeps what it
// took until the thread ends.
struct GiveBackAtThreadEnd {
    ~GiveBackAtThreadEnd() {
        t_ending = true;
        GiveBackAll();
    }
};
thread_local GiveBackAtThreadEnd t_giver;

// Closes the idle connections when the process ends, so that each hive's last close folds its
// write-ahead log back into the file.
struct CloseAtProcessEnd {
    ~CloseAtProcessEnd() {
        std::vector<Connection*> closing;
        {
            Pool& pool = ThePool();
            std::lock_guard lock(pool.mutex);
            pool.closed = true;
            for (std::vector<Connection*>& idle : pool.idle) {
                closing.insert(closing.end(), idle.begin(), idle.end());
                idle.clear();
            }
        }
        for (Connection* connection : closing)
            delete connection;
    }
};

// An installation's machine hive that this user may not write (installed by its owner into a
// shared prefix) is read as it is: the registrations are there, only changing them is refused.
bool ReadOnlyInstalledHive(HiveIndex hive, const HiveFiles& files) {
    return hive == kMachineHive && ChosenFolder() == nullptr &&
           ::access(files.files[hive].c_str(), F_OK) == 0 &&
           (::access(files.folders[hive].c_str(), W_OK) != 0 ||
            ::access(files.files[hive].c_str(), W_OK) != 0);
}

LONG OpenConnection(HiveIndex hive, Connection*& out) {
    // Made before the first connection exists, so destroyed (closing them) after any use.
    static CloseAtProcessEnd closer;
    const HiveFiles& files = Files();
    std::error_code error;
    std::filesystem::create_directories(files.folders[hive], error);
    if (error) {
        return FailDamagedHive(files.files[hive],
                               "its folder cannot be created: " + error.message());
    }
    std::unique_ptr<Connection> opened;
    if (LONG result = Connection::Open(files.files[hive], Connection::Mode::Hive,
                                       ReadOnlyInstalledHive(hive, files), opened)) {
        return result;
    }
    out = opened.release();
    return ERROR_SUCCESS;
}

}  // namespace

HiveLease::HiveLease() {
    ++t_leaseDepth;
}

HiveLease::~HiveLease() {
    if (--t_leaseDepth == 0)
        GiveBackAll();
}

LONG HiveConnection(HiveIndex hive, Connection*& out) {
    Connection*& slot = t_connections[hive];
    if (!slot) {
        if (!t_ending)
            static_cast<void>(&t_giver);  // registers the giving back for this thread
        slot = TakeIdle(hive);
        if (!slot) {
            if (LONG result = OpenConnection(hive, slot))
                return result;
        }
    }
    out = slot;
    return ERROR_SUCCESS;
}

}  // namespace reg
}  // namespace ztr
