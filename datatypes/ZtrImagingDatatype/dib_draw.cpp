#include "dib_draw.h"

#include "bgr_to_rgb32.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QVector>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool FormatOf(WORD bitCount, QImage::Format* format, int* colours) {
    switch (bitCount) {
        case 1:
            *format = QImage::Format_Mono;  // most significant bit first, as bitmaps pack them
            *colours = 2;
            return true;
        case 8:
            *format = QImage::Format_Indexed8;
            *colours = 256;
            return true;
        case 24:
            *format = QImage::Format_BGR888;
            *colours = 0;
            return true;
        default:
            return false;
    }
}

// Painters draw 32-bit pixels as they are, and blue-green-red ones through a slow general
// conversion (and bottom-up rows through a mirroring transform): the part drawn is converted into
// top-down 32-bit rows first, in a buffer the painting thread keeps for the next frame.
void DrawBgrRows(QPainter* painter, const uchar* bits, qsizetype stride, int pictureHeight,
                 bool bottomUp, const QRect& source, const QPoint& target) {
    thread_local QImage converted;
    if (converted.width() != source.width() || converted.height() != source.height())
        converted = QImage(source.width(), source.height(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const int pictureRow = source.y() + y;
        const int memoryRow = bottomUp ? pictureHeight - 1 - pictureRow : pictureRow;
        BgrToRgb32(bits + memoryRow * stride + std::ptrdiff_t{3} * source.x(), source.width(),
                   reinterpret_cast<std::uint32_t*>(converted.scanLine(y)));
    }
    painter->drawImage(target, converted);
}

}  // namespace

int DrawDib(HDC hdc, const ZTR_IMAGE_BITMAPINFO& bmi, const void* bits, int xSrc, int ySrc,
            int width, int height, int xDst, int yDst) {
    auto* painter = static_cast<QPainter*>(hdc);
    const BITMAPINFOHEADER& h = bmi.bmiHeader;
    QImage::Format format;
    int colours = 0;
    if (!painter || !painter->isActive() || !bits || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biCompression != BI_RGB || !FormatOf(h.biBitCount, &format, &colours))
        return 0;
    const int pictureWidth = h.biWidth;
    const int pictureHeight = std::abs(h.biHeight);
    const QRect wanted(xSrc, ySrc, width, height);
    const QRect source = wanted.intersected(QRect(0, 0, pictureWidth, pictureHeight));
    if (source.isEmpty())
        return 0;
    const QPoint target(xDst + source.x() - xSrc, yDst + source.y() - ySrc);

    // Rows of a bitmap are padded to 4 bytes, which QImage accepts as they are: no copy.
    const qsizetype stride = (static_cast<qsizetype>(pictureWidth) * h.biBitCount + 31) / 32 * 4;
    if (h.biBitCount == 24) {
        DrawBgrRows(painter, static_cast<const uchar*>(bits), stride, pictureHeight, h.biHeight > 0,
                    source, target);
        return source.height();
    }
    QImage rows(static_cast<const uchar*>(bits), pictureWidth, pictureHeight, stride, format);
    if (colours > 0) {
        QVector<QRgb> table(colours);
        for (int i = 0; i < colours; ++i) {
            const RGBQUAD& q = bmi.bmiColors[i];
            table[i] = qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
        rows.setColorTable(table);
    }
    if (h.biHeight < 0) {
        painter->drawImage(target, rows, source);
        return source.height();
    }
    // Bottom-up rows: the wrapped image is the picture upside down; draw it mirrored back.
    const QRect flippedSource(source.x(), pictureHeight - source.y() - source.height(),
                              source.width(), source.height());
    painter->save();
    painter->translate(target.x(), target.y() + source.height());
    painter->scale(1, -1);
    painter->drawImage(QPoint(0, 0), rows, flippedSource);
    painter->restore();
    return source.height();
}
