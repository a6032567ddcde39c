#include "zontara/app/dialogs/file_name_edit.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

#include <algorithm>
#include <cctype>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

bool IsBlank(char ch) {
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

std::string TrimRight(std::string text) {
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
    return text;
}

bool IsAbsolute(const std::string& strName) {
    return !strName.empty() && (strName.front() == '/' || strName.front() == '\\');
}

std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char ch) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    });
    return text;
}

bool IsShortcutName(const std::string& strName) {
    const std::string lower = ToLower(strName);
    return lower.size() > 4 && (lower.ends_with(".lnk") || lower.ends_with(".pif"));
}

// Made absolute against the working folder and cleaned of "." and "..", whatever its length.
std::string MakeFull(const std::string& strName) {
    if (strName.empty())
        return strName;
    const QString full =
        QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromStdString(strName)));
    return full.toStdString();
}

// "Name (*.a *.b)|*.a;*.b|..." as the chooser's name filters.
QStringList ChooserFilters(const std::string& strFilter) {
    QStringList parts = QString::fromStdString(strFilter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        filters << parts[i].section(QLatin1Char('('), 0, 0).trimmed() + QStringLiteral(" (") +
                       patterns + QLatin1Char(')');
    }
    return filters;
}

bool RunQtChooser(QWidget* pOwner, const FileChooserRequest& request,
                  std::vector<std::string>& chosen) {
    QFileDialog dialog(pOwner, QString::fromStdString(request.strTitle),
                       QString::fromStdString(request.strInitialFolder));
    if (request.bFolder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setAcceptMode(request.bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.bSave           ? QFileDialog::AnyFile
                           : request.bMultiple     ? QFileDialog::ExistingFiles
                           : request.bExistingOnly ? QFileDialog::ExistingFile
                                                   : QFileDialog::AnyFile);
        dialog.setNameFilters(ChooserFilters(request.strFilter));
        dialog.selectFile(QString::fromStdString(request.strFileName));
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    for (const QString& file : dialog.selectedFiles())
        chosen.push_back(file.toStdString());
    return !chosen.empty();
}

// The button of three dots, drawn as the control's own.
class CDotsButton : public QAbstractButton {
public:
    CDotsButton(QWidget* pParent, const DWORD& flags) : QAbstractButton(pParent), m_flags(flags) {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const int W = width();
        const int H = height();
        if (W < 3 || H < 3)
            return;
        QPainter painter(this);
        const QPalette& pal = palette();
        painter.fillRect(rect(), pal.button());
        const bool bPushed = isDown();
        const bool bDisabled = !isEnabled();
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= bPushed ? QStyle::State_Sunken : QStyle::State_Raised;
        if ((m_flags & FILEEDIT_FLATBUTTON) != 0 && !bPushed)
            option.features |= QStyleOptionButton::Flat;
        if (bPushed) {
            painter.setPen(pal.color(QPalette::Dark));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        } else {
            style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
        }
        const int d = W / 10;
        const int s = W / 4;
        int x = W / 2 - s - (W % 4 == 0 ? 1 : 0);
        int y = H / 2 - d / 2;
        if (bPushed) {
            ++x;
            ++y;
        }
        auto drawDots = [&](int dx, int dy, const QColor& colour) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            for (int i = 0; i < 3; ++i) {
                if (d < 2)
                    painter.fillRect(x + dx + i * s, y + dy, 1, 1, colour);
                else
                    painter.drawEllipse(x + dx + i * s, y + dy, d, d);
            }
        };
        if (bDisabled) {
            drawDots(1, 1, pal.color(QPalette::Light));
            drawDots(0, 0, pal.color(QPalette::Dark));
        } else {
            drawDots(0, 0, pal.color(QPalette::ButtonText));
        }
    }

private:
    const DWORD& m_flags;
};

}  // namespace

CZtrFileEdit::CZtrFileEdit(QWidget* pParent)
    : QLineEdit(pParent), m_pButton(new CDotsButton(this, m_dwFlags)), m_runner(RunQtChooser) {
    connect(this, &QLineEdit::textChanged, this, [this] { m_bChanged = true; });
    connect(m_pButton, &QAbstractButton::clicked, this, [this] {
        setFocus();
        Browse();
    });
    PlaceButton();
}

BOOL CZtrFileEdit::SetFlags(DWORD dwFlags) {
    m_bChanged = true;
    const DWORD dwModes = dwFlags & (FILEEDIT_OPEN | FILEEDIT_SAVE | FILEEDIT_FOLDER);
    if (dwModes != FILEEDIT_OPEN && dwModes != FILEEDIT_SAVE && dwModes != FILEEDIT_FOLDER)
        return FALSE;
    m_strTitle = dwModes == FILEEDIT_FOLDER ? std::string() : std::string(kFileTitle);
    m_dwFlags = dwFlags;
    PlaceButton();
    ApplyTips();
    m_pButton->update();
    return TRUE;
}

void CZtrFileEdit::ApplyTips() {
    m_pButton->setToolTip((m_dwFlags & FILEEDIT_BUTTONTIP) != 0 ? QStringLiteral("Browse")
                                                                : QString());
    setToolTip((m_dwFlags & FILEEDIT_CLIENTTIP) != 0 ? QString::fromStdString(m_strTipText)
                                                     : QString());
}

void CZtrFileEdit::PlaceButton() {
    // The client area: inside the frame when the edit has one.
    const int nFrame = hasFrame() ? 2 : 0;
    const QRect inner = rect().adjusted(nFrame, nFrame, -nFrame, -nFrame);
    // Eight tenths of the client height, as the button follows the control's height.
    const int nWidth = std::max(0, inner.height() * 8 / 10);
    const bool bLeft = (m_dwFlags & FILEEDIT_BUTTONLEFT) != 0;
    const int x = bLeft ? inner.left() : inner.right() + 1 - nWidth;
    m_pButton->setGeometry(x, inner.top(), nWidth, inner.height());
    setTextMargins(bLeft ? nWidth : 0, 0, bLeft ? 0 : nWidth, 0);
}

void CZtrFileEdit::resizeEvent(QResizeEvent* pEvent) {
    QLineEdit::resizeEvent(pEvent);
    PlaceButton();
}

void CZtrFileEdit::focusInEvent(QFocusEvent* pEvent) {
    QLineEdit::focusInEvent(pEvent);
    selectAll();
}

void CZtrFileEdit::keyPressEvent(QKeyEvent* pEvent) {
    // CTRL with the period of the main keyboard or of the keypad.
    if ((pEvent->modifiers() & Qt::ControlModifier) != 0 &&
        (pEvent->key() == Qt::Key_Period || pEvent->key() == Qt::Key_Delete) &&
        (pEvent->key() == Qt::Key_Period || (pEvent->modifiers() & Qt::KeypadModifier) != 0)) {
        Browse();
        return;
    }
    QLineEdit::keyPressEvent(pEvent);
}

LRESULT CZtrFileEdit::Notify(UINT nCode, const std::string* pPath) {
    if (!m_notify)
        return 0;
    return m_notify(FILEEDIT_NOTIFY{nCode, this, pPath});
}

void CZtrFileEdit::ParseIfChanged() {
    if (!m_bChanged)
        return;
    m_bChanged = false;
    m_names.clear();
    m_strFolder.clear();
    const std::string text = QLineEdit::text().toStdString();
    size_t i = 0;
    auto skipSeparators = [&] {
        while (i < text.size() && (text[i] == ';' || IsBlank(text[i])))
            ++i;
    };
    auto takeName = [&] {
        const size_t nEnd = std::min(text.find(';', i), text.size());
        std::string strName = TrimRight(text.substr(i, nEnd - i));
        i = nEnd;
        return strName;
    };
    skipSeparators();
    if (i >= text.size())
        return;
    const std::string strFirst = takeName();
    if (!IsFileMode()) {
        std::string strPath = MakeFull(strFirst);
        if ((m_dwFlags & FILEEDIT_TRAILINGSLASH) != 0) {
            if (strPath.back() != '/')
                strPath += '/';
        } else if (strPath.size() > 1 && strPath.back() == '/') {
            strPath.pop_back();
        }
        m_strFolder = strPath;
        m_names.push_back(strPath);
        return;
    }
    const size_t nSlash = strFirst.find_last_of("/\\");
    m_strFolder = nSlash == std::string::npos ? std::string() : strFirst.substr(0, nSlash + 1);
    AddName(nSlash == std::string::npos ? strFirst : strFirst.substr(nSlash + 1));
    if (!AllowsMultiple())
        return;
    for (;;) {
        skipSeparators();
        if (i >= text.size())
            break;
        const std::string strName = takeName();
        if (!strName.empty())
            AddName(strName);
    }
}

void CZtrFileEdit::AddName(const std::string& strName) {
    auto store = [&](std::string strStored) {
        if (ResolvesShortcuts() && IsShortcutName(strStored))
            strStored =
                ResolveShortcut(IsAbsolute(strStored) ? strStored : m_strFolder + strStored);
        if (!m_strFolder.empty() && strStored.starts_with(m_strFolder))
            strStored.erase(0, m_strFolder.size());
        m_names.push_back(std::move(strStored));
    };
    const bool bWildcard = strName.find_first_of("*?") != std::string::npos;
    if ((m_dwFlags & FILEEDIT_WILDCARDS) == 0 || !bWildcard) {
        store(strName);
        return;
    }
    const std::string strPattern = IsAbsolute(strName) ? strName : m_strFolder + strName;
    const QFileInfo pattern(QString::fromStdString(strPattern));
    QDir folder = pattern.dir();
    const QFileInfoList matches = folder.entryInfoList(QStringList{pattern.fileName()},
                                                       QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& match : matches) {
        store(match.absoluteFilePath().toStdString());
        if (!AllowsMultiple())
            break;
    }
}

std::string CZtrFileEdit::FullName(const std::string& strEntry) const {
    std::string strName = strEntry.empty()       ? m_strFolder
                          : IsAbsolute(strEntry) ? strEntry
                                                 : m_strFolder + strEntry;
    strName = MakeFull(strName);
    if (ResolvesShortcuts() && IsShortcutName(strName))
        strName = ResolveShortcut(strName);
    return strName;
}

std::vector<std::string> CZtrFileEdit::GetNames() {
    ParseIfChanged();
    std::vector<std::string> names;
    for (const std::string& strEntry : m_names)
        names.push_back(IsFileMode() ? FullName(strEntry) : strEntry);
    return names;
}

std::string CZtrFileEdit::GetFolder() {
    ParseIfChanged();
    return m_strFolder;
}

std::string CZtrFileEdit::ResolveShortcut(const std::string& strName) {
    const QFileInfo info(QString::fromStdString(strName));
    if (!info.isSymLink())
        return strName;
    const QString target = info.symLinkTarget();
    return target.isEmpty() ? strName : target.toStdString();
}

FileChooserRequest CZtrFileEdit::PrepareChooser() {
    FileChooserRequest request;
    request.bFolder = !IsFileMode();
    request.bSave = (m_dwFlags & FILEEDIT_SAVE) != 0;
    request.bMultiple = AllowsMultiple();
    request.bExistingOnly = (m_dwFlags & FILEEDIT_OPEN) != 0;
    request.strTitle = m_strTitle;
    request.strFilter = m_strFilter;
    const std::vector<std::string> names = GetNames();
    if (names.empty())
        return request;
    const std::string& strFirst = names.front();
    const QFileInfo first(QString::fromStdString(strFirst));
    if (request.bFolder) {
        request.strInitialFolder = strFirst;
        return request;
    }
    if (!first.isDir() && (first.exists() || !request.bExistingOnly))
        request.strFileName = first.fileName().toStdString();
    // The longest leading part of the name that is an existing folder.
    QString folder = first.isDir() ? first.absoluteFilePath() : first.absolutePath();
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const qsizetype nSlash = folder.lastIndexOf(QLatin1Char('/'));
        folder =
            nSlash <= 0 ? (nSlash == 0 ? QStringLiteral("/") : QString()) : folder.left(nSlash);
    }
    if (!folder.isEmpty())
        request.strInitialFolder =
            folder.endsWith(QLatin1Char('/')) ? folder.toStdString() : folder.toStdString() + "/";
    return request;
}

std::string JoinChosenNames(const std::vector<std::string>& chosen, bool bRelativeToFirstFolder) {
    std::string text;
    if (chosen.empty())
        return text;
    text = chosen.front();
    const size_t nSlash = chosen.front().rfind('/');
    const std::string strFolder =
        nSlash == std::string::npos ? std::string() : chosen.front().substr(0, nSlash + 1);
    for (size_t i = 1; i < chosen.size(); ++i) {
        text += "; ";
        const std::string& strName = chosen[i];
        const bool bInFolder = !strFolder.empty() && strName.starts_with(strFolder) &&
                               strName.find('/', strFolder.size()) == std::string::npos;
        text +=
            bRelativeToFirstFolder || bInFolder ? strName.substr(strName.rfind('/') + 1) : strName;
    }
    return text;
}

void CZtrFileEdit::Browse() {
    if (Notify(FEN_BROWSE_BEGIN, nullptr) != 0)
        return;
    const FileChooserRequest request = PrepareChooser();
    std::vector<std::string> chosen;
    if (!m_runner || !m_runner(this, request, chosen) || chosen.empty()) {
        Notify(FEN_BROWSE_END, nullptr);
        setFocus();
        return;
    }
    std::string text;
    if (request.bFolder) {
        text = chosen.front();
        if ((m_dwFlags & FILEEDIT_TRAILINGSLASH) != 0 && !text.ends_with('/'))
            text += '/';
    } else {
        text = JoinChosenNames(chosen, true);
    }
    if (Notify(FEN_BROWSE_END, &text) == 0) {
        setText(QString::fromStdString(text));
        Q_EMIT textEdited(QLineEdit::text());
    }
    setFocus();
}

void CZtrFileEdit::dragEnterEvent(QDragEnterEvent* pEvent) {
    if (pEvent->mimeData()->hasUrls())
        pEvent->acceptProposedAction();
    else
        QLineEdit::dragEnterEvent(pEvent);
}

void CZtrFileEdit::dropEvent(QDropEvent* pEvent) {
    if (!pEvent->mimeData()->hasUrls()) {
        QLineEdit::dropEvent(pEvent);
        return;
    }
    std::vector<std::string> dropped;
    for (const QUrl& url : pEvent->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        std::string strName = url.toLocalFile().toStdString();
        if (ResolvesShortcuts() && IsShortcutName(strName))
            strName = ResolveShortcut(strName);
        dropped.push_back(std::move(strName));
        if (!IsFileMode() || ((m_dwFlags & FILEEDIT_OPEN) != 0 && !AllowsMultiple()))
            break;
    }
    if (dropped.empty())
        return;
    pEvent->acceptProposedAction();
    const std::string text = JoinChosenNames(dropped, false);
    if (Notify(FEN_FILES_DROPPED, &text) == 0) {
        setText(QString::fromStdString(text));
        Q_EMIT textEdited(QLineEdit::text());
    }
}
