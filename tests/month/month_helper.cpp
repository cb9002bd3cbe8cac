// One desktop running a month operation on a test site:
//   month_helper close|open|archive DATA_ROOT SURNAME [MEETING_DIR]
// With a meeting directory the closing leaves a mark there once its checks passed and waits
// until the other desktop's mark is there too, so both take the header at once.
// Prints every message as "title|text"; exit status 0 when this desktop did the operation.
#include "CardArchive.h"
#include "ClosedMonthGuard.h"
#include "MonthClosing.h"
#include "MonthOpening.h"
#include "PackageHeaders.h"

#include "MonthSite.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace {

void meet(const std::filesystem::path& meeting) {
    namespace fs = std::filesystem;
    std::ofstream(meeting / std::to_string(::getpid())) << "ready";
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::distance(fs::directory_iterator(meeting), fs::directory_iterator{}) < 2 &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string op = argv[1];
    ewidor::Session session;
    monthtest::SignIn(session, argv[2], argv[3]);
    session.MonthStates.set(monthtest::kMonth,
                            ewidor::PackageHeaders::State(session.YearDir, monthtest::kPackage));
    ewidor::ScriptedPrompter prompter;
    ewidor::TDaneGrupy categories;
    bool done = false;
    if (op == "close") {
        session.settings.Premia = false;
        ewidor::MonthClosing closing(session, categories, prompter);
        if (argc > 4) closing.beforeHeader = [&] { meet(argv[4]); };
        done = closing.MayOpen() && closing.Run(xb::Date{2026, 5, 4});
    } else if (op == "open") {
        ewidor::MonthOpening opening(session, prompter);
        done = opening.MayOpen() && opening.Run();
    } else if (op == "archive") {
        ewidor::CardArchive archive(session, prompter);
        done = archive.MayOpen() && archive.Run();
    } else if (op == "save-card" && argc > 4) {
        ewidor::ClosedMonthGuard guard;
        auto refusal =
            guard.WriteHolding(session.YearDir, monthtest::kPackage, session.MonthLabel, [&] {
                std::cout << "ready" << std::endl;
                auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!std::filesystem::exists(argv[4]) &&
                       std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                monthtest::AddCard(session.YearDir, 11, 30, {{"50100", 1, "010", 480}});
            });
        if (refusal) prompter.ShowMessage(refusal->message.title, refusal->message.text);
        done = !refusal;
    } else {
        return 2;
    }
    for (const auto& e : prompter.entries())
        std::cout << e.title << "|" << e.text << "\n";
    return done ? 0 : 1;
}
