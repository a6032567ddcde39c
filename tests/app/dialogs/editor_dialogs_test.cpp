// The editor's small dialogs, run from the patch window's commands on real controls where a
// command opens them: the bounds and text dialogs, the command event and key dialogs, the combo
// items dialog, the comment, common-task and password dialogs, and the start-up splash.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <functional>
#include <string>

#include "dialog_fixture.h"
#include "everything_ids.h"
#include "platform/qt/ansi_string.h"
#include "typed_characters.h"
#include "zontara/app/dialogs/changer_dialogs.h"
#include "zontara/app/dialogs/combo_items_dialog.h"
#include "zontara/app/dialogs/command_event_dialogs.h"
#include "zontara/app/dialogs/editor_small_dialogs.h"
#include "zontara/app/dialogs/password_dialogs.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/check_box_changer_view.h"
#include "zontara/app/editor/combo_changer_view.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/slider_changer_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/startup_splash.h"
#include "zontara/app/shell/zontara_doc.h"

namespace dlgtest {
namespace {

// Runs the action on the modal dialog the next command opens, as the user would.
void OnNextDialog(std::function<void(QDialog&)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDialog, nullptr);
        act(*pDialog);
    });
}

void SetText(QDialog& dialog, UINT nId, const char* pszText) {
    auto* pEdit = Control<QLineEdit>(&dialog, nId);
    ASSERT_NE(pEdit, nullptr) << nId;
    pEdit->setText(QString::fromLatin1(pszText));
}

class EditorDialogTest : public DialogTest {
protected:
    void SetUp() override {
        m_pDocument = OpenPatch({CLSID_DialogEverything});
        ASSERT_NE(m_pDocument, nullptr);
        m_pPatch = m_pDocument->GetView()->GetPatchView();
    }
    template <typename T>
    T* Add(RECT rect) {
        auto* pObject = new T(m_pPatch);
        m_pPatch->AddObject(pObject, FALSE);
        pObject->SetRect(rect, FALSE);
        return pObject;
    }

    // The block's Comment command, the text written into its dialog and OK pressed.
    void WriteComment(CBlockView* pBlock, const QString& text) {
        OnNextDialog([text](QDialog& dialog) {
            auto* pText = Control<QPlainTextEdit>(&dialog, CBlockCommentDlg::kTextId);
            ASSERT_NE(pText, nullptr);
            pText->setPlainText(text);
            dialog.accept();
        });
        EXPECT_TRUE(RunCommand(*m_pDocument, pBlock, kCmdBlockComment));
    }

    CZontaraDoc* m_pDocument = nullptr;
    CPatchView* m_pPatch = nullptr;
};

TEST_F(EditorDialogTest, EachCommandIsOfferedForTheOneSelectedObjectItFits) {
    CBlockView* pBlock = BlockOf(*m_pDocument, 0);
    auto* pLabel = Add<CLabelView>(RECT{300, 20, 400, 60});
    auto* pEdit = Add<CEditParamChangerView>(RECT{300, 80, 380, 104});
    auto* pCombo = Add<CComboParamChangerView>(RECT{300, 120, 400, 220});
    auto* pCommand = Add<CCommandParamChangerView>(RECT{300, 240, 380, 270});
    const UINT commands[] = {kCmdSetParams,  kCmdSetCustomParams, kCmdParamExportList, kCmdSetLabel,
                             kCmdAboutBlock, kCmdBlockInfo,       kCmdBlockComment,    kCmdSetText,
                             kCmdSetBounds,  kCmdSetEvent,        kCmdSetItems};
    auto enabled = [&](CObjectView* pObject) {
        m_pPatch->ClearSelection();
        if (pObject != nullptr)
            m_pPatch->SelectObject(pObject, TRUE, FALSE);
        std::string text;
        for (UINT nCommand : commands) {
            CZontaraDoc::CCommandState state;
            EXPECT_TRUE(m_pDocument->GetView()->GetCommandState(nCommand, state)) << nCommand;
            text += state.bEnabled ? '1' : '0';
        }
        return text;
    };
    EXPECT_EQ(enabled(pBlock), "11111110000");
    EXPECT_EQ(enabled(pLabel), "00000001000");
    EXPECT_EQ(enabled(pEdit), "00000000100");
    EXPECT_EQ(enabled(pCombo), "00000000001");
    EXPECT_EQ(enabled(pCommand), "00000001010");
    EXPECT_EQ(enabled(nullptr), "00000000000");
    // Two objects selected: none of them.
    m_pPatch->SelectObject(pBlock, TRUE, FALSE);
    m_pPatch->SelectObject(pLabel, TRUE, FALSE);
    CZontaraDoc::CCommandState state;
    m_pDocument->GetView()->GetCommandState(kCmdSetParams, state);
    EXPECT_FALSE(state.bEnabled);
}

TEST_F(EditorDialogTest, BoundsAreCheckedAgainstTheDomainBeforeTheDialogCloses) {
    struct Case {
        const char* low;
        const char* high;
        const char* step;
        const char* message;  // nullptr: accepted
    };
    const Case cases[] = {{"5", "5", "1", "Incorrect interval.\n"},
                          {"6", "5", "1", "Incorrect interval.\n"},
                          {"-1", "5", "1", "Interval out of domain.\n"},
                          {"0", "11", "1", "Interval out of domain.\n"},
                          {"0", "10", "-0.5", "The step must be a positive real number.\n"},
                          {"0", "10", "0", nullptr},
                          {"2.5", "7.25", "0.5", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.low) + " " + c.high + " " + c.step);
        CPChangerBoundsDlg dialog(m_pPatch);
        dialog.m_dDomainLow = 0;
        dialog.m_dDomainHigh = 10;
        dialog.m_bHasLow = dialog.m_bHasHigh = TRUE;
        dialog.InitDialog();
        EXPECT_EQ(dialog.GetDomainText(), QStringLiteral("Domain: [0, 10]"));
        dialog.show();
        SetText(dialog, CPChangerBoundsDlg::kLowId, c.low);
        SetText(dialog, CPChangerBoundsDlg::kHighId, c.high);
        SetText(dialog, CPChangerBoundsDlg::kStepId, c.step);
        TakeMessages();
        QTest::mouseClick(Control<QPushButton>(&dialog, 1), Qt::LeftButton);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.message == nullptr);
        EXPECT_EQ(dialog.isVisible(), c.message != nullptr);
        if (c.message != nullptr) {
            EXPECT_NE(TakeMessages().find(c.message), std::string::npos);
        }
    }
    // The domain line for the other kinds of domain.
    CPChangerBoundsDlg dialog(m_pPatch);
    dialog.m_dDomainLow = -2.5;
    dialog.m_bHasLow = TRUE;
    dialog.InitDialog();
    EXPECT_EQ(dialog.GetDomainText(), QStringLiteral("Domain: [-2.5, INF)"));
    dialog.m_bHasLow = FALSE;
    dialog.m_bHasHigh = TRUE;
    dialog.m_dDomainHigh = 1e+20;
    dialog.InitDialog();
    EXPECT_EQ(dialog.GetDomainText(), QStringLiteral("Domain: (-INF, 1e+20]"));
    dialog.m_bHasHigh = FALSE;
    dialog.InitDialog();
    EXPECT_EQ(dialog.GetDomainText(), QStringLiteral("Domain (-INF, INF)"));
}

TEST_F(EditorDialogTest, SetBoundsGivesTheEditControlItsNewInterval) {
    auto* pEdit = Add<CEditParamChangerView>(RECT{300, 20, 380, 44});
    OnNextDialog([](QDialog& dialog) {
        EXPECT_EQ(Control<QLabel>(&dialog, CPChangerBoundsDlg::kDomainId)->text(),
                  QStringLiteral("Domain (-INF, INF)"));
        SetText(dialog, CPChangerBoundsDlg::kLowId, "-4");
        SetText(dialog, CPChangerBoundsDlg::kHighId, "12");
        SetText(dialog, CPChangerBoundsDlg::kStepId, "2");
        dialog.accept();
    });
    EXPECT_TRUE(RunCommand(*m_pDocument, pEdit, kCmdSetBounds));
    EXPECT_EQ(pEdit->GetLow(), -4.0);
    EXPECT_EQ(pEdit->GetHigh(), 12.0);
    EXPECT_EQ(pEdit->GetStep(), 2.0);
    EXPECT_TRUE(m_pDocument->IsModified());
}

TEST_F(EditorDialogTest, UndoingSetBoundsGivesTheSliderItsPositionsBack) {
    auto* pSlider = Add<CSliderParamChangerView>(RECT{300, 20, 420, 44});
    pSlider->CreateControl(m_pDocument->GetView());
    const auto setBounds = [&](const char* pszLow, const char* pszHigh, const char* pszStep) {
        OnNextDialog([=](QDialog& dialog) {
            SetText(dialog, CPChangerBoundsDlg::kLowId, pszLow);
            SetText(dialog, CPChangerBoundsDlg::kHighId, pszHigh);
            SetText(dialog, CPChangerBoundsDlg::kStepId, pszStep);
            dialog.accept();
        });
        EXPECT_TRUE(RunCommand(*m_pDocument, pSlider, kCmdSetBounds));
    };
    setBounds("0", "10", "1");
    ASSERT_EQ(pSlider->GetRangeMax(), 10);
    setBounds("0", "100", "5");
    ASSERT_EQ(pSlider->GetRangeMax(), 20);

    ASSERT_TRUE(m_pDocument->GetView()->OnCommand(kCmdEditUndo));
    EXPECT_EQ(pSlider->GetHigh(), 10.0);
    EXPECT_EQ(pSlider->GetStep(), 1.0);
    EXPECT_EQ(pSlider->GetRangeMax(), 10);
    ASSERT_TRUE(m_pDocument->GetView()->OnCommand(kCmdEditRedo));
    EXPECT_EQ(pSlider->GetRangeMax(), 20);
}

TEST_F(EditorDialogTest, TextsChangeOnThePatchAsTheyAreTypedAndCancelPutsThemBack) {
    auto* pLabel = Add<CLabelView>(RECT{300, 20, 400, 60});
    pLabel->SetText("line 1\r\nbefore");
    auto* pCommand = Add<CCommandParamChangerView>(RECT{300, 80, 380, 110});
    pCommand->SetLabel("Go");
    std::string strWhileTyping;
    OnNextDialog([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Text Label"));
        auto* pEdit = Control<QPlainTextEdit>(&dialog, CTextEditDlg::kEditId);
        ASSERT_NE(pEdit, nullptr);
        EXPECT_EQ(pEdit->toPlainText(), QStringLiteral("line 1\nbefore"));
        QTest::keyClick(pEdit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(pEdit, QStringLiteral("!"));
        strWhileTyping = pLabel->GetText();
        dialog.reject();
    });
    EXPECT_TRUE(RunCommand(*m_pDocument, pLabel, kCmdSetText));
    // The label keeps its lines with CR LF, as patch files have them.
    EXPECT_EQ(strWhileTyping, "line 1\r\nbefore!");
    EXPECT_EQ(pLabel->GetText(), "line 1\r\nbefore");

    OnNextDialog([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Command Label"));
        auto* pEdit = Control<QLineEdit>(&dialog, CTextEditDlg::kEditId);
        ASSERT_NE(pEdit, nullptr);
        pEdit->selectAll();
        QTest::keyClicks(pEdit, QStringLiteral("Stop"));
        dialog.accept();
    });
    EXPECT_TRUE(RunCommand(*m_pDocument, pCommand, kCmdSetText));
    EXPECT_EQ(pCommand->GetLabel(), "Stop");
    EXPECT_TRUE(m_pDocument->IsModified());
}

// Texts typed into the editor's dialogs are stored as bytes of the Windows ANSI code page: every
// character the code page holds comes back from the patch file as the byte it was stored as.
TEST_F(EditorDialogTest, LabelAndComboItemTextsKeepEveryCodePageCharacterThroughTheFile) {
    std::string all;
    for (int c = 0x20; c <= 0xFF; ++c)
        all += static_cast<char>(c);
    const QString typed = ztr::AnsiToQString(all);
    TakeMessages();
    auto* pLabel = Add<CLabelView>(RECT{300, 20, 400, 60});
    OnNextDialog([&](QDialog& dialog) {
        auto* pEdit = Control<QPlainTextEdit>(&dialog, CTextEditDlg::kEditId);
        ASSERT_NE(pEdit, nullptr);
        pEdit->setPlainText(typed);
        dialog.accept();
    });
    EXPECT_TRUE(RunCommand(*m_pDocument, pLabel, kCmdSetText));
    auto* pCombo = Add<CComboParamChangerView>(RECT{300, 80, 400, 180});
    OnNextDialog([&](QDialog& dialog) {
        auto* pItems = static_cast<CComboBoxItemsDlg*>(&dialog);
        pItems->GetLabelEdit()->setText(typed);
        pItems->GetValueEdit()->setText(QStringLiteral("1"));
        pItems->OnButton(CComboBoxItemsDlg::kAdd);
        dialog.accept();
    });
    EXPECT_TRUE(RunCommand(*m_pDocument, pCombo, kCmdSetItems));
    EXPECT_EQ(TakeMessages(), "");
    EXPECT_EQ(pLabel->GetText(), all);
    ASSERT_EQ(pCombo->GetItems().GetSize(), 1);
    EXPECT_EQ(pCombo->GetItems().GetAt(0)->GetLabel(), all);

    const std::string strPath = TempPath("typed.ztr");
    std::string strError;
    ASSERT_TRUE(ztr::SavePatchFile(strPath, *m_pPatch, &strError)) << strError;
    std::unique_ptr<CPatchView> pLoaded = ztr::LoadPatchFile(strPath, &strError);
    ASSERT_NE(pLoaded, nullptr) << strError;
    const CLabelView* pLoadedLabel = nullptr;
    const CComboParamChangerView* pLoadedCombo = nullptr;
    for (CObjectView* pObject : pLoaded->GetObjects()) {
        if (auto* p = dynamic_cast<CLabelView*>(pObject))
            pLoadedLabel = p;
        if (auto* p = dynamic_cast<CComboParamChangerView*>(pObject))
            pLoadedCombo = p;
    }
    ASSERT_TRUE(pLoadedLabel != nullptr && pLoadedCombo != nullptr);
    EXPECT_EQ(pLoadedLabel->GetText(), all);
    ASSERT_EQ(pLoadedCombo->GetItems().GetSize(), 1);
    EXPECT_EQ(pLoadedCombo->GetItems().GetAt(0)->GetLabel(), all);
    pLoaded.reset();
    Pump();
}

// A typed character the code page cannot hold is stored as '?', and the user hears of it once
// however many such keys the dialog saw.
TEST_F(EditorDialogTest, ACharacterOutsideTheCodePageIsStoredAsAQuestionMarkWithOneWarning) {
    auto count = [](const std::string& text) {
        constexpr const char* kWarning = "were stored as '?'";
        size_t n = 0;
        for (size_t at = text.find(kWarning); at != std::string::npos;
             at = text.find(kWarning, at + 1))
            ++n;
        return n;
    };
    auto* pLabel = Add<CLabelView>(RECT{300, 20, 400, 60});
    pLabel->SetText("");
    TakeMessages();
    OnNextDialog([](QDialog& dialog) {
        auto* pEdit = Control<QPlainTextEdit>(&dialog, CTextEditDlg::kEditId);
        ASSERT_NE(pEdit, nullptr);
        pEdit->clear();
        apptest::TypeCharacters(pEdit, QStringLiteral("\u03A9 = 5 k\u03A9 \u20AC"));
        dialog.accept();
    });
    EXPECT_TRUE(RunCommand(*m_pDocument, pLabel, kCmdSetText));
    EXPECT_EQ(pLabel->GetText(), "? = 5 k? \x80");
    EXPECT_EQ(count(TakeMessages()), 1u);

    CBlockView* pBlock = BlockOf(*m_pDocument, 0);
    WriteComment(pBlock, QStringLiteral("\u2248 3 dB"));
    EXPECT_EQ(pBlock->GetComment(), "? 3 dB");
    EXPECT_EQ(count(TakeMessages()), 1u);
}

TEST_F(EditorDialogTest, TheEventDialogEnablesWhatTheEventUsesAndTakesOnlyAFreeKey) {
    auto* pCommand = Add<CCommandParamChangerView>(RECT{300, 20, 380, 50});
    auto* pOther = Add<CCommandParamChangerView>(RECT{300, 60, 380, 90});
    pCommand->SetEventMode(6, 40, 'Q');
    pOther->SetEventMode(1, 0, 'K');
    CCommandModeDlg dialog(pCommand, m_pPatch);
    dialog.m_nEvent = pCommand->GetEventMode();
    dialog.m_nPeriod = pCommand->GetPeriod();
    dialog.m_strKeyName = "Q";
    dialog.m_nKey = 'Q';
    dialog.m_nMouse = 0;
    dialog.InitDialog();
    EXPECT_EQ(dialog.GetEventList()->currentText(), QStringLiteral("Timer"));
    EXPECT_FALSE(dialog.GetMouseButton(0)->isEnabled());
    EXPECT_FALSE(dialog.GetSetKey()->isEnabled());
    EXPECT_TRUE(dialog.GetPeriod()->isEnabled());
    EXPECT_TRUE(dialog.GetSpin()->isEnabled());
    EXPECT_EQ(dialog.GetPeriod()->text(), QStringLiteral("40"));
    dialog.GetEventList()->setCurrentIndex(1);
    EXPECT_TRUE(dialog.GetSetKey()->isEnabled());
    EXPECT_TRUE(dialog.GetKeyName()->isEnabled());
    EXPECT_FALSE(dialog.GetPeriod()->isEnabled());
    EXPECT_TRUE(dialog.GetSpin()->isEnabled());

    struct Case {
        UINT key;
        const char* name;
    };
    // F5 by its number, a letter as itself; a key another control has is refused.
    const Case cases[] = {{116, "F5"}, {'7', "7"}, {'K', "7"}, {0, "7"}};
    for (const Case& c : cases) {
        dialog.SetKeyRunner([&] { return c.key; });
        TakeMessages();
        dialog.OnSetKey();
        EXPECT_EQ(dialog.GetKeyName()->text(), QString::fromLatin1(c.name)) << c.key;
        EXPECT_EQ(TakeMessages().find("already assigned") != std::string::npos, c.key == 'K');
    }

    OnNextDialog([](QDialog& mode) {
        auto* pDialog = static_cast<CCommandModeDlg*>(&mode);
        pDialog->GetEventList()->setCurrentIndex(0);
        static_cast<QAbstractButton*>(pDialog->GetMouseButton(2))->setChecked(true);
        mode.accept();
    });
    EXPECT_TRUE(RunCommand(*m_pDocument, pCommand, kCmdSetEvent));
    EXPECT_EQ(pCommand->GetEventMode(), 0);
    EXPECT_TRUE(pCommand->GetFireOnPress());
    EXPECT_TRUE(pCommand->GetFireOnRelease());
}

TEST_F(EditorDialogTest, TheKeyDialogTakesLettersDigitsAndFunctionKeysOnly) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        UINT taken;
    };
    const Case cases[] = {{Qt::Key_F5, Qt::NoModifier, 116},    {Qt::Key_Q, Qt::NoModifier, 'Q'},
                          {Qt::Key_3, Qt::NoModifier, '3'},     {Qt::Key_Q, Qt::ShiftModifier, 'Q'},
                          {Qt::Key_Space, Qt::NoModifier, 0},   {Qt::Key_Left, Qt::NoModifier, 0},
                          {Qt::Key_Shift, Qt::ShiftModifier, 0}};
    for (const Case& c : cases) {
        CKeyInsertDlg dialog;
        dialog.show();
        QWidget* pCancel = Control<QPushButton>(&dialog, 2);
        QTest::keyClick(pCancel, c.key, c.modifiers);
        EXPECT_EQ(dialog.GetKey(), c.taken) << c.key;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.taken != 0) << c.key;
        EXPECT_EQ(dialog.isVisible(), c.taken == 0) << c.key;
    }
}

TEST_F(EditorDialogTest, ComboItemsAreEditedOnACopy) {
    CComboBoxItemsDlg dialog;
    CComboItemArray items;
    items.Add("Off", 0);
    items.Add("On", 1);
    dialog.SetItems(items);
    auto labels = [&] {
        std::string text;
        for (int i = 0; i < dialog.GetItems().GetSize(); ++i)
            text += dialog.GetItems().GetAt(i)->Format() + "|";
        return text;
    };
    dialog.GetList()->setCurrentRow(1);
    EXPECT_EQ(dialog.GetLabelEdit()->text(), QStringLiteral("On"));
    dialog.GetLabelEdit()->setText(QStringLiteral("Auto"));
    dialog.GetValueEdit()->setText(QStringLiteral("2"));
    dialog.OnButton(CComboBoxItemsDlg::kInsert);
    EXPECT_EQ(labels(), "Off\t=          0|Auto\t=          2|On\t=          1|");
    dialog.OnButton(CComboBoxItemsDlg::kReIndex);
    EXPECT_EQ(labels(), "Off\t=          0|Auto\t=          1|On\t=          2|");
    EXPECT_EQ(dialog.GetList()->item(1)->text(), QStringLiteral("Auto\t=          1"));

    dialog.GetLabelEdit()->setText(QStringLiteral("Half"));
    dialog.GetValueEdit()->setText(QStringLiteral("1.5x"));
    dialog.OnButton(CComboBoxItemsDlg::kAdd);
    EXPECT_EQ(dialog.GetBeepCount(), 1);
    dialog.GetValueEdit()->setText(QStringLiteral("1.5"));
    dialog.OnButton(CComboBoxItemsDlg::kAdd);
    EXPECT_EQ(dialog.GetItems().GetSize(), 4);
    EXPECT_EQ(dialog.GetList()->item(3)->text(), QStringLiteral("Half\t=        1.5"));

    // Removing the last item selects the new last one.
    dialog.GetList()->setCurrentRow(3);
    dialog.OnButton(CComboBoxItemsDlg::kRemove);
    EXPECT_EQ(dialog.GetList()->currentRow(), 2);
    dialog.OnButton(CComboBoxItemsDlg::kUp);
    EXPECT_EQ(labels(), "Off\t=          0|On\t=          2|Auto\t=          1|");
    EXPECT_EQ(dialog.GetList()->currentRow(), 1);
    dialog.GetList()->setCurrentRow(2);
    dialog.OnButton(CComboBoxItemsDlg::kDown);
    EXPECT_EQ(dialog.GetBeepCount(), 2);
    dialog.OnButton(CComboBoxItemsDlg::kClear);
    EXPECT_EQ(dialog.GetItems().GetSize(), 0);
    dialog.OnButton(CComboBoxItemsDlg::kUp);
    dialog.OnButton(CComboBoxItemsDlg::kRemove);
    EXPECT_EQ(dialog.GetBeepCount(), 4);
    EXPECT_EQ(items.GetSize(), 2);
}

TEST_F(EditorDialogTest, SetItemsChangesTheComboOnlyOnOk) {
    auto* pCombo = Add<CComboParamChangerView>(RECT{300, 20, 400, 120});
    pCombo->GetItems().Add("Off", 0);
    pCombo->GetItems().Add("On", 1);
    for (bool bAccept : {false, true}) {
        OnNextDialog([bAccept](QDialog& dialog) {
            auto* pItems = static_cast<CComboBoxItemsDlg*>(&dialog);
            pItems->GetList()->setCurrentRow(0);
            pItems->OnButton(CComboBoxItemsDlg::kRemove);
            bAccept ? dialog.accept() : dialog.reject();
        });
        EXPECT_TRUE(RunCommand(*m_pDocument, pCombo, kCmdSetItems));
        EXPECT_EQ(pCombo->GetItems().GetSize(), bAccept ? 1 : 2);
    }
    EXPECT_EQ(pCombo->GetItems().GetAt(0)->GetLabel(), "On");
}

// Each dialog that changes an object is one step of the patch's history, named by the object's
// kind: undo gives the object back as it was, redo as the dialog left it.
TEST_F(EditorDialogTest, EachObjectDialogIsOneUndoableEdit) {
    auto typeText = [](QDialog& dialog) {
        QWidget* pEdit = Control<QWidget>(&dialog, CTextEditDlg::kEditId);
        ASSERT_NE(pEdit, nullptr);
        if (auto* pLine = qobject_cast<QLineEdit*>(pEdit))
            pLine->setText(QStringLiteral("Stop"));
        else
            qobject_cast<QPlainTextEdit*>(pEdit)->setPlainText(QStringLiteral("Stop"));
        dialog.accept();
    };
    struct Case {
        const char* name;
        std::function<CObjectView*()> make;
        UINT nCommand;
        std::function<void(QDialog&)> act;
    };
    const Case cases[] = {
        {"Edit Label",
         [&] {
             return Add<CLabelView>(RECT{300, 20, 400, 60});
         },
         kCmdSetText, typeText},
        {"Edit CheckBoxCtrl",
         [&] {
             return Add<CCheckBoxParamChangerView>(RECT{300, 20, 400, 44});
         },
         kCmdSetText, typeText},
        {"Edit Command",
         [&] {
             return Add<CCommandParamChangerView>(RECT{300, 20, 380, 50});
         },
         kCmdSetText, typeText},
        {"Edit Command",
         [&] {
             return Add<CCommandParamChangerView>(RECT{300, 20, 380, 50});
         },
         kCmdSetEvent,
         [](QDialog& dialog) {
             auto* pMode = static_cast<CCommandModeDlg*>(&dialog);
             pMode->GetEventList()->setCurrentIndex(0);
             static_cast<QAbstractButton*>(pMode->GetMouseButton(2))->setChecked(true);
             dialog.accept();
         }},
        {"Set Bounds",
         [&] {
             // As placed by its tool: the interval of a changer that drives no parameter yet.
             auto* pEdit = Add<CEditParamChangerView>(RECT{300, 20, 380, 44});
             pEdit->UpdateFromParam();
             return pEdit;
         },
         kCmdSetBounds,
         [](QDialog& dialog) {
             SetText(dialog, CPChangerBoundsDlg::kLowId, "-4");
             SetText(dialog, CPChangerBoundsDlg::kHighId, "12");
             SetText(dialog, CPChangerBoundsDlg::kStepId, "2");
             dialog.accept();
         }},
        {"Edit ComboCtrl",
         [&] {
             auto* pCombo = Add<CComboParamChangerView>(RECT{300, 20, 400, 120});
             pCombo->GetItems().Add("Off", 0);
             pCombo->GetItems().Add("On", 1);
             return pCombo;
         },
         kCmdSetItems,
         [](QDialog& dialog) {
             auto* pItems = static_cast<CComboBoxItemsDlg*>(&dialog);
             pItems->GetList()->setCurrentRow(0);
             pItems->OnButton(CComboBoxItemsDlg::kRemove);
             dialog.accept();
         }},
    };
    CZontaraView* pWindow = m_pDocument->GetView();
    auto menuText = [&](UINT nCommand) {
        CZontaraDoc::CCommandState state;
        pWindow->GetCommandState(nCommand, state);
        return state.bEnabled ? state.strText : std::string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CObjectView* pObject = c.make();
        const std::vector<BYTE> before = Store(*m_pPatch);
        OnNextDialog(c.act);
        EXPECT_TRUE(RunCommand(*m_pDocument, pObject, c.nCommand));
        const std::vector<BYTE> after = Store(*m_pPatch);
        ASSERT_NE(after, before);
        EXPECT_EQ(menuText(kCmdEditUndo), std::string("&Undo ") + c.name + "\tCtrl+Z");
        EXPECT_TRUE(pWindow->OnCommand(kCmdEditUndo));
        EXPECT_EQ(Store(*m_pPatch), before);
        EXPECT_EQ(menuText(kCmdEditRedo), std::string("&Redo ") + c.name + "\tCtrl+Y");
        EXPECT_TRUE(pWindow->OnCommand(kCmdEditRedo));
        EXPECT_EQ(Store(*m_pPatch), after);
    }
}

TEST_F(EditorDialogTest, CommentPasswordAndTaskListDialogs) {
    CBlockView* pBlock = BlockOf(*m_pDocument, 0);
    WriteComment(pBlock, QStringLiteral("tuned by ear"));
    EXPECT_EQ(pBlock->GetComment(), "tuned by ear");

    // Two different passwords keep the dialog open behind the error box; two empty ones close it.
    CProtectionPasswordDlg password;
    password.show();
    Control<QLineEdit>(&password, CProtectionPasswordDlg::kPasswordId)->setText("abc");
    Control<QLineEdit>(&password, CProtectionPasswordDlg::kConfirmId)->setText("abd");
    password.accept();
    EXPECT_TRUE(password.isVisible());
    auto* pBox = password.findChild<QMessageBox*>();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->text(), QStringLiteral("Password confirmation failed"));
    pBox->close();
    Control<QLineEdit>(&password, CProtectionPasswordDlg::kPasswordId)->clear();
    Control<QLineEdit>(&password, CProtectionPasswordDlg::kConfirmId)->clear();
    password.accept();
    EXPECT_EQ(password.result(), QDialog::Accepted);
    EXPECT_EQ(password.GetPassword(), "");

    CCommonTaskListDlg tasks({"Show", "Save"});
    EXPECT_EQ(tasks.GetList()->count(), 2);
    tasks.accept();
    EXPECT_EQ(tasks.GetChosenIndex(), -1);
    CCommonTaskListDlg chosen({"Show", "Save"});
    chosen.GetList()->setCurrentRow(1);
    chosen.accept();
    EXPECT_EQ(chosen.GetChosenIndex(), 1);
}

TEST_F(EditorDialogTest, TheSplashShowsOnceAndTheFirstKeyOnlyClosesIt) {
    QWidget main;
    CStartupSplash::EnableSplash(FALSE);
    CStartupSplash::ShowSplash(&main);
    EXPECT_EQ(CStartupSplash::GetSplash(), nullptr);

    CStartupSplash::EnableSplash(TRUE);
    CStartupSplash::ShowSplash(&main);
    CStartupSplash* pSplash = CStartupSplash::GetSplash();
    ASSERT_NE(pSplash, nullptr);
    EXPECT_EQ(pSplash->size(), QSize(CStartupSplash::kWidth, CStartupSplash::kHeight));
    CStartupSplash::ShowSplash(&main);
    EXPECT_EQ(CStartupSplash::GetSplash(), pSplash);

    QLineEdit target;
    QTest::keyClick(&target, Qt::Key_A);
    EXPECT_EQ(target.text(), QString());
    EXPECT_EQ(CStartupSplash::GetSplash(), nullptr);
    QTest::keyClick(&target, Qt::Key_A);
    EXPECT_EQ(target.text(), QStringLiteral("a"));

    // Untouched, it goes by itself.
    CStartupSplash::ShowSplash(&main);
    ASSERT_NE(CStartupSplash::GetSplash(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] { return CStartupSplash::GetSplash() == nullptr; }, 3000));
    CStartupSplash::EnableSplash(FALSE);
    Pump();
}

}  // namespace
}  // namespace dlgtest
