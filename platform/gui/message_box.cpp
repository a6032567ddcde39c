#include "platform/gui/message_box.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/gui/gui_thread.h"

namespace {

std::atomic<ztr::MessageLogHook> g_messageLogHook{nullptr};

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton first;  // the default button, as on Windows
    int unattended;                     // the answer when nobody can press a button
};

ButtonSet ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
                    QMessageBox::Abort, IDIGNORE};
        case MB_YESNOCANCEL:
            return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
                    IDCANCEL};
        case MB_YESNO:
            return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, IDNO};
        case MB_RETRYCANCEL:
            return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry, IDCANCEL};
        default:
            return {QMessageBox::Ok, QMessageBox::Ok, IDOK};
    }
}

QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

int AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Cancel:
            return IDCANCEL;
        case QMessageBox::Abort:
            return IDABORT;
        case QMessageBox::Retry:
            return IDRETRY;
        case QMessageBox::Ignore:
            return IDIGNORE;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return 0;
    }
}

// Runs on the GUI thread. 0 when no button was pressed: a modal loop started after the
// application was told to quit returns at once, before the box could be answered.
int ShowBox(HWND hOwner, LPCSTR text, LPCSTR caption, UINT type) {
    QWidget* owner =
        hOwner != nullptr ? qobject_cast<QWidget*>(static_cast<QObject*>(hOwner)) : nullptr;
    if (owner == nullptr && (type & MB_TASKMODAL) != 0) {
        owner = QApplication::activeModalWidget();
        if (owner == nullptr) {
            owner = QApplication::activeWindow();
        }
    }
    const ButtonSet set = ButtonsOf(type);
    QMessageBox box(IconOf(type), QString::fromUtf8(caption), QString::fromUtf8(text), set.buttons,
                    owner != nullptr ? owner->window() : nullptr);
    box.setDefaultButton(set.first);
    const bool wholeApplication = owner == nullptr || (type & (MB_TASKMODAL | MB_SYSTEMMODAL)) != 0;
    box.setWindowModality(wholeApplication ? Qt::ApplicationModal : Qt::WindowModal);
    if ((type & MB_SYSTEMMODAL) != 0) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    if ((type & (MB_SETFOREGROUND | MB_SYSTEMMODAL)) != 0) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    box.exec();
    QAbstractButton* pressed = box.clickedButton();
    return pressed != nullptr ? AnswerOf(box.standardButton(pressed)) : 0;
}

int ReportUnattended(LPCSTR text, LPCSTR caption, UINT type) {
    std::string report = caption != nullptr ? caption : "";
    report += '\n';
    report += text != nullptr ? text : "";
    if (report.back() != '\n') {
        report += '\n';
    }
    // One write, so that reports from several threads do not interleave.
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fflush(stderr);
    if (const ztr::MessageLogHook hook = g_messageLogHook.load()) {
        hook(caption, text, type);
    }
    return ButtonsOf(type).unattended;
}

}  // namespace

int MessageBox(HWND hOwner, LPCSTR text, LPCSTR caption, UINT type) {
    if (ztr::HasDisplay()) {
        int answer = 0;
        ztr::RunOnGuiThread([&] { answer = ShowBox(hOwner, text, caption, type); });
        if (answer != 0) {
            return answer;
        }
    }
    return ReportUnattended(text, caption, type);
}

namespace ztr {

MessageLogHook SetMessageLogHook(MessageLogHook hook) {
    return g_messageLogHook.exchange(hook);
}

}  // namespace ztr
