#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>

#include <string>
#include <vector>

#include "personalisation_test_support.h"
#include "zontara/app/dialogs/common_task_dialog.h"
#include "zontara/app/dialogs/options_sheet.h"
#include "zontara/app/editor/flat_button.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/main_frame_tool_windows.h"
#include "zontara/core/common_tasks.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/manager.h"
#include "zontara/sdk/gui/folder_browser.h"

namespace {

class TestSheet : public COptionsSheet {
public:
    using COptionsSheet::COptionsSheet;
    void ShowRangeError(const std::string& strText) override { errors.push_back(strText); }
    std::vector<std::string> errors;
};

class Options : public perstest::Personalisation {
protected:
    void SetUp() override {
        Personalisation::SetUp();
        datatype = m_tree->FindDatatype(perstest::kScalar);
        ASSERT_NE(datatype, nullptr);
        datatype->AddCommonTask(new CCommonTask(datatype, "First", "", "Effects.Video.Glow"), TRUE);
        datatype->AddCommonTask(new CCommonTask(datatype, "Second", "", perstest::kAdd), TRUE);
    }

    // The sheet shown on a page with the values, as the Options command shows it.
    std::unique_ptr<TestSheet> Open(int nPage, const COptionsValues& values = {}) {
        auto sheet = std::make_unique<TestSheet>(m_tree.get(), nullptr, nPage);
        sheet->m_values = values;
        sheet->LoadValues();
        sheet->show();
        return sheet;
    }

    template <typename T>
    static T* Control(QWidget& sheet, int nId) {
        T* pControl = sheet.findChild<T*>(QStringLiteral("ctl%1").arg(nId));
        EXPECT_NE(pControl, nullptr) << nId;
        return pControl;
    }

    static void Click(QWidget& sheet, QDialogButtonBox::StandardButton which) {
        QTest::mouseClick(sheet.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
    }

    std::vector<std::string> TaskNames() const {
        std::vector<std::string> names;
        for (const CCommonTask* pTask : datatype->GetCommonTasks()) {
            names.push_back(pTask->GetShortName());
        }
        return names;
    }

    CDatatypeType* datatype = nullptr;
};

TEST_F(Options, NumbersOutsideTheirRangesKeepTheSheetOpenOnTheirPage) {
    struct Case {
        int nId;
        int nPage;
        int nMin;
        int nMax;
    };
    const Case cases[] = {{1005, COptionsSheet::Messages, 10, 1000},
                          {1084, COptionsSheet::Messages, 1, 5000},
                          {1009, COptionsSheet::Editor, 3, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nId);
        COptionsValues values;
        values.bEnableLogging = TRUE;
        auto sheet = Open(COptionsSheet::General, values);
        auto* pSpin = Control<QSpinBox>(*sheet, c.nId);
        EXPECT_EQ(pSpin->minimum(), c.nMin);
        EXPECT_EQ(pSpin->maximum(), c.nMax);
        // Typed below the range and confirmed with Enter before the box could correct it.
        sheet->GetTabs()->setCurrentIndex(c.nPage);
        pSpin->findChild<QLineEdit*>()->setText(QString::number(c.nMin - 1));
        sheet->accept();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->GetTabs()->currentIndex(), c.nPage);
        ASSERT_EQ(sheet->errors.size(), 1u);
        EXPECT_EQ(sheet->errors[0], COptionsSheet::RangeMessage(c.nMin, c.nMax));
    }
}

TEST_F(Options, ControlsFollowTheirEnablingRules) {
    COptionsValues values;
    values.bEnableLogging = FALSE;
    values.strLogFile = "/var/log/ztr.log";
    values.bProfilingAvailable = false;
    values.bPriorityClassSettable = false;
    values.bCanWriteMachineKey = false;
    auto sheet = Open(COptionsSheet::Messages, values);
    auto* pLogFile = Control<QLineEdit>(*sheet, 1083);
    EXPECT_FALSE(pLogFile->isEnabled());
    EXPECT_EQ(pLogFile->text(), "/var/log/ztr.log");
    EXPECT_FALSE(Control<QSpinBox>(*sheet, 1084)->isEnabled());
    auto* pLogging = Control<QCheckBox>(*sheet, 1081);
    QTest::mouseClick(pLogging, Qt::LeftButton, {}, QPoint(6, pLogging->height() / 2));
    EXPECT_TRUE(pLogFile->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(*sheet, 1085)->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(*sheet, 1073)->isEnabled());
    EXPECT_FALSE(Control<QComboBox>(*sheet, 1007)->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(*sheet, 1092)->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>(*sheet, 1094)->isEnabled());
}

TEST_F(Options, CancelLeavesColoursAndTasksAsTheyWere) {
    const COLORREF before = datatype->GetLinkColor();
    auto sheet = Open(COptionsSheet::Datatypes);
    int nRow = 0;
    for (const CDatatypeWork& work : sheet->GetDatatypeWork()) {
        if (work.pDatatype == datatype) {
            break;
        }
        ++nRow;
    }
    sheet->SelectDatatype(nRow);
    const COLORREF red = 0x0000FF;
    sheet->PickColor(&red);
    auto* pTasks = sheet->findChild<QWidget*>("ctl1013");
    ASSERT_NE(pTasks, nullptr);
    sheet->RemoveTask();  // nothing selected: nothing removed
    Click(*sheet, QDialogButtonBox::Cancel);
    EXPECT_EQ(datatype->GetLinkColor(), before);
    EXPECT_EQ(TaskNames(), (std::vector<std::string>{"First", "Second"}));

    // The same edits with OK reach the catalog.
    sheet = Open(COptionsSheet::Datatypes);
    sheet->SelectDatatype(nRow);
    sheet->PickColor(&red);
    Click(*sheet, QDialogButtonBox::Ok);
    EXPECT_EQ(datatype->GetLinkColor(), red);
    EXPECT_TRUE(datatype->HasCustomColor());
}

TEST_F(Options, MovingATaskPastEitherEndChangesNothing) {
    auto sheet = Open(COptionsSheet::Datatypes);
    int nRow = 0;
    while (sheet->GetDatatypeWork()[static_cast<std::size_t>(nRow)].pDatatype != datatype) {
        ++nRow;
    }
    sheet->SelectDatatype(nRow);
    auto* pTasks = sheet->findChild<QListWidget*>("ctl1013");
    ASSERT_NE(pTasks, nullptr);
    pTasks->setCurrentRow(0);
    sheet->MoveTask(-1);
    pTasks->setCurrentRow(1);
    sheet->MoveTask(+1);
    EXPECT_FALSE(sheet->GetDatatypeWork()[static_cast<std::size_t>(nRow)].bTasksChanged);
    sheet->MoveTask(-1);
    EXPECT_EQ(pTasks->currentRow(), 0);
    Click(*sheet, QDialogButtonBox::Ok);
    EXPECT_EQ(TaskNames(), (std::vector<std::string>{"Second", "First"}));
}

TEST_F(Options, TheColourButtonShowsThePendingColour) {
    CFlatButton button("Text");
    button.resize(60, 24);
    // A default button that is not flat has its black frame even without the focus.
    button.SetFlat(false);
    button.setDefault(true);
    EXPECT_EQ(button.grab().toImage().pixelColor(0, 0), QColor(Qt::black));
    button.setDefault(false);
    EXPECT_NE(button.grab().toImage().pixelColor(0, 0), QColor(Qt::black));
    // The flat look is filled with its own colour.
    button.SetFlat(true);
    button.SetColor(CFlatButton::kBack, 0x0000FF);
    EXPECT_EQ(button.grab().toImage().pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(button.SetColor(4, 0x123456), 3);
    EXPECT_EQ(button.SetColor(CFlatButton::kBack, 0x123456), 0);
    EXPECT_EQ(button.GetColor(CFlatButton::kBack), 0x123456u);
    auto sheet = Open(COptionsSheet::Datatypes);
    sheet->SelectDatatype(0);
    const COLORREF green = 0x00FF00;
    sheet->PickColor(&green);
    auto* pColour = sheet->findChild<CFlatButton*>("ctl1079");
    ASSERT_NE(pColour, nullptr);
    EXPECT_EQ(pColour->GetColor(CFlatButton::kBack), green);
    EXPECT_EQ(pColour->GetColor(CFlatButton::kHotText), 0xFFFFFFu);
}

TEST_F(Options, OkKeepsTheActivePageAndAppliesTheValues) {
    CManager manager;
    CAppSettings settings("/nowhere/");
    settings.m_nOptionsTab = COptionsSheet::Advanced;
    auto sheet = std::make_unique<TestSheet>(m_tree.get(), nullptr, settings.m_nOptionsTab);
    ShellToolWindows::LoadOptions(*sheet, settings, manager, nullptr);
    sheet->show();
    EXPECT_EQ(sheet->GetTabs()->currentIndex(), COptionsSheet::Advanced);
    sheet->GetTabs()->setCurrentIndex(COptionsSheet::Messages);
    Control<QComboBox>(*sheet, 1006)->setCurrentIndex(3);
    Control<QCheckBox>(*sheet, 1013)->setChecked(true);
    Click(*sheet, QDialogButtonBox::Ok);
    ShellToolWindows::ApplyOptions(*sheet, settings, manager, nullptr);
    EXPECT_EQ(settings.m_nOptionsTab, COptionsSheet::Messages);
    EXPECT_EQ(manager.GetMessageOutput().GetFilterLevel(), 2);
    EXPECT_TRUE(settings.m_bTrayIconVisible);
}

TEST_F(Options, CancellingTheFolderBrowserEmptiesTheResult) {
    std::string strFolder = "/previous";
    QTimer::singleShot(50, [] {
        if (QWidget* pDialog = QApplication::activeModalWidget()) {
            static_cast<QDialog*>(pDialog)->reject();
        }
    });
    EXPECT_FALSE(BrowseForFolder(strFolder, "Search Folder", nullptr, nullptr, "/tmp", false));
    EXPECT_EQ(strFolder, "");
}

class TestTaskDialog : public CCommonTaskDlg {
public:
    using CCommonTaskDlg::CCommonTaskDlg;
    void Alert(const char* pszText) override { alerts.emplace_back(pszText); }
    bool Confirm(const char* pszText) override {
        questions.emplace_back(pszText);
        return bYes;
    }
    std::vector<std::string> alerts;
    std::vector<std::string> questions;
    bool bYes = false;
};

TEST_F(Options, TheCommonTaskDialogChecksWhatItMakes) {
    struct Case {
        const char* pszName;
        const char* pszClass;
        bool bBlock;
        bool bYes;
        const char* pszAlert;
        bool bQuestion;
        bool bMade;
    };
    const Case cases[] = {
        {"", "Math.Add", true, false, CCommonTaskDlg::kNoNameText, false, false},
        {"Sum", "", true, false, CCommonTaskDlg::kNoClassText, false, false},
        {"Sum", "Math.Nothing", true, false, CCommonTaskDlg::kNoClassText, false, false},
        {"Sum", "Math.Add", true, false, nullptr, false, true},
        // No type chosen: a macro task; an unknown macro is asked about.
        {"Glow", "Effects.Video.Glow", false, false, nullptr, false, true},
        {"Odd", "No.Such.Macro", false, false, nullptr, true, false},
        {"Odd", "No.Such.Macro", false, true, nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszName) + " " + c.pszClass);
        TestTaskDialog dialog(datatype, m_tree.get(), nullptr, nullptr);
        dialog.bYes = c.bYes;
        dialog.GetNameEdit()->setText(c.pszName);
        dialog.GetClassNameEdit()->setText(c.pszClass);
        if (c.bBlock) {
            dialog.GetBlockButton()->setChecked(true);
        }
        dialog.accept();
        EXPECT_EQ(dialog.alerts.empty(), c.pszAlert == nullptr);
        if (c.pszAlert != nullptr && !dialog.alerts.empty()) {
            EXPECT_EQ(dialog.alerts[0], c.pszAlert);
        }
        EXPECT_EQ(!dialog.questions.empty(), c.bQuestion);
        std::unique_ptr<CCommonTask> pTask = dialog.TakeResult();
        ASSERT_EQ(pTask != nullptr, c.bMade);
        if (pTask != nullptr) {
            EXPECT_EQ(pTask->IsBlockTask() != FALSE, c.bBlock);
            EXPECT_EQ(pTask->GetShortName(), c.pszName);
            if (c.bBlock) {
                EXPECT_EQ(pTask->GetBlockCLSID(), perstest::kAdd);
            } else {
                EXPECT_EQ(pTask->GetMacroPath(), c.pszClass);
            }
        }
    }
}

TEST_F(Options, AnEditedTaskShowsItsTypeAndClass) {
    TestTaskDialog dialog(datatype, m_tree.get(), datatype->GetCommonTasks()[1], nullptr);
    EXPECT_EQ(dialog.GetNameEdit()->text(), "Second");
    EXPECT_TRUE(dialog.GetBlockButton()->isChecked());
    EXPECT_EQ(dialog.GetClassNameEdit()->text(), "Math.Add");
}

}  // namespace
