// ztr-make-manual README FOLDER
//
// Writes the program's manual into the folder (made when missing): index.html with the user's
// part of the README and the list of the block libraries, and one reference page per library,
// written from the blocks of the catalog this program reads (the build tree's registry).
//
// Exit status: 0 the manual written, 1 bad arguments or the README unreadable, 2 the engine could
// not start, 3 a page could not be written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "block_reference.h"
#include "catalog_session.h"
#include "html_text.h"
#include "readme_html.h"
#include "zontara/app/shell/manual_pages.h"

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitEngine = 2;
constexpr int kExitWrite = 3;

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        std::fprintf(stderr, "ztr-make-manual: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: ztr-make-manual README FOLDER\n", stderr);
        return kExitUsage;
    }
    std::ifstream readme(argv[1], std::ios::binary);
    std::stringstream markdown;
    markdown << readme.rdbuf();
    if (!readme) {
        std::fprintf(stderr, "ztr-make-manual: cannot read %s\n", argv[1]);
        return kExitUsage;
    }
    std::string contents;
    std::map<std::string, std::string> pages;
    {
        ztr::tools::CCatalogSession session;
        if (!session.Start("ztr-make-manual"))
            return kExitEngine;
        pages = ztr::manual::BlockReferencePages(session.GetManager(), &contents);
    }

    const std::filesystem::path folder = argv[2];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool bWritten = true;
    for (const auto& [name, text] : pages)
        bWritten = WriteFile(folder / name, text) && bWritten;
    const std::string index = ztr::manual::ReadmeUserPartHtml(markdown.str()) +
                              "<h2>Reference of the block libraries</h2>\n"
                              "<p>Every block of each library: what it does, its inputs and "
                              "outputs, its parameters with their ranges and units. F1 on a "
                              "block selected in a patch opens its entry.</p>\n" +
                              contents;
    bWritten =
        WriteFile(folder / ztr::kManualIndexPage, ztr::manual::Page("Zontara", index)) && bWritten;
    return bWritten ? 0 : kExitWrite;
}
