// The text label's static control on a patch window: text, minimum size, fonts, identifiers.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "patch_view_fixture.h"
#include "platform/qt/ansi_string.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_view.h"

namespace {

using apptest::MakeLogFont;

class LabelControl : public apptest::PatchViewTest {
protected:
    LabelControl() {
        m_window.resize(300, 300);
        m_patch.AttachToWindow(&m_window);
        m_patch.SetScrollPosition(POINT{10, 20});
    }

    QWidget m_window;
    CPatchView m_patch;
};

TEST_F(LabelControl, NewLabelShowsStaticTextInThePatchFontAtItsDeviceRectangle) {
    CLabelView label(&m_patch);
    label.SetRect({40, 50, 140, 90}, FALSE);
    label.CreateControl(&m_window);
    QLabel* const pControl = label.GetControl();
    ASSERT_NE(pControl, nullptr);
    EXPECT_EQ(pControl->text(), QStringLiteral("Static Text"));
    EXPECT_EQ(pControl->font(), m_patch.GetPatchFont().ToQFont());
    EXPECT_EQ(pControl->geometry(), QRect(30, 30, 100, 40));
    EXPECT_TRUE(pControl->isEnabled());
    const UINT nID = label.GetControlID();
    EXPECT_NE(nID, 0u);
    EXPECT_EQ(m_patch.GetCtrlIDServer().GetCount(), 1u);
    EXPECT_EQ(m_patch.GetCtrlIDServer().Lookup(nID), &label);

    // Once the control exists the text lives in it.
    label.SetText("Note");
    EXPECT_EQ(pControl->text(), QStringLiteral("Note"));
    EXPECT_EQ(label.GetText(), "Note");

    label.MoveBy({5, 5}, FALSE);
    EXPECT_EQ(pControl->geometry(), QRect(35, 35, 100, 40));
}

TEST_F(LabelControl, ALabelSmallerThanOneLineIsEnlargedAndAFontChangeWaitsForTheNextResize) {
    CLabelView label(&m_patch);
    label.CreateControl(&m_window);
    const QFontMetrics small(m_patch.GetPatchFont().ToQFont());
    label.SetRect({10, 10, 11, 11}, FALSE);
    EXPECT_EQ(label.GetBoundingRect().right - 10, small.horizontalAdvance("MgO"));
    EXPECT_EQ(label.GetBoundingRect().bottom - 10, small.height());
    const RECT before = label.GetBoundingRect();

    label.SetFont(MakeLogFont(-40, "Sans"));
    EXPECT_EQ(label.GetBoundingRect().right, before.right);
    EXPECT_EQ(label.GetBoundingRect().bottom, before.bottom);

    label.SetRect({10, 10, 11, 11}, FALSE);
    const QFontMetrics large(label.GetFontRecord().ToQFont());
    EXPECT_EQ(label.GetBoundingRect().bottom - 10, large.height());
    EXPECT_GT(large.height(), small.height());
}

TEST_F(LabelControl, WithoutAControlTheRectangleIsOnlyNormalised) {
    CLabelView label(&m_patch);
    label.SetRect({20, 20, 10, 10}, FALSE);
    const RECT& rc = label.GetBoundingRect();
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.right, 20);
    EXPECT_EQ(rc.bottom, 20);
}

TEST_F(LabelControl, DetachDestroysTheControlAndReleasesItsIdentifier) {
    CLabelView label(&m_patch);
    label.SetRect({0, 0, 100, 30}, FALSE);
    label.CreateControl(&m_window);
    label.SetText("Kept");
    label.Detach();
    EXPECT_EQ(label.GetControl(), nullptr);
    EXPECT_EQ(m_patch.GetCtrlIDServer().GetCount(), 0u);
    EXPECT_EQ(label.GetControlID(), 0u);
    EXPECT_EQ(label.GetAnchorCount(), 0);
    EXPECT_EQ(label.GetText(), "Kept");
}

// Patch files hold texts as bytes of the Windows ANSI code page; a label shown in its control and
// saved again must give back every byte it was loaded with.
TEST_F(LabelControl, EveryCodePageByteComesBackFromTheControlIntoTheSavedPatch) {
    std::string all;
    for (int c = 0x20; c <= 0xFF; ++c)
        all += static_cast<char>(c);
    CPatchView source;
    apptest::AddTo(source, new CLabelView(&source))->SetText(all);
    const std::vector<BYTE> bytes = Store(source);
    const std::vector<BYTE> allBytes(all.begin(), all.end());
    ASSERT_NE(std::search(bytes.begin(), bytes.end(), allBytes.begin(), allBytes.end()),
              bytes.end());

    const auto loaded = LoadPatch(bytes);
    loaded->AttachToWindow(&m_window);
    auto* const pLabel = dynamic_cast<CLabelView*>(loaded->GetObjects().at(0));
    ASSERT_TRUE(pLabel != nullptr && pLabel->GetControl() != nullptr);
    const QString shown = pLabel->GetControl()->text();
    EXPECT_EQ(shown, ztr::AnsiToQString(all));
    EXPECT_EQ(shown.at(0x80 - 0x20), QChar(0x20AC));  // the euro sign, not a C1 control
    EXPECT_EQ(Store(*loaded), bytes);
    loaded->AttachToWindow(nullptr);
}

QImage DrawnText(const std::function<void(QPainter&)>& draw) {
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    return image;
}

TEST_F(LabelControl, PrintedLabelDrawsTheCodePageCharacters) {
    CLabelView label(&m_patch);
    label.SetRect({0, 0, 200, 60}, FALSE);
    label.SetText("Price \x80 5 \xBD");
    const QImage drawn = DrawnText([&](QPainter& dc) { label.DrawScaled(dc); });
    const QImage expected = DrawnText([&](QPainter& dc) {
        dc.setFont(label.GetFontRecord().ToQFont());
        dc.drawText(QRect(0, 0, 200, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                    QStringLiteral("Price \u20AC 5 \u00BD"));
    });
    EXPECT_EQ(drawn, expected);
    // Drawn as Latin-1 or UTF-8 the bytes would give other glyphs.
    const QImage latin1 = DrawnText([&](QPainter& dc) {
        dc.setFont(label.GetFontRecord().ToQFont());
        dc.drawText(QRect(0, 0, 200, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                    QString::fromLatin1("Price \x80 5 \xBD"));
    });
    EXPECT_NE(drawn, latin1);
}

TEST_F(LabelControl, ContextMenuOnlyWhileUnlockedAndShown) {
    CLabelView label(&m_patch);
    m_patch.OnLock();
    EXPECT_FALSE(label.ShowContextMenu({1, 1}));
    m_patch.OnUnlock();
    EXPECT_TRUE(label.ShowContextMenu({1, 1}));
    m_patch.AttachToWindow(nullptr);
    EXPECT_FALSE(label.ShowContextMenu({1, 1}));
}

}  // namespace
