#include "zontara/sdk/gui/dialog_template.h"

#include <map>
#include <mutex>

namespace {

struct TemplateTable {
    std::mutex mutex;
    std::map<UINT, ZtrDialogTemplate> templates;
};

TemplateTable& Templates() {
    static TemplateTable table;
    return table;
}

}  // namespace

void ZtrSetDialogTemplate(UINT id, ZtrDialogTemplate build) {
    TemplateTable& table = Templates();
    std::lock_guard lock(table.mutex);
    if (build != nullptr) {
        table.templates[id] = build;
    } else {
        table.templates.erase(id);
    }
}

ZtrDialogTemplate ZtrFindDialogTemplate(UINT id) {
    TemplateTable& table = Templates();
    std::lock_guard lock(table.mutex);
    const auto found = table.templates.find(id);
    return found != table.templates.end() ? found->second : nullptr;
}
