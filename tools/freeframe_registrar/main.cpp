// zontara-freeframe-registrar: names the folder that holds FreeFrame plug-ins, or removes that
// setting. The FreeFrame host library's registration (ztr-regsvr on ZtrFreeFrame.so) must run
// afterwards for the plug-ins of a new folder to appear as blocks.
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "registrar_dialogs.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    using namespace ztr::freeframe_registrar;
    StartDialog start;
    if (start.exec() != QDialog::Accepted) {
        return 0;
    }
    Interaction interaction;
    interaction.chooseFolder = [] {
        // Hidden folders and those whose names begin with "." are not offered.
        return QFileDialog::getExistingDirectory(nullptr, QString::fromLatin1(kTitle),
                                                 QCoreApplication::applicationDirPath());
    };
    interaction.notify = [](const QString& title, const QString& text, bool error) {
        QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information, title, text,
                        QMessageBox::Ok);
        box.exec();
    };
    return RunChoice(start.choice(), interaction);
}
