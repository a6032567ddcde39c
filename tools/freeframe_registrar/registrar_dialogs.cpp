#include "registrar_dialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "folder_setting.h"

namespace ztr::freeframe_registrar {

StartDialog::StartDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(kTitle));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral(
        "Which operation would you like to do?\nNote that you should have administrator "
        "privileges to run this program..."));
    layout->addWidget(text);
    m_register = new QPushButton(QStringLiteral("Register FreeFrame Plugins"));
    m_unregister = new QPushButton(QStringLiteral("Unegister FreeFrame Plugins"));
    layout->addWidget(m_register);
    layout->addWidget(m_unregister);
    connect(m_register, &QPushButton::clicked, this, [this] {
        m_choice = kRegister;
        accept();
    });
    connect(m_unregister, &QPushButton::clicked, this, [this] {
        m_choice = kUnregister;
        accept();
    });
}

int RunChoice(StartDialog::Choice choice, const Interaction& interaction) {
    if (choice == StartDialog::kUnregister) {
        if (UnregisterFreeFrameFolder()) {
            interaction.notify(QStringLiteral("Unregistration completed"),
                               QStringLiteral("FreeFrame plugin folder succesfully unregistered"),
                               false);
            return 0;
        }
        interaction.notify(QStringLiteral("Error"),
                           QStringLiteral("An error occurred in unregistering FreeFrame plugin "
                                          "folder. The application will be closed."),
                           true);
        return 1;
    }
    if (choice != StartDialog::kRegister) {
        return 0;
    }
    const QString folder = interaction.chooseFolder();
    if (folder.isEmpty()) {
        return 0;
    }
    if (!RegisterFreeFrameFolder(folder.toStdString())) {
        interaction.notify(QStringLiteral("Error"),
                           QStringLiteral("An error occurred in registering FreeFrame plugin "
                                          "folder. The application will be closed."),
                           true);
        return 1;
    }
    interaction.notify(
        QStringLiteral("Registration completed"),
        QStringLiteral("Registration of FreeFrame plugin folder succesfully completed"), false);
    return 0;
}

}  // namespace ztr::freeframe_registrar
