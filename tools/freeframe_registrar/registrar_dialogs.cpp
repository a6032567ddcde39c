#include "registrar_dialogs.h"

#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "folder_setting.h"
#include "registrar_icon.h"
#include "registrar_notice.h"

namespace ztr::freeframe_registrar {

StartDialog::StartDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowIcon(RegistrarIcon());
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral(
        "Which operation would you like to do?\nNote that you should have administrator "
        "privileges to run this program..."));
    layout->addWidget(text);
    m_register = new QPushButton(QStringLiteral("Register FreeFrame Plugins"));
    m_register->setObjectName(QStringLiteral("registerPlugins"));
    m_unregister = new QPushButton(QStringLiteral("Unegister FreeFrame Plugins"));
    m_unregister->setObjectName(QStringLiteral("unregisterPlugins"));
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

namespace {

void Unregister(QWidget* parent, const std::function<void(int)>& done) {
    if (UnregisterFreeFrameFolder()) {
        ShowNotice(parent, QStringLiteral("Unregistration completed"),
                   QStringLiteral("FreeFrame plugin folder succesfully unregistered"), false,
                   [done] { done(0); });
        return;
    }
    ShowFailure(parent,
                QStringLiteral("An error occurred in unregistering FreeFrame plugin folder. The "
                               "application will be closed."),
                [done] { done(1); });
}

}  // namespace

void OpenRegistrar(QWidget* parent, const CRegistrarDialog::Places& places,
                   std::function<void(int)> done) {
    auto* start = new StartDialog(parent);
    start->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(start, &QDialog::finished, start, [start, parent, places, done](int) {
        switch (start->choice()) {
            case StartDialog::kRegister: {
                auto* dialog = new CRegistrarDialog(places, parent);
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                QObject::connect(dialog, &QDialog::finished, dialog,
                                 [dialog, done](int) { done(dialog->Status()); });
                dialog->open();
                break;
            }
            case StartDialog::kUnregister:
                Unregister(parent, done);
                break;
            case StartDialog::kNone:
                done(0);
                break;
        }
    });
    start->open();
}

void AddFreeFrameRegistrarCommand(QWidget& frame, std::span<QMenu* const> frameMenus,
                                  std::span<QMenu* const> patchMenus) {
    auto* action = new QAction(QStringLiteral("&FreeFrame Plugins Registration..."), &frame);
    action->setObjectName(QString::fromUtf8(kFreeFrameRegistrarCommand));
    action->setIcon(RegistrarIcon());
    QObject::connect(action, &QAction::triggered, &frame, [&frame] {
        OpenRegistrar(&frame, CRegistrarDialog::DefaultPlaces(), [](int) {});
    });
    for (std::span<QMenu* const> menus : {frameMenus, patchMenus}) {
        for (QMenu* menu : menus) {
            if (menu->title() == QStringLiteral("&Tools")) {
                menu->addAction(action);
            }
        }
    }
}

}  // namespace ztr::freeframe_registrar
