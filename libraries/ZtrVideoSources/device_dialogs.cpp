#include "device_dialogs.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <functional>
#include <map>

namespace ztr::video {

namespace {

using ztr::capture::DeviceControl;

QWidget* ControlEditor(ztr::capture::CaptureStream& stream, const DeviceControl& control,
                       QWidget* parent) {
    const std::uint32_t id = control.id;
    switch (control.kind) {
        case DeviceControl::Kind::Boolean: {
            auto* box = new QCheckBox(parent);
            box->setChecked(control.value != 0);
            QObject::connect(box, &QCheckBox::toggled,
                             [&stream, id](bool on) { stream.SetControl(id, on ? 1 : 0); });
            return box;
        }
        case DeviceControl::Kind::Menu: {
            auto* combo = new QComboBox(parent);
            for (const auto& [index, label] : control.menu) {
                combo->addItem(QString::fromStdString(label), index);
                if (index == control.value) {
                    combo->setCurrentIndex(combo->count() - 1);
                }
            }
            QObject::connect(combo, &QComboBox::currentIndexChanged, [&stream, id, combo](int at) {
                stream.SetControl(id, combo->itemData(at).toInt());
            });
            return combo;
        }
        case DeviceControl::Kind::Integer:
            break;
    }
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* slider = new QSlider(Qt::Horizontal, row);
    auto* spin = new QSpinBox(row);
    slider->setRange(control.minimum, control.maximum);
    slider->setSingleStep(control.step > 0 ? control.step : 1);
    slider->setValue(control.value);
    spin->setRange(control.minimum, control.maximum);
    spin->setSingleStep(control.step > 0 ? control.step : 1);
    spin->setValue(control.value);
    QObject::connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    QObject::connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
    QObject::connect(spin, &QSpinBox::valueChanged,
                     [&stream, id](int value) { stream.SetControl(id, value); });
    layout->addWidget(slider, 1);
    layout->addWidget(spin);
    return row;
}

// Each size the device offers, largest first, with its codes ("YUYV, MJPG (decoded)").
std::vector<std::pair<std::pair<int, int>, std::string>> OfferedSizes(
    const std::vector<ztr::capture::OfferedFormat>& offers) {
    std::map<std::pair<int, int>, std::string, std::greater<>> sizes;
    for (const auto& offer : offers) {
        for (const auto& size : offer.sizes) {
            std::string& codes = sizes[size];
            codes +=
                (codes.empty() ? "" : ", ") + offer.code + (offer.compressed ? " decoded" : "");
        }
    }
    return {sizes.begin(), sizes.end()};
}

}  // namespace

bool ShowDeviceSettingsDialog(ztr::capture::CaptureStream& stream, const char* caption) {
    if (QApplication::instance() == nullptr) {
        return false;
    }
    const std::vector<std::uint8_t> before = ztr::capture::SaveControls(stream);
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("DeviceSettingsDialog"));
    dialog.setWindowTitle(QString::fromUtf8(caption));
    dialog.move(0, 0);
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    const auto controls = stream.Controls();
    for (const DeviceControl& control : controls) {
        form->addRow(QString::fromStdString(control.name), ControlEditor(stream, control, &dialog));
    }
    if (controls.empty()) {
        layout->addWidget(new QLabel(QStringLiteral("This device has no settings."), &dialog));
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() == QDialog::Accepted) {
        return true;
    }
    ztr::capture::RestoreControls(stream, before);
    return false;
}

bool ShowCaptureFormatDialog(const std::vector<ztr::capture::OfferedFormat>& offers, int* width,
                             int* height) {
    if (QApplication::instance() == nullptr) {
        return false;
    }
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("CaptureFormatDialog"));
    dialog.setWindowTitle(QStringLiteral("Capture format"));
    dialog.move(30, 30);
    auto* form = new QFormLayout(&dialog);
    auto* w = new QSpinBox(&dialog);
    auto* h = new QSpinBox(&dialog);
    w->setObjectName(QStringLiteral("Width"));
    h->setObjectName(QStringLiteral("Height"));
    for (QSpinBox* spin : {w, h}) {
        spin->setRange(1, 8192);
    }
    w->setValue(*width);
    h->setValue(*height);
    const auto sizes = OfferedSizes(offers);
    if (!sizes.empty()) {
        auto* offered = new QComboBox(&dialog);
        offered->setObjectName(QStringLiteral("OfferedSizes"));
        offered->addItem(QStringLiteral("(other size)"));
        for (const auto& [size, codes] : sizes) {
            offered->addItem(QStringLiteral("%1 x %2  (%3)")
                                 .arg(size.first)
                                 .arg(size.second)
                                 .arg(QString::fromStdString(codes)),
                             QSize(size.first, size.second));
            if (size == std::pair<int, int>(*width, *height)) {
                offered->setCurrentIndex(offered->count() - 1);
            }
        }
        QObject::connect(offered, &QComboBox::currentIndexChanged, [offered, w, h](int at) {
            const QSize size = offered->itemData(at).toSize();
            if (size.isValid()) {
                w->setValue(size.width());
                h->setValue(size.height());
            }
        });
        form->addRow(QStringLiteral("The device offers"), offered);
    }
    form->addRow(QStringLiteral("Width"), w);
    form->addRow(QStringLiteral("Height"), h);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    *width = w->value();
    *height = h->value();
    return true;
}

}  // namespace ztr::video
