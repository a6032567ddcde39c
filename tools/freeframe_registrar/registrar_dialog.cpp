#include "registrar_dialog.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "folder_list_widget.h"
#include "folder_setting.h"
#include "folder_tree.h"
#include "registrar_icon.h"
#include "registrar_notice.h"
#include "tool_about_box.h"

namespace ztr::freeframe_registrar {

namespace {

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromUtf8(name));
    return button;
}

}  // namespace

CRegistrarDialog::Places CRegistrarDialog::DefaultPlaces() {
    return {QCoreApplication::applicationDirPath(), BrowsingPlaces()};
}

CRegistrarDialog::CRegistrarDialog(const Places& places, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowIcon(RegistrarIcon());
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Folder:"), this), 0, 0);
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("folderText"));
    m_folder->setReadOnly(true);
    layout->addWidget(m_folder, 1, 0);
    m_list = new CFolderListWidget(this);
    m_list->setObjectName(QStringLiteral("folderList"));
    m_list->setMinimumSize(300, 220);
    layout->addWidget(m_list, 2, 0);
    auto* locationLabel = new QLabel(QStringLiteral("&Location:"), this);
    layout->addWidget(locationLabel, 3, 0);
    m_locations = new QComboBox(this);
    m_locations->setObjectName(QStringLiteral("locations"));
    locationLabel->setBuddy(m_locations);
    layout->addWidget(m_locations, 4, 0);

    auto* buttons = new QVBoxLayout;
    m_register = Button("&Register", "register", this);
    m_register->setDefault(true);
    auto* cancel = Button("Cancel", "cancel", this);
    m_help = Button("&Help", "help", this);
    m_about = Button("&About", "about", this);
    for (QPushButton* button : {m_register, cancel, m_help, m_about}) {
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons, 1, 1, 4, 1);
    layout->setRowStretch(2, 1);

    // Tab goes list, location, then the buttons.
    setTabOrder(m_list, m_locations);
    setTabOrder(m_locations, m_register);
    setTabOrder(m_register, cancel);
    setTabOrder(cancel, m_help);
    setTabOrder(m_help, m_about);

    m_list->SetOnOpened(
        [this](const QString&) { m_folder->setText(CurrentFolder(m_list->Items())); });
    connect(m_register, &QPushButton::clicked, this, [this] { OnRegister(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] {
        auto* help = new CRegistrarHelpDialog(this);
        help->setAttribute(Qt::WA_DeleteOnClose);
        help->open();
    });
    connect(m_about, &QPushButton::clicked, this, [this] {
        QDialog* about = MakeRegistrarAbout(this);
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->open();
    });

    m_locations->addItems(places.places);
    const int place = PlaceOf(places.places, places.start);
    if (place < 0) {
        m_startFailure = QStringLiteral(
            "An error occurred in looking for computer drives. The application will be closed.");
        return;
    }
    m_locations->setCurrentIndex(place);
    ShowFolder(places.start);
    m_list->setFocus();
    // Only a choice the user makes browses from the place's root.
    connect(m_locations, &QComboBox::activated, this,
            [this](int index) { OnLocationChosen(index); });
}

void CRegistrarDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_startFailure.isEmpty()) {
        Fail(std::exchange(m_startFailure, QString()));
    }
}

void CRegistrarDialog::ShowFolder(const QString& folder) {
    m_list->Show(folder);
    m_folder->setText(CurrentFolder(m_list->Items()));
}

void CRegistrarDialog::OnLocationChosen(int index) {
    if (index < 0 || index >= m_locations->count()) {
        Fail(
            QStringLiteral("An error occurred in getting the current drive selection. The "
                           "application will be closed."));
        return;
    }
    ShowFolder(m_locations->itemText(index));
}

void CRegistrarDialog::OnRegister() {
    const QString folder = m_folder->text();
    if (folder.isEmpty()) {
        Fail(QStringLiteral(
            "An error occurred in getting the selected folder. The application will be closed."));
        return;
    }
    if (!RegisterFreeFrameFolder(folder.toStdString())) {
        Fail(
            QStringLiteral("An error occurred in registering FreeFrame plugin folder. The "
                           "application will be closed."));
        return;
    }
    ShowNotice(this, QStringLiteral("Registration completed"),
               QStringLiteral("Registration of FreeFrame plugin folder succesfully completed"),
               false, [this] { accept(); });
}

void CRegistrarDialog::Fail(const QString& text) {
    m_status = 1;
    ShowFailure(this, text, [this] { reject(); });
}

CRegistrarHelpDialog::CRegistrarHelpDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Help"));
    setWindowIcon(RegistrarIcon());
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral(
            "To register the folder that holds your FreeFrame plug-ins:\n\n"
            "1. Browse the folder tree: choose the place to start from under \"Location\", and "
            "open a folder by double-clicking it (or with Enter).\n"
            "2. Select the plug-in folder by double-clicking it: its path shows above the "
            "tree.\n"
            "3. Press \"Register\". A message confirms that the folder was registered.\n\n"
            "Then register the FreeFrame host library again (ztr-regsvr ZtrFreeFrame.so) for "
            "the plug-ins of the new folder to appear as blocks."),
        this);
    text->setWordWrap(true);
    text->setObjectName(QStringLiteral("helpText"));
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    setMinimumWidth(420);
}

QDialog* MakeRegistrarAbout(QWidget* parent) {
    return new tools::CToolAboutBox(
        {"FreeFrame Plugins Registration Tool ver. 1.0",
         "FreeFrame Plugins Registration Tool ver. 1.0\n\nNames the folder from which Zontara's "
         "FreeFrame host loads its plug-ins.",
         RegistrarIcon(), 380},
        parent);
}

}  // namespace ztr::freeframe_registrar
