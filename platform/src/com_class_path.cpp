// The library of an in-process class, read from the registry once for every caller asking at the
// same time.
//
// A patch that is locked starts a scheduler thread per active block, and each makes its output's
// datatype object at once: hundreds of threads ask for the same class before any of them has
// loaded its server and so filled the class table. The first asker reads the registry; the others
// asking meanwhile wait for its answer instead of reading it again. Only the registry read is
// shared, never the loading of the library: a library's initialisers may create objects of other
// classes, and a thread waiting for them while the loader's own lock is held would deadlock. A
// caller joins a read only when no write reached the registry since it began, so that a class
// registered just before the call is found.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "com_internal.h"
#include "registry_store.h"

namespace ztr::com {

namespace {

struct Reading {
    std::uint64_t writesBefore = 0;  // the registry's write count when the read began
    bool done = false;
    std::optional<std::string> path;
};

struct Readings {
    std::mutex mutex;
    std::condition_variable finished;
    std::unordered_map<CLSID, std::shared_ptr<Reading>, GuidHash> byClass;
};

Readings& TheReadings() {
    // Never destroyed: classes are created while the process's statics are destroyed.
    static Readings* readings = new Readings;
    return *readings;
}

}  // namespace

std::optional<std::string> ReadInprocServerPath(REFCLSID rclsid) {
    Readings& readings = TheReadings();
    std::shared_ptr<Reading> reading;
    {
        std::unique_lock lock(readings.mutex);
        std::shared_ptr<Reading>& entry = readings.byClass[rclsid];
        if (entry && entry->writesBefore == reg::WritesCommitted()) {
            reading = entry;
            readings.finished.wait(lock, [&] { return reading->done; });
            return reading->path;
        }
        entry = reading = std::make_shared<Reading>();
        reading->writesBefore = reg::WritesCommitted();
    }
    std::optional<std::string> path =
        ReadClassesRootText("CLSID\\" + GuidToString(rclsid) + "\\InprocServer32");
    {
        std::lock_guard lock(readings.mutex);
        reading->path = path;
        reading->done = true;
        // Whoever asks from now on reads the registry anew: a registration changed after this
        // read is seen. A newer read of the class may have taken the entry already.
        auto it = readings.byClass.find(rclsid);
        if (it != readings.byClass.end() && it->second == reading)
            readings.byClass.erase(it);
    }
    readings.finished.notify_all();
    return path;
}

}  // namespace ztr::com
