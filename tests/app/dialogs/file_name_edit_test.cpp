// The file-name edit control on a temporary folder tree: its modes, the names its text holds, the
// chooser it opens (started at the nearest existing folder), the owner's veto, shortcuts, wildcards
// and names longer than 260 characters.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <memory>

#include <string>
#include <vector>

#include "zontara/app/dialogs/file_name_edit.h"

namespace {

class WidgetApplication : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[8] = "test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] auto* const g_application =
    ::testing::AddGlobalTestEnvironment(new WidgetApplication);

class FileNameEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_root = QDir(m_dir.path()).canonicalPath().toStdString() + "/";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_root + "sub")));
        for (const char* pszName : {"a.txt", "b.txt", "c.dat"}) {
            QFile file(QString::fromStdString(m_root + pszName));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        m_edit.SetChooserRunner(
            [this](QWidget*, const FileChooserRequest& request, std::vector<std::string>& chosen) {
                m_requests.push_back(request);
                chosen = m_answer;
                return !m_answer.empty();
            });
    }

    QTemporaryDir m_dir;
    std::string m_root;
    CZtrFileEdit m_edit;
    std::vector<FileChooserRequest> m_requests;
    std::vector<std::string> m_answer;
};

TEST_F(FileNameEditTest, ExactlyOneModeIsAccepted) {
    struct Case {
        DWORD flags;
        BOOL accepted;
    };
    const Case cases[] = {{FILEEDIT_OPEN, TRUE},
                          {FILEEDIT_SAVE | FILEEDIT_MULTIPLE, TRUE},
                          {FILEEDIT_FOLDER | FILEEDIT_TRAILINGSLASH, TRUE},
                          {FILEEDIT_OPEN | FILEEDIT_SAVE, FALSE},
                          {FILEEDIT_FOLDER | FILEEDIT_OPEN, FALSE},
                          {FILEEDIT_MULTIPLE, FALSE}};
    for (const Case& c : cases) {
        ASSERT_TRUE(m_edit.SetFlags(FILEEDIT_OPEN));
        EXPECT_EQ(m_edit.SetFlags(c.flags), c.accepted) << c.flags;
        EXPECT_EQ(m_edit.GetFlags(), c.accepted ? c.flags : FILEEDIT_OPEN) << c.flags;
    }
}

TEST_F(FileNameEditTest, SeveralNamesRoundTripThroughTheChooser) {
    ASSERT_TRUE(m_edit.SetFlags(FILEEDIT_OPEN | FILEEDIT_MULTIPLE));
    const std::string text = m_root + "a.txt; b.txt";
    m_edit.setText(QString::fromStdString(text));
    EXPECT_EQ(m_edit.GetFolder(), m_root);
    EXPECT_EQ(m_edit.GetNames(), (std::vector<std::string>{m_root + "a.txt", m_root + "b.txt"}));
    // Separators and blanks around the names do not count.
    m_edit.setText(QString::fromStdString(" ;" + m_root + "a.txt ;;  b.txt  ;"));
    EXPECT_EQ(m_edit.GetNames(), (std::vector<std::string>{m_root + "a.txt", m_root + "b.txt"}));

    m_answer = {m_root + "a.txt", m_root + "b.txt"};
    int nEdited = 0;
    QObject::connect(&m_edit, &QLineEdit::textEdited, [&] { ++nEdited; });
    QTest::keyClick(&m_edit, Qt::Key_Period, Qt::ControlModifier);
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_TRUE(m_requests[0].bMultiple);
    EXPECT_EQ(m_requests[0].strTitle, "Browse for File");
    EXPECT_EQ(m_edit.text().toStdString(), text);
    EXPECT_EQ(nEdited, 1);
    // CTRL with the keypad's decimal key browses too.
    QTest::keyClick(&m_edit, Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(m_requests.size(), 2u);
}

TEST_F(FileNameEditTest, TheChooserStartsAtTheNearestExistingFolder) {
    struct Case {
        DWORD flags;
        std::string text;
        std::string folder;
        std::string name;
    };
    const Case cases[] = {
        {FILEEDIT_OPEN, m_root + "sub", m_root + "sub/", ""},
        {FILEEDIT_OPEN, m_root + "a.txt", m_root, "a.txt"},
        {FILEEDIT_OPEN, m_root + "missing/deeper/x.txt", m_root, ""},
        {FILEEDIT_SAVE, m_root + "missing/deeper/x.txt", m_root, "x.txt"},
        {FILEEDIT_OPEN, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(m_edit.SetFlags(c.flags));
        m_edit.setText(QString::fromStdString(c.text));
        const FileChooserRequest request = m_edit.PrepareChooser();
        EXPECT_EQ(request.strInitialFolder, c.folder);
        EXPECT_EQ(request.strFileName, c.name);
    }
}

TEST_F(FileNameEditTest, TheOwnerMayVetoTheBrowseOrTakeTheText) {
    ASSERT_TRUE(m_edit.SetFlags(FILEEDIT_OPEN));
    m_edit.setText(QStringLiteral("old"));
    m_answer = {m_root + "c.dat"};
    std::vector<UINT> codes;
    LRESULT answerBegin = 1;
    LRESULT answerEnd = 0;
    std::string chosen;
    m_edit.SetNotifyHandler([&](const FILEEDIT_NOTIFY& notify) -> LRESULT {
        codes.push_back(notify.code);
        EXPECT_EQ(notify.pFileEdit, &m_edit);
        if (notify.code == FEN_BROWSE_BEGIN)
            return answerBegin;
        chosen = notify.pPath != nullptr ? *notify.pPath : "(none)";
        return answerEnd;
    });
    m_edit.Browse();
    EXPECT_TRUE(m_requests.empty());
    EXPECT_EQ(codes, (std::vector<UINT>{FEN_BROWSE_BEGIN}));

    answerBegin = 0;
    answerEnd = 1;
    m_edit.Browse();
    EXPECT_EQ(chosen, m_root + "c.dat");
    EXPECT_EQ(m_edit.text(), QStringLiteral("old"));

    answerEnd = 0;
    m_answer.clear();
    m_edit.Browse();
    EXPECT_EQ(chosen, "(none)");
    EXPECT_EQ(m_edit.text(), QStringLiteral("old"));
}

TEST_F(FileNameEditTest, ShortcutsWildcardsFoldersAndLongNames) {
    // A shortcut is resolved in open mode, kept with FILEEDIT_NODEREFERENCE.
    ASSERT_TRUE(QFile::link(QString::fromStdString(m_root + "a.txt"),
                            QString::fromStdString(m_root + "to-a.lnk")));
    ASSERT_TRUE(m_edit.SetFlags(FILEEDIT_OPEN));
    m_edit.setText(QString::fromStdString(m_root + "to-a.lnk"));
    EXPECT_EQ(m_edit.GetNames(), (std::vector<std::string>{m_root + "a.txt"}));
    ASSERT_TRUE(m_edit.SetFlags(FILEEDIT_OPEN | FILEEDIT_NODEREFERENCE));
    EXPECT_EQ(m_edit.GetNames(), (std::vector<std::string>{m_root + "to-a.lnk"}));

    // Wildcards stand for the matching files (folders left out); one name only without
    // FILEEDIT_MULTIPLE.
    ASSERT_TRUE(m_edit.SetFlags(FILEEDIT_OPEN | FILEEDIT_WILDCARDS | FILEEDIT_MULTIPLE));
    m_edit.setText(QString::fromStdString(m_root + "*.txt"));
    EXPECT_EQ(m_edit.GetNames(), (std::vector<std::string>{m_root + "a.txt", m_root + "b.txt"}));
    ASSERT_TRUE(m_edit.SetFlags(FILEEDIT_OPEN | FILEEDIT_WILDCARDS));
    EXPECT_EQ(m_edit.GetNames(), (std::vector<std::string>{m_root + "a.txt"}));

    // Folders: the root keeps its slash; the flag decides for the others.
    ASSERT_TRUE(m_edit.SetFlags(FILEEDIT_FOLDER));
    m_edit.setText(QStringLiteral("/"));
    EXPECT_EQ(m_edit.GetNames(), (std::vector<std::string>{"/"}));
    m_edit.setText(QString::fromStdString(m_root + "sub/"));
    EXPECT_EQ(m_edit.GetNames(), (std::vector<std::string>{m_root + "sub"}));
    ASSERT_TRUE(m_edit.SetFlags(FILEEDIT_FOLDER | FILEEDIT_TRAILINGSLASH));
    m_edit.setText(QString::fromStdString(m_root + "sub"));
    EXPECT_EQ(m_edit.GetNames(), (std::vector<std::string>{m_root + "sub/"}));
    m_answer = {m_root + "sub"};
    m_edit.Browse();
    EXPECT_EQ(m_edit.text().toStdString(), m_root + "sub/");

    // A name far longer than 260 characters stays whole.
    const std::string strLong =
        m_root + std::string(150, 'd') + "/" + std::string(150, 'f') + ".txt";
    ASSERT_TRUE(m_edit.SetFlags(FILEEDIT_OPEN));
    m_edit.setText(QString::fromStdString(strLong));
    EXPECT_EQ(m_edit.GetNames(), (std::vector<std::string>{strLong}));
}

}  // namespace
