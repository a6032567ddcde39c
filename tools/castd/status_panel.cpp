#include "status_panel.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "multicast.h"

namespace ztr::cast {

namespace {

QLineEdit* ReadOnlyField(const char* objectName) {
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(objectName));
    field->setReadOnly(true);
    return field;
}

QString YesNo(bool flag) {
    return flag ? QStringLiteral("Yes") : QStringLiteral("No");
}

}  // namespace

CStatusPanel::CStatusPanel(CMultiCast* local, QWidget* parent)
    : QWidget(parent),
      m_local(local),
      m_groups(new QListWidget),
      m_writers(ReadOnlyField("writersField")),
      m_readers(ReadOnlyField("readersField")),
      m_initDataReady(ReadOnlyField("initDataReadyField")),
      m_dataReady(ReadOnlyField("dataReadyField")),
      m_machine(new QLineEdit(QStringLiteral("None"))),
      m_load(new QPushButton(QStringLiteral("Load Data"))) {
    setObjectName(QStringLiteral("statusPanel"));
    m_groups->setObjectName(QStringLiteral("groupList"));
    m_machine->setObjectName(QStringLiteral("machineNameEdit"));
    m_load->setObjectName(QStringLiteral("loadDataButton"));

    auto* counts = new QFormLayout;
    counts->addRow(QStringLiteral("Number of Writers:"), m_writers);
    counts->addRow(QStringLiteral("Number of Readers:"), m_readers);
    counts->addRow(QStringLiteral("Initdata Ready:"), m_initDataReady);
    counts->addRow(QStringLiteral("DataReady:"), m_dataReady);
    counts->addRow(QStringLiteral("Remote Machine Name"), m_machine);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Groups")));
    layout->addWidget(m_groups);
    layout->addLayout(counts);
    layout->addWidget(m_load);

    connect(m_load, &QPushButton::clicked, this, &CStatusPanel::LoadData);
    connect(m_groups, &QListWidget::currentTextChanged, this, &CStatusPanel::ShowSelectedGroup);
}

// This host's names reach this daemon's own component; any other ("name" or "name:port") the
// daemon there, over its protocol.
std::unique_ptr<IGroupStatus> CStatusPanel::ComponentOn(const QString& machine) const {
    const QString name = machine.trimmed();
    if (name.isEmpty() || name == QStringLiteral("None") ||
        name.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
        name == QStringLiteral("127.0.0.1")) {
        return LocalGroupStatus(*m_local);
    }
    return RemoteGroupStatus(name.toStdString());
}

void CStatusPanel::LoadData() {
    m_groups->clear();
    m_status = ComponentOn(m_machine->text());
    if (m_status == nullptr) {
        if (m_notFound == nullptr) {
            m_notFound = new QMessageBox(QMessageBox::Warning, QStringLiteral("ZtrCastPanel"),
                                         QStringLiteral("ZtrCastPanel Component Not Found\n"),
                                         QMessageBox::Ok, this);
            m_notFound->setObjectName(QStringLiteral("componentNotFoundBox"));
        }
        m_notFound->open();
        return;
    }
    std::string name;
    for (int i = 0; m_status->GetGroupName(i, &name) == S_OK; ++i) {
        m_groups->addItem(QString::fromStdString(name));
    }
    if (m_groups->count() == 0) {
        m_groups->addItem(NoGroupsText());
        m_writers->setText(QStringLiteral("0"));
        m_readers->setText(QStringLiteral("0"));
        m_dataReady->setText(QStringLiteral("No"));
        m_initDataReady->setText(QStringLiteral("no"));
    }
}

void CStatusPanel::ShowSelectedGroup() {
    const QListWidgetItem* item = m_groups->currentItem();
    if (m_status == nullptr || item == nullptr || item->text() == NoGroupsText()) {
        return;
    }
    const std::string group = item->text().toStdString();
    int writers = 0;
    int readers = 0;
    bool initDataReady = false;
    bool dataReady = false;
    // The group may have gone since the list was loaded: its fields are then left empty.
    if (m_status->GetNumWriters(group, &writers) != S_OK ||
        m_status->GetNumReaders(group, &readers) != S_OK ||
        m_status->IsInitDataReady(group, &initDataReady) != S_OK ||
        m_status->IsDataReady(group, &dataReady) != S_OK) {
        for (QLineEdit* field : {m_writers, m_readers, m_initDataReady, m_dataReady}) {
            field->clear();
        }
        return;
    }
    m_writers->setText(QString::asprintf("%d", writers));
    m_readers->setText(QString::asprintf("%d", readers));
    m_initDataReady->setText(YesNo(initDataReady));
    m_dataReady->setText(YesNo(dataReady));
}

}  // namespace ztr::cast
