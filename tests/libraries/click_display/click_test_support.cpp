#include "click_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

#include "zontara/datatypes/math.h"

namespace clicktest {

Bytes ImageInit(int width, int height, int channels, bool flipped, ZTR_IMAGE_COLOR_MODEL model,
                int depth) {
    const ZTR_IMAGE_INIT_DATA record{
        width, height,          depth, channels, channels == 1 ? ZTR_IMAGE_GRAY : model,
        0,     flipped ? 1 : 0, 1,     0};
    Bytes bytes(ZTR_IMAGE_INIT_DATA_SIZE);
    ZtrImageInitDataToBytes(record, bytes.data());
    return bytes;
}

IplImage* FeedImage(gentest::GenericScheduler& scheduler, const Bytes& init, int ID) {
    IZontaraDatatype* object = scheduler.SetInput(ID, CLSID_DTImage, init);
    IDTImage* image = nullptr;
    if (object == nullptr ||
        FAILED(object->QueryInterface(IID_IDTImage, reinterpret_cast<void**>(&image))))
        return nullptr;
    image->Release();
    void* ipl = nullptr;
    image->GetIplImage(&ipl);
    return static_cast<IplImage*>(ipl);
}

void Fill(IplImage* image, int value) {
    for (int y = 0; y < image->height; ++y)
        std::memset(image->imageData + y * image->widthStep, value,
                    static_cast<std::size_t>(image->widthStep));
}

void FillBgr(IplImage* image, int blue, int green, int red) {
    for (int y = 0; y < image->height; ++y) {
        auto* line = reinterpret_cast<unsigned char*>(image->imageData + y * image->widthStep);
        for (int x = 0; x < image->width; ++x) {
            line[3 * x] = static_cast<unsigned char>(blue);
            line[3 * x + 1] = static_cast<unsigned char>(green);
            line[3 * x + 2] = static_cast<unsigned char>(red);
        }
    }
}

QWidget* FindWindow(const char* objectName) {
    QApplication::processEvents();
    QWidget* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String(objectName))
            found = top;
    }
    return found;
}

void ResizeClient(QWidget* window, int width, int height) {
    window->resize(width, height);
    QApplication::processEvents();
}

namespace {

void Send(QWidget* window, QEvent::Type type, int x, int y, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
    const QPointF local(x, y);
    QMouseEvent event(type, local, window->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
    QApplication::processEvents();
}

}  // namespace

void Press(QWidget* window, int x, int y) {
    Send(window, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
}

void MoveTo(QWidget* window, int x, int y, bool buttonHeld) {
    Send(window, QEvent::MouseMove, x, y, Qt::NoButton, buttonHeld ? Qt::LeftButton : Qt::NoButton);
}

void Release(QWidget* window, int x, int y) {
    Send(window, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

void Drag(QWidget* window, int x0, int y0, int x1, int y1) {
    MoveTo(window, x0, y0, false);
    Press(window, x0, y0);
    MoveTo(window, (x0 + x1) / 2, (y0 + y1) / 2, true);
    MoveTo(window, x1, y1, true);
    Release(window, x1, y1);
}

std::vector<int> IntElements(IZontaraDatatype* matrix, int rows, int columns) {
    std::vector<int> values;
    IDTMatrix* typed = nullptr;
    if (matrix == nullptr ||
        FAILED(matrix->QueryInterface(IID_IDTMatrix, reinterpret_cast<void**>(&typed))))
        return values;
    typed->Release();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            int value = 0;
            EXPECT_EQ(typed->GetIntValue(r, c, &value), S_OK);
            values.push_back(value);
        }
    }
    return values;
}

std::vector<double> RealElements(IZontaraDatatype* matrix, int rows, int columns) {
    std::vector<double> values;
    IDTMatrix* typed = nullptr;
    if (matrix == nullptr ||
        FAILED(matrix->QueryInterface(IID_IDTMatrix, reinterpret_cast<void**>(&typed))))
        return values;
    typed->Release();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            double value = 0;
            EXPECT_EQ(typed->GetDoubleValue(r, c, &value), S_OK);
            values.push_back(value);
        }
    }
    return values;
}

QImage Grab(QWidget* window) {
    QApplication::processEvents();
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void SaveShot(const QImage& image, const std::string& name) {
#ifdef ZTR_SCREENSHOT_DIR
    QDir().mkpath(QStringLiteral(ZTR_SCREENSHOT_DIR));
    image.save(QStringLiteral(ZTR_SCREENSHOT_DIR "/") + QString::fromStdString(name) + ".png");
#else
    (void)image;
    (void)name;
#endif
}

}  // namespace clicktest
