// The Qt side of window messages: the event that carries one, the registration that makes a
// QObject a window (an HWND), and a ready-made receiver.
//
// A class that cannot derive from ztr::MessageTarget (a QWidget subclass) holds a
// ztr::WindowRegistration member and handles the event in its own event():
//
//     bool MyView::event(QEvent* e) {
//         if (auto* message = ztr::MessageEvent::From(e)) {
//             message->SetResult(OnMessage(message->Message(), message->WParam(),
//                                          message->LParam()));
//             return true;
//         }
//         return QWidget::event(e);
//     }
#pragma once

#include <QtCore/QEvent>
#include <QtCore/QObject>

#include <memory>
#include <utility>

#include "platform/window_message.h"

namespace ztr {

inline HWND ToHwnd(QObject* object) {
    return static_cast<void*>(object);
}
inline QObject* FromHwnd(HWND hWnd) {
    return static_cast<QObject*>(hWnd);
}

struct SentMessageReply;

// A window message as a Qt event, of a type registered once per process.
class MessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    // The event as a message event, or NULL when it is another kind of event.
    static MessageEvent* From(QEvent* event);

    MessageEvent(UINT message, WPARAM wParam, LPARAM lParam,
                 std::shared_ptr<SentMessageReply> reply = nullptr);
    // Hands the result to a sender waiting on another thread, also when the event is dropped
    // undelivered (Qt deletes the events still queued for an object that is destroyed).
    ~MessageEvent() override;
    MessageEvent(const MessageEvent&) = delete;
    MessageEvent& operator=(const MessageEvent&) = delete;

    UINT Message() const { return message_; }
    WPARAM WParam() const { return wParam_; }
    LPARAM LParam() const { return lParam_; }
    // What SendMessage returns; unused for a posted message.
    void SetResult(LRESULT result) { result_ = result; }
    LRESULT Result() const { return result_; }

private:
    UINT message_;
    WPARAM wParam_;
    LPARAM lParam_;
    LRESULT result_ = 0;
    std::shared_ptr<SentMessageReply> reply_;
};

// Makes owner a window, from this object's construction to its destruction. Declare it as a
// member of the owner's class so that it ends before the QObject does.
class WindowRegistration {
public:
    explicit WindowRegistration(QObject* owner);
    ~WindowRegistration();
    WindowRegistration(const WindowRegistration&) = delete;
    WindowRegistration& operator=(const WindowRegistration&) = delete;

private:
    QObject* owner_;
};

// A QObject that is a window and hands every message to OnMessage on its own thread.
class MessageTarget : public QObject {
public:
    explicit MessageTarget(QObject* parent = nullptr);
    ~MessageTarget() override;

    HWND Hwnd() { return ToHwnd(this); }

protected:
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    bool event(QEvent* event) override;

private:
    WindowRegistration registration_;
};

}  // namespace ztr
