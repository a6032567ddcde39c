#include "zontara/app/shell/command_icons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtGui/QPolygonF>
#include <functional>

#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/deferred_icon.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

// Icons are drawn on a 32 x 32 grid and scaled by the style.
constexpr int kSize = 32;

using Drawing = std::function<void(QPainter&)>;

const QColor kInk(40, 40, 48);
const QColor kPaper(250, 250, 246);
const QColor kGo(40, 160, 60);
const QColor kHalt(200, 40, 40);
const QColor kSteel(70, 110, 170);
const QColor kAmber(235, 180, 50);

void Page(QPainter& p, QRectF rc) {
    QPolygonF page;
    page << rc.topLeft() << QPointF(rc.right() - 6, rc.top()) << QPointF(rc.right(), rc.top() + 6)
         << rc.bottomRight() << rc.bottomLeft();
    p.setBrush(kPaper);
    p.drawPolygon(page);
    p.drawLine(QPointF(rc.right() - 6, rc.top()), QPointF(rc.right() - 6, rc.top() + 6));
    p.drawLine(QPointF(rc.right() - 6, rc.top() + 6), QPointF(rc.right(), rc.top() + 6));
}

void Triangle(QPainter& p, QRectF rc, const QColor& colour) {
    QPolygonF play;
    play << rc.topLeft() << QPointF(rc.right(), rc.center().y()) << rc.bottomLeft();
    p.setBrush(colour);
    p.drawPolygon(play);
}

void Padlock(QPainter& p, QRectF rc) {
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(rc.left() + rc.width() * 0.2, rc.top(), rc.width() * 0.6, rc.height() * 0.7),
              0, 180 * 16);
    p.setBrush(kAmber);
    p.drawRect(QRectF(rc.left(), rc.top() + rc.height() * 0.4, rc.width(), rc.height() * 0.6));
}

// A letter or short word on a tinted square: the commands on one block or control.
void Lettered(QPainter& p, const QString& text, const QColor& tint) {
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(text.size() > 1 ? 13 : 18);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, text);
}

void Control(QPainter& p, UINT nCommand) {
    p.setBrush(kPaper);
    switch (nCommand) {
        case kCmdToolSelector: {
            QPolygonF arrow;
            arrow << QPointF(8, 4) << QPointF(8, 26) << QPointF(13, 21) << QPointF(17, 29)
                  << QPointF(21, 27) << QPointF(17, 19) << QPointF(24, 19);
            p.setBrush(Qt::white);
            p.drawPolygon(arrow);
            return;
        }
        case kCmdToolTextLabel: {
            QFont font = p.font();
            font.setPixelSize(24);
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("A"));
            return;
        }
        case kCmdToolEdit:
            p.drawRect(QRectF(3, 9, 26, 14));
            p.drawLine(QPointF(8, 12), QPointF(8, 20));
            return;
        case kCmdToolHorizontalSlider:
            p.drawLine(QPointF(3, 16), QPointF(29, 16));
            p.setBrush(kSteel);
            p.drawRect(QRectF(12, 8, 7, 16));
            return;
        case kCmdToolVerticalSlider:
            p.drawLine(QPointF(16, 3), QPointF(16, 29));
            p.setBrush(kSteel);
            p.drawRect(QRectF(8, 12, 16, 7));
            return;
        case kCmdToolCommand:
            p.setBrush(QColor(210, 210, 210));
            p.drawRoundedRect(QRectF(3, 8, 26, 16), 3, 3);
            p.drawLine(QPointF(9, 16), QPointF(23, 16));
            return;
        case kCmdToolComboBox: {
            p.drawRect(QRectF(3, 9, 26, 14));
            QPolygonF down;
            down << QPointF(20, 13) << QPointF(27, 13) << QPointF(23.5, 19);
            p.setBrush(kInk);
            p.drawPolygon(down);
            return;
        }
        case kCmdToolCheckBox:
            p.drawRect(QRectF(6, 6, 20, 20));
            p.setPen(QPen(kGo, 3));
            p.drawPolyline(QPolygonF() << QPointF(10, 16) << QPointF(14, 21) << QPointF(22, 10));
            return;
        default:
            return;
    }
}

// The drawing of a command's icon on the 32 x 32 grid; empty for a command that has none.
Drawing DrawingOf(UINT nCommand) {
    switch (nCommand) {
        case kCmdFileNew:
            return [](QPainter& p) { Page(p, QRectF(7, 3, 18, 26)); };
        case kCmdFileOpen:
            return [](QPainter& p) {
                p.setBrush(kAmber);
                p.drawRect(QRectF(3, 9, 24, 18));
                QPolygonF flap;
                flap << QPointF(3, 27) << QPointF(8, 14) << QPointF(30, 14) << QPointF(27, 27);
                p.setBrush(QColor(250, 210, 90));
                p.drawPolygon(flap);
            };
        case kCmdFileSave:
        case kCmdFileSaveAs:
        case kCmdFileSaveAll:
            return [](QPainter& p) {
                p.setBrush(kSteel);
                p.drawRect(QRectF(4, 4, 24, 24));
                p.setBrush(kPaper);
                p.drawRect(QRectF(9, 4, 14, 9));
                p.drawRect(QRectF(8, 18, 16, 10));
            };
        case kCmdFilePrint:
            return [](QPainter& p) {
                Page(p, QRectF(9, 2, 14, 12));
                p.setBrush(QColor(180, 180, 180));
                p.drawRect(QRectF(3, 13, 26, 11));
                p.setBrush(kPaper);
                p.drawRect(QRectF(8, 20, 16, 9));
            };
        case kCmdEditCut:
            return [](QPainter& p) {
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QRectF(5, 20, 8, 8));
                p.drawEllipse(QRectF(19, 20, 8, 8));
                p.drawLine(QPointF(11, 21), QPointF(22, 3));
                p.drawLine(QPointF(21, 21), QPointF(10, 3));
            };
        case kCmdEditCopy:
            return [](QPainter& p) {
                Page(p, QRectF(4, 3, 16, 20));
                Page(p, QRectF(12, 9, 16, 20));
            };
        case kCmdEditPaste:
            return [](QPainter& p) {
                p.setBrush(QColor(160, 110, 60));
                p.drawRect(QRectF(5, 5, 20, 24));
                p.setBrush(QColor(200, 200, 200));
                p.drawRect(QRectF(10, 2, 10, 6));
                Page(p, QRectF(14, 12, 14, 17));
            };
        case kCmdEditDelete:
            return [](QPainter& p) {
                p.setPen(QPen(kHalt, 5, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(7, 7), QPointF(25, 25));
                p.drawLine(QPointF(25, 7), QPointF(7, 25));
            };
        case kCmdEditUndo:
        case kCmdEditRedo:
            return [nCommand](QPainter& p) {
                const bool bUndo = nCommand == kCmdEditUndo;
                p.setPen(QPen(kSteel, 4));
                p.setBrush(Qt::NoBrush);
                p.drawArc(QRectF(6, 8, 20, 18), 0, 180 * 16);
                QPolygonF head;
                const double x = bUndo ? 6 : 26;
                head << QPointF(x - 6, 15) << QPointF(x + 6, 15) << QPointF(x, 23);
                p.setPen(Qt::NoPen);
                p.setBrush(kSteel);
                p.drawPolygon(head);
            };
        case kCmdLockAndStart:
            return [](QPainter& p) {
                Padlock(p, QRectF(2, 4, 14, 18));
                Triangle(p, QRectF(14, 10, 15, 18), kGo);
            };
        case kCmdUnlock:
            return [](QPainter& p) { Padlock(p, QRectF(6, 3, 20, 26)); };
        case kCmdStart:
            return [](QPainter& p) { Triangle(p, QRectF(8, 5, 18, 22), kGo); };
        case kCmdStop:
            return [](QPainter& p) {
                p.setBrush(kHalt);
                p.drawRect(QRectF(7, 7, 18, 18));
            };
        case kCmdPatchProtection:
            return [](QPainter& p) {
                QPainterPath shield;
                shield.moveTo(16, 3);
                shield.lineTo(27, 7);
                shield.cubicTo(27, 19, 22, 25, 16, 29);
                shield.cubicTo(10, 25, 5, 19, 5, 7);
                shield.closeSubpath();
                p.setBrush(kSteel);
                p.drawPath(shield);
            };
        case kCmdOptions:
            return [](QPainter& p) {
                p.setBrush(QColor(150, 150, 160));
                for (int i = 0; i < 8; ++i) {
                    p.save();
                    p.translate(16, 16);
                    p.rotate(45.0 * i);
                    p.drawRect(QRectF(-3, -14, 6, 6));
                    p.restore();
                }
                p.drawEllipse(QRectF(6, 6, 20, 20));
                p.setBrush(kPaper);
                p.drawEllipse(QRectF(12, 12, 8, 8));
            };
        case kCmdAppAbout:
        case kCmdHelp:
            return [nCommand](QPainter& p) {
                p.setBrush(kSteel);
                p.drawEllipse(QRectF(3, 3, 26, 26));
                p.setPen(Qt::white);
                {
                    QFont font = p.font();
                    font.setPixelSize(20);
                    font.setBold(true);
                    p.setFont(font);
                }
                p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter,
                           nCommand == kCmdHelp ? QStringLiteral("?") : QStringLiteral("i"));
            };
        case kCmdToolSelector:
        case kCmdToolTextLabel:
        case kCmdToolEdit:
        case kCmdToolHorizontalSlider:
        case kCmdToolVerticalSlider:
        case kCmdToolCommand:
        case kCmdToolComboBox:
        case kCmdToolCheckBox:
            return [nCommand](QPainter& p) { Control(p, nCommand); };
        case kCmdSetParams:
            return [](QPainter& p) { Lettered(p, QStringLiteral("P"), kSteel); };
        case kCmdSetCustomParams:
            return [](QPainter& p) { Lettered(p, QStringLiteral("P+"), kSteel); };
        case kCmdParamExportList:
            return [](QPainter& p) { Lettered(p, QStringLiteral("Ex"), kSteel); };
        case kCmdSetLabel:
            return [](QPainter& p) { Lettered(p, QStringLiteral("L"), kSteel); };
        case kCmdBlockInfo:
            return [](QPainter& p) { Lettered(p, QStringLiteral("i"), kSteel); };
        case kCmdLocateBlock:
            return [](QPainter& p) {
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(kInk, 3));
                p.drawEllipse(QRectF(4, 4, 16, 16));
                p.drawLine(QPointF(18, 18), QPointF(28, 28));
            };
        case kCmdSetText:
            return [](QPainter& p) { Lettered(p, QStringLiteral("T"), kGo); };
        case kCmdSetFont:
            return [](QPainter& p) { Lettered(p, QStringLiteral("F"), kGo); };
        case kCmdSetBounds:
            return [](QPainter& p) { Lettered(p, QStringLiteral("<>"), kGo); };
        case kCmdSetEvent:
            return [](QPainter& p) { Lettered(p, QStringLiteral("Ev"), kGo); };
        case kCmdSetItems:
            return [](QPainter& p) { Lettered(p, QStringLiteral("≡"), kGo); };
        case kCmdSetColor:
            return [](QPainter& p) {
                const QColor colours[] = {kHalt, kGo, kSteel, kAmber};
                for (int i = 0; i < 4; ++i) {
                    p.setBrush(colours[i]);
                    p.drawRect(QRectF(4 + 12 * (i % 2), 4 + 12 * (i / 2), 12, 12));
                }
            };
        default:
            return {};
    }
}

}  // namespace

namespace ztr {

QIcon CommandIcon(UINT nCommand) {
    Drawing drawing = DrawingOf(nCommand);
    if (!drawing) {
        return QIcon();
    }
    // Drawn when a menu or tool bar first shows it: a hidden run never draws them.
    return DeferredIcon(
        [drawing = std::move(drawing)] {
            QPixmap pixmap(kSize, kSize);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(kInk, 1.5));
            drawing(painter);
            painter.end();
            return QIcon(pixmap);
        },
        true);
}

QIcon ProgramIcon() {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(32, 48, 96));
    painter.drawRoundedRect(QRectF(0, 0, kSize, kSize), 6, 6);
    // Two blocks joined by a link: what the program edits.
    painter.setBrush(kAmber);
    painter.drawRect(QRectF(4, 6, 10, 8));
    painter.drawRect(QRectF(18, 18, 10, 8));
    painter.setPen(QPen(kPaper, 2));
    painter.drawPolyline(QPolygonF() << QPointF(14, 10) << QPointF(22, 10) << QPointF(22, 18));
    painter.end();
    return QIcon(pixmap);
}

}  // namespace ztr
