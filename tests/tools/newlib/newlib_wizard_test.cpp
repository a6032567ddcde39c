// The block-library wizard as a user reaches it: the main frame's Tools command opens it, each
// page holds Next back until its rule is met, the entry dialogs add parameters, an input and an
// output (and refuse bad indices), and Finish writes the block into a new library folder.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "block_wizard_pages.h"
#include "datatype_test_support.h"
#include "frame_test_support.h"
#include "message_box_answer.h"
#include "newlib/project_datatypes.h"
#include "tool_files.h"
#include "zontara/app/dialogs/block_library_wizard.h"

namespace {

namespace fs = std::filesystem;
using tooltest::ReadText;
using ztr::dialogs::CBlockLibraryWizard;

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries({ZTR_DATATYPE_PLUGIN}));

// Runs `fill` on the next modal dialog once it shows (the Add buttons open theirs with exec()).
void WithNextDialog(std::function<void(QWidget*)> fill) {
    QTimer::singleShot(0, [fill] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr) {
            fill(modal);
        }
    });
}

using apptest::AnswerMessageBox;

void Shot(QWidget* widget, const char* name) {
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    EXPECT_TRUE(widget->grab().save(QString(ZTR_SCREENSHOT_DIR "/") + name, "PNG"));
}

class NewLibWizardTest : public frame_test::FrameTest {
protected:
    bool NextEnabled() const { return wizard->button(QWizard::NextButton)->isEnabled(); }
    void Next() {
        ASSERT_TRUE(NextEnabled()) << wizard->currentId();
        wizard->next();
    }
    template <class Widget>
    Widget* On(const char* name) const {
        return wizard->currentPage()->findChild<Widget*>(QString::fromUtf8(name));
    }
    void Click(const char* name) { QTest::mouseClick(On<QPushButton>(name), Qt::LeftButton); }
    int ListCount() const { return On<QTreeWidget>("list")->topLevelItemCount(); }

    tooltest::CTempFolder temporary{"newlib-wizard"};
    const fs::path& root = temporary.path;
    CBlockLibraryWizard* wizard = nullptr;
};

TEST_F(NewLibWizardTest, ToolsCommandOpensTheWizardAndItsPagesGuardNext) {
    auto frame = MakeFrame();
    frame->show();
    auto* command =
        frame->findChild<QAction*>(QString::fromUtf8(ztr::dialogs::kNewBlockLibraryCommand));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    command->trigger();
    wizard = frame->findChild<CBlockLibraryWizard*>();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard));

    // Start: a name that still names a class, and a new folder or a library made here.
    EXPECT_EQ(On<QLineEdit>("name")->text(), "My Block");
    EXPECT_FALSE(NextEnabled());                                              // no folder yet
    On<QLineEdit>("folder")->setText(QString::fromStdString(root.string()));  // exists, no library
    EXPECT_FALSE(NextEnabled());
    On<QLineEdit>("folder")->setText(QString::fromStdString((root / "MyLib").string()));
    EXPECT_TRUE(NextEnabled());
    On<QLineEdit>("name")->setText(QStringLiteral("()!?"));  // emptied by the sanitiser
    EXPECT_FALSE(NextEnabled());
    On<QLineEdit>("name")->setText(QStringLiteral("My Block"));
    Shot(wizard, "newlib_wizard_start.png");
    Next();
    EXPECT_EQ(wizard->Data().name, "My_Block");
    EXPECT_EQ(wizard->Data().nameU, "MY_BLOCK");

    // Vendor: both texts.
    On<QLineEdit>("company")->clear();
    EXPECT_FALSE(NextEnabled());
    On<QLineEdit>("company")->setText(QStringLiteral("Test Lab"));
    On<QLineEdit>("version")->clear();
    EXPECT_FALSE(NextEnabled());
    On<QLineEdit>("version")->setText(QStringLiteral("2.0"));
    Next();
    EXPECT_EQ(wizard->Data().company, "Test_Lab");

    // Library: the project's name at first; an empty list holds Next back.
    auto* libraries = On<QListWidget>("");
    ASSERT_NE(libraries, nullptr);
    ASSERT_EQ(libraries->count(), 1);
    EXPECT_EQ(libraries->item(0)->text(), "MyLib");
    libraries->setCurrentRow(0);
    Click("delete");
    EXPECT_FALSE(NextEnabled());
    Click("add");  // an empty path
    EXPECT_TRUE(NextEnabled());
    On<QLineEdit>("library")->setText(QStringLiteral("Tests.Mine"));
    Click("add");
    On<QLineEdit>("library")->setText(QStringLiteral("Sound"));
    Click("add");
    Next();
    EXPECT_EQ(wizard->Data().libraries, ";Sound;Tests.Mine");

    // Description: the instance count is a number.
    On<QLineEdit>("instances")->setText(QStringLiteral("x"));
    EXPECT_FALSE(NextEnabled());
    On<QLineEdit>("instances")->setText(QStringLiteral("2"));
    Next();
    EXPECT_EQ(wizard->Data().maxInstances, "2");
    EXPECT_EQ(wizard->Data().blockType, -1);

    // Parameters: a bounded integer, and a combo whose labels come from the combo dialog.
    EXPECT_FALSE(On<QPushButton>("delete")->isEnabled());
    WithNextDialog([](QWidget* dialog) {
        auto* param = dynamic_cast<ztr::dialogs::CNewParamDlg*>(dialog);
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->name->text(), "parameter1");
        EXPECT_FALSE(param->minimum->isEnabled());
        param->hasMin->setChecked(true);
        EXPECT_TRUE(param->minimum->isEnabled());
        param->minimum->setText("1");
        param->defaultValue->setText("4");
        // Both times unticked is refused: the clicked box comes back.
        AnswerMessageBox(QStringLiteral("Invalid Selection"));
        param->designTime->click();
        EXPECT_FALSE(param->designTime->isChecked());
        param->runTime->click();
        EXPECT_TRUE(param->runTime->isChecked());
        param->accept();
    });
    Click("add");
    EXPECT_EQ(ListCount(), 1);
    EXPECT_TRUE(On<QPushButton>("delete")->isEnabled());
    WithNextDialog([](QWidget* dialog) {
        auto* param = dynamic_cast<ztr::dialogs::CNewParamDlg*>(dialog);
        ASSERT_NE(param, nullptr);
        param->name->setText("my mode");
        param->labels = {"Slow", "Fast"};  // what the combo-items dialog hands back
        param->type->setCurrentText("Combo");
        param->accept();
    });
    Click("add");
    Shot(wizard, "newlib_wizard_params.png");
    Next();
    ASSERT_EQ(wizard->Data().params.size(), 2u);
    EXPECT_EQ(wizard->Data().params[0].flags, " ZTRP_RUNTIME_FLAG | ZTRP_HASMIN_FLAG");
    EXPECT_EQ(wizard->Data().params[1].name, "my_mode");
    EXPECT_EQ(wizard->Data().params[1].labelCount, "2");
    EXPECT_EQ(wizard->Data().paramCount, "2");

    // Inputs: the registered scalar, offered by the name in its ProgID.
    WithNextDialog([](QWidget* dialog) {
        auto* pin = dynamic_cast<ztr::dialogs::CNewPinDlg*>(dialog);
        ASSERT_NE(pin, nullptr);
        pin->name->setText("left in");
        pin->type->setCurrentText("Scalar");
        EXPECT_TRUE(pin->requiredForInit->isChecked());
        pin->accept();
    });
    Click("add");
    EXPECT_EQ(ListCount(), 1);
    Next();
    ASSERT_EQ(wizard->Data().inputs.size(), 1u);
    EXPECT_EQ(wizard->Data().inputs[0].name, "left_in");
    EXPECT_EQ(wizard->Data().inputs[0].iid, "{DEE0EC69-7DE1-4CC6-B189-312119C56414}");

    // Outputs: an in-place index beyond the inputs is refused after the dialog; index 0 is not.
    WithNextDialog([](QWidget* dialog) {
        auto* pin = dynamic_cast<ztr::dialogs::CNewPinDlg*>(dialog);
        ASSERT_NE(pin, nullptr);
        pin->name->setText("out");
        pin->inPlaceIndex->setText("1");
        AnswerMessageBox(QStringLiteral("Invalid  Inplace Index"));
        pin->accept();
    });
    Click("add");
    EXPECT_EQ(ListCount(), 0);
    WithNextDialog([](QWidget* dialog) {
        auto* pin = dynamic_cast<ztr::dialogs::CNewPinDlg*>(dialog);
        ASSERT_NE(pin, nullptr);
        pin->name->setText("out");
        pin->type->setCurrentText("Scalar");
        pin->inPlaceIndex->setText("0");
        pin->accept();
    });
    Click("add");
    EXPECT_EQ(ListCount(), 1);
    Next();
    ASSERT_EQ(wizard->Data().outputs.size(), 1u);
    EXPECT_EQ(wizard->Data().outputs[0].clsid, "{00000000-0000-0000-0000-000000000000}");

    // Visual information, then Finish writes the block.
    On<QLineEdit>("icons")->setText(QStringLiteral("many"));
    EXPECT_FALSE(NextEnabled());
    On<QLineEdit>("icons")->setText(QStringLiteral("1"));
    Next();
    EXPECT_EQ(wizard->currentId(), CBlockLibraryWizard::kFinish);
    Shot(wizard, "newlib_wizard_finish.png");
    wizard->button(QWizard::FinishButton)->click();
    EXPECT_EQ(wizard->Data().finished, 1);
    const std::string header = ReadText(root / "MyLib" / "My_Block.h");
    EXPECT_NE(header.find(".libraries = \";Sound;Tests.Mine\""), std::string::npos) << header;
    EXPECT_NE(header.find("ZtrInputs<1>"), std::string::npos);
    EXPECT_NE(header.find(".Options(ZtrLabels<\"Slow\", \"Fast\">)"), std::string::npos);
    EXPECT_NE(ReadText(root / "MyLib" / "library.cpp").find("X(My_Block)"), std::string::npos);
}

// "Datatype" takes the wizard from the library page straight to Finish (and Back returns there),
// its name is sanitised and refused as a block's is, and Finish writes the datatype into the
// library; the same datatype a second time is refused and keeps the wizard open.
TEST_F(NewLibWizardTest, DatatypeGoesFromTheLibraryPageToFinishAndIsWritten) {
    auto frame = MakeFrame();
    frame->show();
    const fs::path library = root / "DtLib";
    for (int run = 0; run < 2; ++run) {
        frame->findChild<QAction*>(QString::fromUtf8(ztr::dialogs::kNewBlockLibraryCommand))
            ->trigger();
        wizard = nullptr;
        for (CBlockLibraryWizard* open : frame->findChildren<CBlockLibraryWizard*>()) {
            if (open->isVisible()) {
                wizard = open;
            }
        }
        ASSERT_NE(wizard, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard));

        auto* datatype = On<QRadioButton>("datatype");
        ASSERT_NE(datatype, nullptr);
        EXPECT_TRUE(datatype->isEnabled());
        datatype->click();
        On<QLineEdit>("folder")->setText(QString::fromStdString(library.string()));
        On<QLineEdit>("name")->setText(QStringLiteral("()!?"));  // emptied by the sanitiser
        EXPECT_FALSE(NextEnabled());
        On<QLineEdit>("name")->setText(QStringLiteral("2 tally"));  // no class name
        EXPECT_FALSE(NextEnabled());
        On<QLineEdit>("name")->setText(QStringLiteral("My Tally"));
        if (run == 0) {
            Shot(wizard, "newlib_wizard_datatype_start.png");
        }
        Next();
        EXPECT_EQ(wizard->Data().isDatatype, 1);
        EXPECT_EQ(wizard->Data().name, "My_Tally");
        EXPECT_EQ(wizard->Data().nameU, "MY_TALLY");
        On<QLineEdit>("company")->clear();
        EXPECT_FALSE(NextEnabled());
        On<QLineEdit>("company")->setText(QStringLiteral("Test Lab"));
        Next();
        EXPECT_EQ(wizard->currentId(), CBlockLibraryWizard::kLibrary);
        On<QListWidget>("")->setCurrentRow(0);
        Click("delete");
        EXPECT_FALSE(NextEnabled());
        On<QLineEdit>("library")->setText(QStringLiteral("Tests.Types"));
        Click("add");
        Next();
        EXPECT_EQ(wizard->currentId(), CBlockLibraryWizard::kFinish);
        wizard->back();
        EXPECT_EQ(wizard->currentId(), CBlockLibraryWizard::kLibrary);
        Next();
        ASSERT_EQ(wizard->currentId(), CBlockLibraryWizard::kFinish);
        if (run == 0) {
            Shot(wizard, "newlib_wizard_datatype_finish.png");
            wizard->button(QWizard::FinishButton)->click();
            EXPECT_EQ(wizard->Data().finished, 1);
            EXPECT_FALSE(wizard->isVisible());
        } else {
            AnswerMessageBox(QString::fromStdString("The files of My_Tally exist already in " +
                                                    library.string() + "."));
            wizard->button(QWizard::FinishButton)->click();
            EXPECT_EQ(wizard->Data().finished, 0);
            EXPECT_TRUE(wizard->isVisible());
            EXPECT_EQ(wizard->currentId(), CBlockLibraryWizard::kFinish);
            wizard->reject();
        }
    }
    const std::string header = ReadText(library / "DtLib.h");
    EXPECT_NE(header.find("struct IDTMy_Tally : IZontaraDatatype {"), std::string::npos) << header;
    EXPECT_NE(header.find("struct ZTR_MY_TALLY_INIT_DATA {"), std::string::npos);
    EXPECT_NE(ReadText(library / "My_Tally.h").find("class CDTMy_Tally"), std::string::npos);
    const std::string startUp = ReadText(library / "library.cpp");
    EXPECT_NE(startUp.find("\"Test_Lab\",\n    \"1.0\",\n    \"Tests.Types\","), std::string::npos)
        << startUp;

    // A block of the same library is offered the new datatype by its name before any build.
    ztr::dialogs::CNewPinDlg pin(false, nullptr, library.string());
    pin.type->setCurrentText(QStringLiteral("My_Tally"));
    EXPECT_EQ(pin.type->currentText(), "My_Tally");
    EXPECT_EQ(pin.interfaces->currentText(), "IDTMy_Tally");
    EXPECT_EQ(pin.clsid, ztr::newlib::ProjectDatatypes(library.string()).at(0).clsid);
}

// The entry dialogs' own refusals keep them open.
TEST_F(NewLibWizardTest, EntryDialogsRefuseWhatCannotBeGenerated) {
    ztr::dialogs::CComboItemsDlg items(nullptr);
    auto* edit = items.findChild<QLineEdit*>();
    QPushButton* add = nullptr;
    QPushButton* remove = nullptr;
    for (QPushButton* button : items.findChildren<QPushButton*>()) {
        if (button->text() == "Add") {
            add = button;
        } else if (button->text() == "Delete") {
            remove = button;
        }
    }
    ASSERT_TRUE(edit != nullptr && add != nullptr && remove != nullptr);
    AnswerMessageBox(QStringLiteral("No String to Add"));
    add->click();
    EXPECT_TRUE(items.labels.empty());
    for (const char* label : {"one", "two", "three"}) {
        edit->setText(QString::fromUtf8(label));
        add->click();
    }
    items.findChild<QListWidget*>()->setCurrentRow(1);
    remove->click();
    EXPECT_EQ(items.labels, (std::vector<std::string>{"one", "three"}));  // insertion order

    struct Case {
        bool output;
        const char* name;
        const char* any;
        const char* inPlace;
        const char* message;  // nullptr: accepted
    };
    const Case cases[] = {
        {false, "", "", "", "Invalid Value!"},
        {true, "out", "", "-1", "Invalid Value!"},
        {true, "out", "0", "1", "Any index and Inplace index are different!"},
        {true, "out", "0", "0", nullptr},
        {false, "in put", "", "", nullptr},
    };
    for (const Case& c : cases) {
        ztr::dialogs::CNewPinDlg pin(c.output, nullptr);
        pin.show();
        pin.name->setText(QString::fromUtf8(c.name));
        if (c.output) {
            pin.anyIndex->setText(QString::fromUtf8(c.any));
            pin.inPlaceIndex->setText(QString::fromUtf8(c.inPlace));
        }
        if (c.message != nullptr) {
            AnswerMessageBox(QString::fromUtf8(c.message));
        }
        pin.accept();
        EXPECT_EQ(pin.isVisible(), c.message != nullptr) << c.name << " " << c.any << c.inPlace;
    }
}

}  // namespace
