/*
 * Starts the updater from the program's own directory, but only after Run has checked the user's
 * right and the MoznaAkt setting. Run answers whether the updater process could be started.
 */
#include "ProgramUpdate.h"

#include "Access.h"
#include "Paths.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace ewidor {

ProgramUpdate::ProgramUpdate(const Session& session, Prompter& prompter, std::string programDir)
    : session_(session), prompter_(prompter), programDir_(std::move(programDir)) {}

bool ProgramUpdate::UpdaterPresent(const std::string& systemDir) {
    // The updater is looked for in SystemDir here but started from programDir_ in Run. An empty
    // SystemDir answers false without looking at the disk.
    return !systemDir.empty() && existsNoCase(systemDir, "UpdKarVQ.EXE");
}

std::vector<std::string> ProgramUpdate::Arguments(bool holdsRight) {
    return {"Pobierz", "FTP", "Z", holdsRight ? "T" : "N"};
}

std::string ProgramUpdate::Program() const {
    return pathNoCase(programDir_, kUpdater);
}

bool ProgramUpdate::Run() {
    if (!Access::Holds(session_, prompter_, &Rights::Aktualizacja)) return false;
    if (!session_.settings.MoznaAkt) {
        prompter_.ShowMessage(kTitle, kSwitchedOff);
        return false;
    }
    // Without its own directory the program would hand the name to a search of PATH.
    if (programDir_.empty() ||
        !StartDetached(Program(), Arguments(Access::Allows(session_, &Rights::Aktualizacja)))) {
        prompter_.ShowMessage(kTitle, kNotStarted);
        return false;
    }
    return true;
}

bool ProgramUpdate::StartDetached(const std::string& program,
                                  const std::vector<std::string>& arguments) {
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);
    process.setArguments(args);
    // The working directory is the folder part of the program path. The QProcess object only
    // launches the process, and the process keeps running after this function returns.
    process.setWorkingDirectory(QFileInfo(QString::fromStdString(program)).absolutePath());
    return process.startDetached();
}

} // namespace ewidor
