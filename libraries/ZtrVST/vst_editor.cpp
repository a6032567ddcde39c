#include "vst_editor.h"

#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QWidget>

#include "platform/qt/message_event.h"
#include "vst_effect.h"

namespace ztr::vst {

namespace {

// The size of an editor whose effect gives no rectangle.
constexpr int kDefaultWidth = 372;
constexpr int kDefaultHeight = 148;

class ShowWatcher : public QObject {
public:
    ShowWatcher(QObject* parent, std::function<void()> onShow)
        : QObject(parent), m_onShow(std::move(onShow)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && m_onShow) {
            m_onShow();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onShow;
};

}  // namespace

std::unique_ptr<EditorWindow> EditorWindow::Open(Effect& effect, std::function<void()> onShow,
                                                 std::string* why) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr ||
        QGuiApplication::platformName() != QStringLiteral("xcb")) {
        *why = "The plugin's editor cannot be opened: it needs an X11 session";
        return nullptr;
    }
    vst2::ERect* rect = nullptr;
    effect.Dispatch(vst2::effEditGetRect, 0, 0, &rect);
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_NativeWindow);
    if (rect != nullptr && rect->right > rect->left && rect->bottom > rect->top) {
        window->setFixedSize(rect->right - rect->left, rect->bottom - rect->top);
    } else {
        window->resize(kDefaultWidth, kDefaultHeight);
    }
    window->installEventFilter(new ShowWatcher(window, std::move(onShow)));
    effect.Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(window->winId()));
    return std::unique_ptr<EditorWindow>(new EditorWindow(effect, window));
}

EditorWindow::~EditorWindow() {
    m_effect.Dispatch(vst2::effEditClose);
    delete m_window.data();
}

HWND EditorWindow::Handle() const {
    return ToHwnd(m_window.data());
}

}  // namespace ztr::vst
