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

#include "catalog_session.h"
#include "example_builder.h"
#include "example_patches.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/manager.h"

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitEngine = 2;
constexpr int kExitExample = 3;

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
    ztr::tools::CCatalogSession session;
    if (!session.Start("ztr-make-examples"))
        return kExitEngine;
    const int status = WriteExamples(session.GetManager(), argv[1]);
    if (status != 0 && !session.GetLog().empty())
        std::fprintf(stderr, "ztr-make-examples: the engine reported:\n%s",
                     session.GetLog().c_str());
    return status;
}
