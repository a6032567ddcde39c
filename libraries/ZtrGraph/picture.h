// CPicture: a skin's picture, decoded once from any image file Qt reads (BMP, PNG, JPEG ...).
#pragma once

#include <QImage>
#include <string>

#include "platform/types.h"

class QPainter;

class CPicture {
public:
    virtual ~CPicture() = default;

    // FALSE for a file that is missing, unreadable or not a picture.
    BOOL Load(const std::string& fileName);
    // The whole picture at (0, 0).
    void Draw(QPainter* dc) const;
    // The source rectangle of the picture stretched onto the destination rectangle.
    void DrawPart(QPainter* dc, const RECT& source, const RECT& destination) const;
    // (0, 0) when nothing is loaded.
    SIZE GetSize() const;
    BOOL IsLoaded() const { return m_bitmap.isNull() ? FALSE : TRUE; }
    void Free() { m_bitmap = QImage(); }

private:
    QImage m_bitmap;
};
