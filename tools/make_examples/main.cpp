// ztr-make-examples FOLDER
//
// Writes the example patches into the folder (which must exist), one patch file each, assembled
// through the patch model from the blocks of the catalog: the generic block library and the
// datatypes it uses must be registered in the registry this program reads (ZONTARA_REGISTRY).
//
// Exit status: 0 every example written, 1 bad arguments, 2 the engine could not start, 3 an
// example could not be assembled or saved (the others are still written).
#include <cstdio>
#include <string>
#include <string_view>

#include "example_builder.h"
#include "example_patches.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitEngine = 2;
constexpr int kExitExample = 3;

// The engine's messages, kept to explain a failure.
class MessageLog : public IMessageSink {
public:
    void WriteLines(std::string_view lines) override { text.append(lines); }
    void SelectBlock(DWORD_PTR) override {}
    void Flash() override {}
    std::string text;
};

int WriteExamples(CManager& manager, const std::string& folder) {
    int status = 0;
    for (const ztr::examples::Example& example : ztr::examples::AllExamples()) {
        const std::string path = folder + "/" + example.pszFileName;
        std::string error;
        {
            CPatchView view;
            ztr::examples::ExampleBuilder builder(manager, view);
            example.pfnBuild(builder);
            if (builder.Failed())
                error = builder.GetError();
            else if (!ztr::SavePatchFile(path, view, &error) && error.empty())
                error = "cannot save " + path;
        }
        if (!error.empty()) {
            std::fprintf(stderr, "ztr-make-examples: %s: %s\n", example.pszFileName, error.c_str());
            status = kExitExample;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: ztr-make-examples FOLDER\n", stderr);
        return kExitUsage;
    }
    MessageLog log;
    CManager manager;
    if (!manager.Initialize(&log) || manager.GetLibraryTree() == nullptr) {
        std::fprintf(stderr, "ztr-make-examples: the engine did not start:\n%s", log.text.c_str());
        return kExitEngine;
    }
    CPatchView::SetApplicationManager(&manager);
    const int status = WriteExamples(manager, argv[1]);
    CPatchView::SetApplicationManager(nullptr);
    manager.Uninitialize();
    if (status != 0 && !log.text.empty())
        std::fprintf(stderr, "ztr-make-examples: the engine reported:\n%s", log.text.c_str());
    return status;
}
