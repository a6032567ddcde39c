#include "picture.h"

#include <QFile>
#include <QPainter>
#include <cassert>

BOOL CPicture::Load(const std::string& fileName) {
    Free();
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        return FALSE;
    }
    const QByteArray bytes = file.readAll();
    // A file read short (changed or damaged while reading) is refused rather than half shown.
    if (bytes.size() != file.size()) {
        return FALSE;
    }
    QImage image;
    if (!image.loadFromData(bytes)) {
        return FALSE;
    }
    m_bitmap = image.convertToFormat(QImage::Format_RGB32);
    return TRUE;
}

void CPicture::Draw(QPainter* dc) const {
    assert(IsLoaded());
    dc->drawImage(0, 0, m_bitmap);
}

void CPicture::DrawPart(QPainter* dc, const RECT& source, const RECT& destination) const {
    assert(IsLoaded());
    const QRect from(source.left, source.top, source.right - source.left,
                     source.bottom - source.top);
    const QRect to(destination.left, destination.top, destination.right - destination.left,
                   destination.bottom - destination.top);
    if (from.isEmpty() || to.isEmpty()) {
        return;
    }
    dc->drawImage(to, m_bitmap, from);
}

SIZE CPicture::GetSize() const {
    return SIZE{m_bitmap.width(), m_bitmap.height()};
}
