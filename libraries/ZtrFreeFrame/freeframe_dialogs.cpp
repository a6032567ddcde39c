// The block's about box (with its three sub-dialogs) and the source parameters dialog.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include "freeframe_host_block.h"
#include "platform/qt/message_event.h"

namespace {

constexpr char kSupportText[] =
    "Zontara FreeFrame Host\r\nQuestions and reports: the Zontara developers, through the "
    "project's issue tracker.";

void ShowTextDialog(QWidget* parent, const QString& title, const std::string& text) {
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* view = new QPlainTextEdit(QString::fromLatin1(text.c_str()).replace("\r\n", "\n"));
    view->setReadOnly(true);
    layout->addWidget(view);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(420, 260);
    dialog.exec();
}

}  // namespace

STDMETHODIMP CFreeFrameHost::OpenAboutDlg(HWND* pWnd) {
    if (pWnd == nullptr) {
        return E_POINTER;
    }
    *pWnd = nullptr;
    if (m_aboutDialog != nullptr) {
        return E_FAIL;
    }
    auto* dialog = new QDialog;
    dialog->setWindowTitle(QStringLiteral("About FreeFrame Host"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>Zontara FreeFrame Host ver. 1.0</b>")));
    layout->addWidget(new QLabel(
        QStringLiteral("Runs FreeFrame 1.0 video plug-ins (RGB24 and RGB32) as blocks.")));
    const std::string version = VersionText();
    const std::string information = PluginInformationText();
    auto addButton = [&](const char* label, std::string text) {
        auto* button = new QPushButton(QString::fromLatin1(label));
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, label, text] {
            ShowTextDialog(dialog, QString::fromLatin1(label), text);
        });
        layout->addWidget(button);
    };
    addButton("FreeFrame Version", version);
    addButton("Plugin Information", information);
    addButton("Support", kSupportText);
    dialog->show();
    m_aboutDialog = dialog;
    *pWnd = ztr::ToHwnd(dialog);
    return S_OK;
}

STDMETHODIMP CFreeFrameHost::CloseAboutDlg() {
    if (m_aboutDialog == nullptr) {
        return E_FAIL;
    }
    delete m_aboutDialog.data();
    return S_OK;
}

bool CFreeFrameHost::OpenSourceParamsDialog() {
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Source parameters"));
    auto* form = new QFormLayout(&dialog);
    auto* width = new QSpinBox;
    auto* height = new QSpinBox;
    width->setRange(1, 8192);
    height->setRange(1, 8192);
    width->setValue(m_source.width);
    height->setValue(m_source.height);
    auto* depth = new QComboBox;
    depth->addItems({QStringLiteral("RGB 24"), QStringLiteral("RGB 32")});
    depth->setCurrentIndex(m_source.format == 1 ? 1 : 0);
    auto* origin = new QComboBox;
    origin->addItems({QStringLiteral("Top left"), QStringLiteral("Bottom left")});
    origin->setCurrentIndex(m_source.origin == 1 ? 1 : 0);
    form->addRow(QStringLiteral("Frame width"), width);
    form->addRow(QStringLiteral("Frame height"), height);
    form->addRow(QStringLiteral("Frame depth"), depth);
    form->addRow(QStringLiteral("Origin"), origin);
    QObject::connect(depth, &QComboBox::activated, &dialog, [this, depth, &dialog](int index) {
        const bool supported = index == 1 ? m_rgb32 : m_rgb24;
        if (!supported) {
            QMessageBox::information(
                &dialog, QStringLiteral("Source parameters"),
                index == 1 ? QStringLiteral("This plugin does not support RGB32 image format")
                           : QStringLiteral("This plugin does not support RGB24 image format"));
            depth->setCurrentIndex(index == 1 ? 0 : 1);
        }
    });
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    m_source.width = width->value();
    m_source.height = height->value();
    m_source.format = depth->currentIndex();
    m_source.origin = origin->currentIndex();
    return true;
}
