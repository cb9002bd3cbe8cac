// Ewidor: working-time registration.
//   ewidor                      start, looking for Konfig or KonfLok beside the executable
//   ewidor --config-dir DIR     look for them in DIR instead
//   ewidor --create-demo DIR    build a demo installation in DIR and exit
//   ewidor --version            print the version
//   ewidor TRAWA PLAMA          create a first users file when the site has none
//   ewidor --import-cards FILE --config-dir DIR --group N --year Y --month M
//                               import daily cards from a time-clock CSV and exit
#include "AbsenceCommands.h"
#include "CardCommands.h"
#include "CatalogueCommands.h"
#include "CommLibrary.h"
#include "DemoBuilder.h"
#include "ImportCommand.h"
#include "MaintenanceCommands.h"
#include "MonthCommands.h"
#include "MonthSchedule.h"
#include "OvertimeCommands.h"
#include "PrintCommands.h"
#include "ReferenceCommands.h"
#include "ReviewCommands.h"
#include "ScheduleCommands.h"
#include "SendingCommands.h"
#include "StartProgram.h"
#include "UsersStart.h"

#include <QApplication>
#include <QDate>
#include <QMessageBox>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string exeDirectory(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0);
    return exe.parent_path().string() + "/";
}

int createDemo(const char* dir) {
    // A demo site is built anew when lost: its thousands of small writes leave the syncing to
    // the system (each still whole against a killed process), and the site is synced once
    // when complete.
    ::setenv("XBENGINE_DURABILITY", "deferred", 1);
    try {
        ewidor::DemoOptions options;
        options.currentYear = QDate::currentDate().year();
        options.scheduleMonths = std::min(QDate::currentDate().month() + 1, 12);
        ewidor::DemoBuilder(options).Build(dir);
        ewidor::CommLibrary::InstallInto(exeDirectory(""), dir);
        if (int fd = ::open(dir, O_RDONLY | O_DIRECTORY); fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
        std::cout << "Utworzono instalację demonstracyjną w "
                  << std::filesystem::absolute(dir).string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "Nie utworzono instalacji demonstracyjnej: " << e.what() << "\n";
        return 2;
    }
}

int importCards(int argc, char** argv) {
    ewidor::ImportCommandArgs args;
    std::string error;
    if (!ewidor::ImportCommand::Parse(argc, argv, args, error)) {
        std::cerr << error << "\n";
        return ewidor::ImportCommand::kStopped;
    }
    return ewidor::ImportCommand::Run(args, ewidor::LoadMonthSchedule, std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    ewidor::ProgramOptions options;
    options.version = EWIDOR_VERSION;
    options.exeDir = exeDirectory(argv[0]);
    options.addCommands = [](ewidor::TGlowny& window) {
        ewidor::AddMaintenanceCommands(window);
        ewidor::OvertimeCommands::AddTo(window);
        ewidor::SendingCommands::AddTo(window);
        ewidor::ReferenceCommands::AddTo(window);
        ewidor::AddCardCommands(window);
        ewidor::CatalogueCommands::AddTo(window);
        ewidor::AddScheduleCommands(window);
        ewidor::AddAbsenceCommands(window);
        ewidor::AddMonthCommands(window);
        ewidor::AddReviewCommands(window);
        ewidor::AddPrintCommands(window);
    };
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--import-cards") == 0) return importCards(argc - 1, argv + 1);
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "Ewidor ver. " << EWIDOR_VERSION << "\n";
            return 0;
        }
        bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--create-demo") == 0 && hasValue) return createDemo(argv[++i]);
        if (std::strcmp(argv[i], "--config-dir") == 0 && hasValue) {
            options.exeDir = std::filesystem::absolute(argv[++i]).string() + "/";
            continue;
        }
        if (argv[i][0] != '-') {
            words.push_back(argv[i]);
            continue;
        }
        std::cerr << "Nieznany parametr: " << argv[i] << "\n";
        return 2;
    }
    if (!words.empty() && !ewidor::UsersStart::FirstUsersParameters(words)) {
        std::cerr << "Nieznany parametr: " << words.front() << "\n";
        return 2;
    }
    options.firstUsers = !words.empty();
    QApplication app(argc, argv);
    try {
        return ewidor::StartProgram(app, options);
    } catch (const std::exception& e) {
        // The single handler for what no service turned into a message.
        QMessageBox::critical(nullptr, QStringLiteral(" Błąd !"), QString::fromStdString(e.what()));
        return 1;
    }
}
