// The About box: the program's name and icon, the text of the release (its version and the
// commit it was built from, the rights notice and the credits) and, on the "Build Info" button,
// when and from which source files the program was built.
#pragma once

#include <QtWidgets/QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

class CAboutDlg : public QDialog {
public:
    static constexpr const char* kCaption = "About Zontara";
    static constexpr const char* kBuildInfoText = "Build Info";

    explicit CAboutDlg(QWidget* pParent = nullptr);

    // The text the box opens with, CR LF line ends.
    static std::string MakeAboutText(const std::string& strVersion);
    // The build information appended by "Build Info": the build date and the source-version list.
    static std::string MakeBuildInfo();

    // Appends the build information once; the button is disabled first.
    void OnBuildInfo();
    std::string GetText() const;
    QPushButton* GetBuildInfoButton() const { return m_pBuildInfo; }

private:
    QPlainTextEdit* m_pText;
    QPushButton* m_pBuildInfo;
};
