#include "tool_process.h"

#include <QtCore/QProcess>

#include "platform/com.h"

namespace tooltest {

CRun RunProgram(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    CRun run;
    if (!process.waitForStarted(10000)) {
        run.output = "cannot start " + program.toStdString();
        return run;
    }
    process.waitForFinished(timeoutMs);
    run.output = process.readAll().toStdString();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        run.output += "\n(timed out)";
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

CLSID ClassIdIn(const std::string& output) {
    CLSID clsid = CLSID_NULL;
    const std::size_t line =
        output.size() < 2 ? std::string::npos : output.rfind('\n', output.size() - 2);
    const std::size_t brace = output.find('{', line == std::string::npos ? 0 : line);
    if (brace != std::string::npos) {
        CLSIDFromString(output.substr(brace, 38).c_str(), &clsid);
    }
    return clsid;
}

}  // namespace tooltest
