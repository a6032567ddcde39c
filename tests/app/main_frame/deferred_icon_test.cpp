// Icons made when first drawn: the frame's command icons and the style's standard icons look as
// they did when they were made at once, and nothing is made before a picture is asked for.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>

#include <memory>

#include "zontara/app/shell/command_icons.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/deferred_icon.h"

namespace {

QImage Picture(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(16, 16), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

QIcon RedSquare() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

TEST(DeferredIcon, IsMadeOnceWhenFirstAskedForAPicture) {
    int nMade = 0;
    const QIcon icon = ztr::DeferredIcon(
        [&] {
            ++nMade;
            return RedSquare();
        },
        true);
    const QIcon copy = icon;
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(nMade, 0);
    EXPECT_EQ(Picture(icon), Picture(RedSquare()));
    EXPECT_EQ(Picture(copy, QIcon::Disabled), Picture(RedSquare(), QIcon::Disabled));
    EXPECT_EQ(icon.actualSize(QSize(64, 64)), QSize(32, 32));
    EXPECT_EQ(nMade, 1);
}

TEST(DeferredIcon, AnIconNotKnownToExistIsMadeToAnswerIsNull) {
    int nMade = 0;
    const QIcon icon = ztr::DeferredIcon(
        [&] {
            ++nMade;
            return QIcon();
        },
        false);
    EXPECT_TRUE(icon.isNull());
    EXPECT_EQ(nMade, 1);
}

TEST(DeferredIcon, CommandIconsExistOnlyForCommandsWithADrawing) {
    const QIcon open = ztr::CommandIcon(kCmdFileOpen);
    ASSERT_FALSE(open.isNull());
    const QImage picture = Picture(open);
    QImage blank(picture.size(), QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    EXPECT_NE(picture, blank);
    // A lettered icon draws its text when first shown.
    EXPECT_NE(Picture(ztr::CommandIcon(kCmdSetParams)), blank);
    EXPECT_TRUE(ztr::CommandIcon(0).isNull());
}

TEST(DeferredIconStyle, StandardIconsLookAsTheBaseStyleDrawsThem) {
    const QString strBase = QApplication::style()->name();
    ztr::CDeferredIconStyle style(strBase);
    std::unique_ptr<QStyle> base(QStyleFactory::create(strBase));
    ASSERT_NE(base, nullptr);
    struct Case {
        QStyle::StandardPixmap icon;
        bool bOption;
        Qt::LayoutDirection direction;
    };
    const Case cases[] = {
        {QStyle::SP_ToolBarHorizontalExtensionButton, true, Qt::LeftToRight},
        {QStyle::SP_ToolBarHorizontalExtensionButton, true, Qt::RightToLeft},
        {QStyle::SP_ToolBarVerticalExtensionButton, true, Qt::LeftToRight},
        {QStyle::SP_ToolBarHorizontalExtensionButton, false, Qt::LeftToRight},
        {QStyle::SP_TitleBarCloseButton, false, Qt::LeftToRight},
        {QStyle::SP_DockWidgetCloseButton, false, Qt::LeftToRight},
        {QStyle::SP_TitleBarMaxButton, true, Qt::RightToLeft},
    };
    for (const Case& c : cases) {
        QStyleOptionToolBar option;
        option.direction = c.direction;
        const QStyleOption* pOption = c.bOption ? &option : nullptr;
        const QIcon deferred = style.standardIcon(c.icon, pOption, nullptr);
        const QIcon direct = base->standardIcon(c.icon, pOption, nullptr);
        EXPECT_EQ(deferred.isNull(), direct.isNull()) << c.icon;
        EXPECT_EQ(Picture(deferred), Picture(direct)) << c.icon << " " << c.direction;
    }
}

}  // namespace
