#include "platform/qt/message_event.h"

#include "sent_message_reply.h"
#include "thread_handoff.h"

namespace ztr {

QEvent::Type MessageEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

MessageEvent* MessageEvent::From(QEvent* event) {
    if (event == nullptr)
        return nullptr;
    // Before the type is read: the poster wrote it. Harmless for events of other kinds.
    MarkTakenOver(event);
    return event->type() == EventType() ? static_cast<MessageEvent*>(event) : nullptr;
}

MessageEvent::MessageEvent(UINT message, WPARAM wParam, LPARAM lParam,
                           std::shared_ptr<SentMessageReply> reply)
    : QEvent(EventType()),
      message_(message),
      wParam_(wParam),
      lParam_(lParam),
      reply_(std::move(reply)) {}

MessageEvent::~MessageEvent() {
    // Qt may delete an undelivered event on the window's thread.
    MarkTakenOver(this);
    if (reply_) {
        reply_->Complete(result_);
    }
}

MessageTarget::MessageTarget(QObject* parent) : QObject(parent), registration_(this) {}

MessageTarget::~MessageTarget() = default;

bool MessageTarget::event(QEvent* event) {
    if (MessageEvent* message = MessageEvent::From(event)) {
        message->SetResult(OnMessage(message->Message(), message->WParam(), message->LParam()));
        return true;
    }
    return QObject::event(event);
}

}  // namespace ztr
