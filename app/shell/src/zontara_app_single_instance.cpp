// One running instance per user: the first listens on a local socket named after the
// single-instance class name; a later one finds it there, asks it to come forward (unless it runs
// hidden, where nobody would see it), hands it the file it was to open and ends. Instances started
// at the same moment would all find no socket yet, so a lock file elects one first: the instance
// that holds it runs, the others wait for it to listen.
//
// A later instance always says on standard error what became of its start: it may have been
// started by a desktop or a script that sees no window, and its exit status alone cannot tell a
// file opened by the running program from one turned away.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <QtNetwork/QLocalSocket>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include "platform/registry.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"

ZTR_SOURCE_VERSION()

namespace {

// How long a later instance waits for the running one to take its connection.
constexpr int kConnectTimeoutMs = 1000;
// How long a later instance waits for the running one's answers (it may be busy opening a patch).
constexpr int kAnswerTimeoutMs = 10000;
// How long a later instance waits for the elected one, still starting, to listen.
constexpr int kElectedStartMs = 10000;

// Where the election's lock file lies: the folder of the user's settings, which belongs to the user
// alone (a shared temporary folder would let another user hold the lock).
std::string LockFolder() {
    const std::string strFolder = ztr::RegistryFolder();
    std::error_code error;
    std::filesystem::create_directories(strFolder, error);
    return strFolder;
}

void Tell(const std::string& strText) {
    std::fprintf(stderr, "zontara: %s\n", strText.c_str());
    std::fflush(stderr);
}

// One request of this start; an open request also keeps the path, to name it to the user.
struct CRequest {
    std::string strLine;
    bool bOpen = false;
    std::string strPath;
};

// What the user is told of one request and of its answer, which counts only when bAnswered.
std::string OutcomeText(const CRequest& request, const QByteArray& answer, bool bAnswered) {
    const std::string strWhat = "\"" + request.strPath + "\"";
    if (!bAnswered) {
        return request.bOpen ? "Zontara is already running but did not answer; " + strWhat +
                                   " may not have been opened."
                             : std::string(
                                   "Zontara is already running but did not answer; it may not "
                                   "have come forward.");
    }
    const std::size_t nRefused = std::strlen(CZontaraApp::kRefusedReply);
    if (answer.startsWith(CZontaraApp::kRefusedReply)) {
        const std::string strReason = answer.mid(qsizetype(nRefused)).toStdString();
        return request.bOpen
                   ? "Zontara is already running; " + strWhat +
                         " was not handed to it: " + strReason + "."
                   : "Zontara is already running; it was not brought forward: " + strReason + ".";
    }
    return request.bOpen ? "Zontara is already running; " + strWhat + " was handed to it."
                         : std::string("Zontara is already running; it was brought forward.");
}

}  // namespace

std::string CZontaraApp::GetSingleInstanceName() const {
    std::string strName = m_strClassName + "-" + std::to_string(::getuid());
    if (const char* pszRegistry = std::getenv("ZONTARA_REGISTRY");
        pszRegistry != nullptr && pszRegistry[0] != '\0') {
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016zx", std::hash<std::string>{}(pszRegistry));
        strName += "-";
        strName += digest;
    }
    return strName;
}

bool CZontaraApp::FindRunningInstance() {
    const std::string strLock = LockFolder() + "/" + GetSingleInstanceName() + ".lock";
    m_instanceLock.Reset(::open(strLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    // Without a lock file the socket alone decides, as it did before elections.
    const QDeadlineTimer deadline(m_instanceLock.Valid() ? kElectedStartMs : 0);
    QLocalSocket socket;
    for (;;) {
        if (m_instanceLock.Valid() && ::flock(m_instanceLock.Get(), LOCK_EX | LOCK_NB) == 0) {
            return false;  // elected: no other instance runs
        }
        socket.connectToServer(QString::fromStdString(GetSingleInstanceName()));
        if (socket.waitForConnected(kConnectTimeoutMs)) {
            break;
        }
        if (deadline.hasExpired()) {
            if (!m_instanceLock.Valid()) {
                return false;
            }
            // The elected instance holds the lock but never listened (it only registers, say):
            // this one still gives way.
            m_instanceLock.Reset();
            m_bSecondInstance = true;
            Tell(
                "Zontara is already running (started at the same moment) but does not answer; "
                "this start ends.");
            return true;
        }
        QThread::msleep(50);
    }
    m_instanceLock.Reset();
    m_bSecondInstance = true;
    m_bDoneAtStart = HandOverToRunningInstance(socket);
    socket.disconnectFromServer();
    return true;
}

bool CZontaraApp::HandOverToRunningInstance(QLocalSocket& socket) {
    // A program running hidden is not brought forward: nobody would see it.
    const bool bRunningHidden = CAppSettings::ReadRunningHidden() != FALSE;
    std::vector<CRequest> requests;
    if (!bRunningHidden) {
        requests.push_back({kRaiseRequest, false, {}});
    }
    // The file this start was asked to open is opened by the running program instead. A hidden
    // one is still told, so that its log says which file it did not take.
    const CShellCommandInfo shell = ParseStartCommand();
    if (shell.nShellCommand == CShellCommandInfo::FileOpen) {
        requests.push_back({kOpenRequest + shell.strFileName, true, shell.strFileName});
    }
    if (requests.empty()) {
        Tell("Zontara is already running, hidden; it is left alone and this start ends.");
        return false;
    }
    for (const CRequest& request : requests) {
        socket.write(request.strLine.c_str());
        socket.write("\n");
    }

    // The answers are awaited in an event loop of their own: the running program may be this very
    // process's (the tests run both in one), which answers only while events are handled.
    std::vector<QByteArray> answers;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    const auto readAnswers = [&] {
        while (answers.size() < requests.size() && socket.canReadLine()) {
            answers.push_back(socket.readLine().trimmed());
        }
        if (answers.size() == requests.size()) {
            loop.quit();
        }
    };
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, readAnswers);
    readAnswers();
    if (answers.size() < requests.size() && socket.state() == QLocalSocket::ConnectedState) {
        timeout.start(kAnswerTimeoutMs);
        loop.exec();
    }
    readAnswers();

    bool bAllTaken = true;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const bool bAnswered = i < answers.size();
        if (bAnswered && answers[i] == kTakenReply) {
            continue;
        }
        bAllTaken = false;
        // A program that stopped answering is told of once, by the last request it left.
        if (!bAnswered && i + 1 < requests.size()) {
            continue;
        }
        Tell(OutcomeText(requests[i], bAnswered ? answers[i] : QByteArray(), bAnswered));
    }
    if (bAllTaken) {
        // Of a raise and an open both taken, the open says it all.
        Tell(OutcomeText(requests.back(), kTakenReply, true));
        // The running program only opens what it is handed: a script waiting for its patch to
        // run must not take the hand-over for a run.
        if (ParseSwitches(m_args).bAutoStart) {
            Tell("-AutoStart starts nothing in a program that runs already.");
            m_nExitStatus = kExitPatchFailed;
        }
    }
    return bAllTaken;
}
