#include "registrar_notice.h"

#include <QtWidgets/QMessageBox>

#include "registrar_icon.h"

namespace ztr::freeframe_registrar {

void ShowNotice(QWidget* parent, const QString& title, const QString& text, bool error,
                std::function<void()> then) {
    auto* box = new QMessageBox(error ? QMessageBox::Critical : QMessageBox::Information, title,
                                text, QMessageBox::Ok, parent);
    box->setWindowIcon(RegistrarIcon());
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [then = std::move(then)](int) {
        if (then) {
            then();
        }
    });
    box->open();
}

}  // namespace ztr::freeframe_registrar
