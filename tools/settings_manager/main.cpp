// ztr-settings [export FILE | import FILE]
//
// Saves Zontara's per-user settings to a file or restores them from one, refused while Zontara
// runs. Without arguments it opens its window (when there is a display).
//
// Exit status: 0 done, 1 bad arguments, 2 Zontara runs, 3 the transfer failed (the key or the file
// as they were).
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstring>
#include <string>

#include "settings_dialog.h"
#include "settings_transfer.h"

int main(int argc, char** argv) {
    if (argc == 3 && (std::strcmp(argv[1], "export") == 0 || std::strcmp(argv[1], "import") == 0)) {
        const bool exporting = std::strcmp(argv[1], "export") == 0;
        const ztr::settings::CTransferResult result = exporting
                                                          ? ztr::settings::ExportSettings(argv[2])
                                                          : ztr::settings::ImportSettings(argv[2]);
        if (!result.ok) {
            std::fprintf(stderr, "ztr-settings: %s\n", result.message.c_str());
            return result.programRunning ? 2 : 3;
        }
        return 0;
    }
    if (argc != 1) {
        std::fputs("usage: ztr-settings [export FILE | import FILE]\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    ztr::settings::CSettingsDialog dialog;
    dialog.exec();
    return 0;
}
