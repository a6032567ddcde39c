#include "zontara/app/dialogs/about_box.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "zontara/app/shell/build_version.h"
#include "zontara/app/shell/command_icons.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr const char* kLineEnd = "\n";
constexpr const char* kIntro = "The Zontara open software platform. ";
constexpr const char* kRights =
    "Free software: you may use, copy, change and pass on this program under the terms of its "
    "licence.";
constexpr const char* kDesignCredits = "Software design and development: the Zontara developers.";
constexpr const char* kStaffCredits = "Project staff: the Zontara project.";
constexpr const char* kDocumentationCredits = "Documentation: the Zontara developers.";
constexpr const char* kAddress = "Sources and reports: the project's repository.";
constexpr const char* kSupport = "Thanks to everyone who reported faults and tried new builds.";

}  // namespace

std::string CAboutDlg::MakeAboutText(const std::string& strVersion) {
    std::string strText = kIntro;
    strText += kLineEnd;
    strText += std::string(kRights) + kLineEnd + kLineEnd;
    strText += "Version " + strVersion + " " + kLineEnd + kLineEnd;
    for (const char* pszBlock : {kDesignCredits, kStaffCredits, kDocumentationCredits, kAddress}) {
        strText += std::string(pszBlock) + kLineEnd + kLineEnd;
    }
    strText += kSupport;
    return strText;
}

std::string CAboutDlg::MakeBuildInfo() {
    std::string strText = std::string(kLineEnd) + kLineEnd;
    strText += std::string("Compiled: ") + __DATE__ + " - <RETAIL BUILD>" + kLineEnd;
    strText += std::string("Commit: ") + ZTR_GIT_COMMIT;
    for (std::size_t i = 0; i < ztr::GetSourceVersionCount(); ++i) {
        // Appended one by one: GCC 12 at -O3 takes a literal put before a temporary string for
        // an overlapping copy (a false -Wrestrict).
        strText += kLineEnd;
        strText += ztr::GetSourceVersionLine(i);
    }
    return strText;
}

CAboutDlg::CAboutDlg(QWidget* pParent)
    : QDialog(pParent),
      m_pText(new QPlainTextEdit(this)),
      m_pBuildInfo(new QPushButton(QString::fromUtf8(kBuildInfoText), this)) {
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* pLayout = new QVBoxLayout(this);
    auto* pHeader = new QHBoxLayout;
    auto* pIcon = new QLabel(this);
    pIcon->setPixmap(ztr::ProgramIcon().pixmap(32, 32));
    pHeader->addWidget(pIcon);
    pHeader->addWidget(new QLabel(QStringLiteral("Zontara"), this));
    pHeader->addStretch();
    pLayout->addLayout(pHeader);
    m_pText->setReadOnly(true);
    m_pText->setPlainText(QString::fromStdString(MakeAboutText(CZontaraApp::GetProductVersion())));
    pLayout->addWidget(m_pText);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    pButtons->addButton(m_pBuildInfo, QDialogButtonBox::ActionRole);
    pLayout->addWidget(pButtons);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pBuildInfo, &QPushButton::clicked, this, [this] { OnBuildInfo(); });
    resize(480, 360);
}

void CAboutDlg::OnBuildInfo() {
    if (!m_pBuildInfo->isEnabled()) {
        return;
    }
    m_pBuildInfo->setEnabled(false);
    m_pText->setPlainText(m_pText->toPlainText() + QString::fromStdString(MakeBuildInfo()));
}

std::string CAboutDlg::GetText() const {
    return m_pText->toPlainText().toStdString();
}
