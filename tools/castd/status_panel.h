// The status panel of the daemon's window: the groups of a machine's multicast component with
// their numbers of writers and readers and their ready flags, read when the user asks ("Load
// Data") and when a group is selected. It runs on the GUI thread and reads the groups through the
// component's own calls, which take the groups' lock, or asks another machine's daemon over the
// daemon's protocol; the server's threads never touch it.
#pragma once

#include <QtWidgets/QWidget>

#include <memory>

#include "group_status.h"

class QLineEdit;
class QListWidget;
class QMessageBox;
class QPushButton;

namespace ztr::cast {

class CMultiCast;

class CStatusPanel : public QWidget {
    Q_OBJECT

public:
    // `local` is this daemon's component, the one reached for the machine names of this host.
    explicit CStatusPanel(CMultiCast* local, QWidget* parent = nullptr);

    static QString NoGroupsText() { return QStringLiteral("No Groups!"); }

public slots:
    void LoadData();

private slots:
    void ShowSelectedGroup();

private:
    std::unique_ptr<IGroupStatus> ComponentOn(const QString& machine) const;

    CMultiCast* m_local;
    // The component the last "Load Data" found; kept until the next one.
    std::unique_ptr<IGroupStatus> m_status;
    QListWidget* m_groups;
    QLineEdit* m_writers;
    QLineEdit* m_readers;
    QLineEdit* m_initDataReady;
    QLineEdit* m_dataReady;
    QLineEdit* m_machine;
    QPushButton* m_load;
    QMessageBox* m_notFound = nullptr;
};

}  // namespace ztr::cast
