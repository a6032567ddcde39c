// The registrar's main dialog: the folder tree from the root down to the current folder with its
// sub-folders, the current folder's path, the place to browse from (the root, the home folder or
// a mounted disk), and "Register", "Cancel", "Help" and "About". Opening a folder in the list
// makes it the current folder; "Register" stores it as the machine's FreeFrame plug-in folder.
// Every failure shows its box and ends the dialog.
#pragma once

#include <QStringList>
#include <QtWidgets/QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ztr::freeframe_registrar {

class CFolderListWidget;

inline constexpr char kTitle[] = "FreeFrame Plugins Registration Tool";

class CRegistrarDialog : public QDialog {
public:
    // Where browsing starts, and the places the location choice offers.
    struct Places {
        QString start;
        QStringList places;
    };
    // The program's own folder, and the machine's places to browse from.
    static Places DefaultPlaces();

    explicit CRegistrarDialog(const Places& places = DefaultPlaces(), QWidget* parent = nullptr);

    // 0 when a folder was registered or the dialog was cancelled, 1 after a failure.
    int Status() const { return m_status; }

    CFolderListWidget* FolderList() const { return m_list; }
    QLineEdit* FolderText() const { return m_folder; }
    QComboBox* Locations() const { return m_locations; }
    QPushButton* RegisterButton() const { return m_register; }
    QPushButton* HelpButton() const { return m_help; }
    QPushButton* AboutButton() const { return m_about; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowFolder(const QString& folder);
    void OnLocationChosen(int index);
    void OnRegister();
    void Fail(const QString& text);

    CFolderListWidget* m_list;
    QLineEdit* m_folder;
    QComboBox* m_locations;
    QPushButton* m_register;
    QPushButton* m_help;
    QPushButton* m_about;
    QString m_startFailure;  // told once the dialog shows
    int m_status = 0;
};

// The steps of a registration, from the "Help" button.
class CRegistrarHelpDialog : public QDialog {
public:
    explicit CRegistrarHelpDialog(QWidget* parent = nullptr);
};

// The About box, from the "About" button.
QDialog* MakeRegistrarAbout(QWidget* parent);

}  // namespace ztr::freeframe_registrar
