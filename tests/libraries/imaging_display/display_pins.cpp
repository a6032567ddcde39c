#include "display_pins.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtWidgets/QApplication>

#include "image_fixture.h"

namespace displaytest {

ZTR_IMAGE_INIT_DATA Format(int width, int height, int depth, int channels,
                           ZTR_IMAGE_COLOR_MODEL model) {
    ZTR_IMAGE_INIT_DATA format{};
    format.iWidth = width;
    format.iHeight = height;
    format.iDepth = depth;
    format.iNumberOfChannels = channels;
    format.eColorModel = model;
    format.bPixelOrder = TRUE;
    return format;
}

gentest::Bytes InitBytes(const ZTR_IMAGE_INIT_DATA& format) {
    gentest::Bytes bytes(ZTR_IMAGE_INIT_DATA_SIZE);
    ZtrImageInitDataToBytes(format, bytes.data());
    return bytes;
}

IplImage* Ipl(IZontaraDatatype* image) {
    IDTImage* typed = nullptr;
    if (image == nullptr ||
        FAILED(image->QueryInterface(IID_IDTImage, reinterpret_cast<void**>(&typed))))
        return nullptr;
    void* ipl = nullptr;
    typed->GetIplImage(&ipl);
    typed->Release();
    return static_cast<IplImage*>(ipl);
}

IplImage* FeedImage(gentest::GenericScheduler& scheduler, int ID, const ZTR_IMAGE_INIT_DATA& format,
                    std::initializer_list<double> pixel) {
    IplImage* image = Ipl(scheduler.SetInput(ID, CLSID_DTImage, InitBytes(format)));
    EXPECT_NE(image, nullptr);
    if (image == nullptr)
        return nullptr;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            int c = 0;
            for (double value : pixel)
                ztr::ipl::testing::SetAt(*image, x, y, c++, value);
        }
    }
    return image;
}

QWidget* FindWindow(const char* objectName) {
    QApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(objectName) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

QImage Grab(QWidget* window) {
    QApplication::processEvents();
    return window->grab().toImage();
}

std::string SaveScreenshot(const QImage& picture, const std::string& name) {
    QDir().mkpath(QStringLiteral(ZTR_SCREENSHOT_DIR));
    const std::string path = std::string(ZTR_SCREENSHOT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(picture.save(QString::fromStdString(path)));
    return path;
}

}  // namespace displaytest
