#include "message_box_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <memory>

namespace apptest {

void AnswerMessageBox(const QString& expected) {
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, expected] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            EXPECT_EQ(box->text(), expected);
            box->accept();
            poll->deleteLater();
        } else if (++*tries > 500) {
            poll->deleteLater();
        }
    });
    poll->start(10);
}

}  // namespace apptest
