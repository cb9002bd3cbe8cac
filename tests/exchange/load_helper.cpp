// Another desktop of a load test:
//   load_helper load DATA_ROOT       loads ImportDir's files; prints every message as
//                                    "title|text"; exit status 0 when loaded
//   load_helper hold TABLE           holds the table open exclusively
//   load_helper flag DATA_ROOT       holds the load flag "FLAGA.CT"
// The holding modes print "ready" and wait to be killed.
#include "FlagFile.h"
#include "Table.h"

#include "LoadSite.h"

#include <cstring>
#include <iostream>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    if (mode == "hold" || mode == "flag") {
        std::unique_ptr<xb::Table> table;
        std::unique_ptr<ewidor::FlagFile> flag;
        if (mode == "hold")
            table = xb::Table::open(argv[2], xb::OpenOptions{.exclusive = true});
        else
            flag = ewidor::FlagFile::Hold(argv[2], ewidor::FlagKind::HqLoad);
        std::cout << "ready" << std::endl;
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (mode != "load") return 2;
    ewidor::Session session;
    loadtest::SignIn(session, argv[2]);
    ewidor::TDane data;
    data.OpenRootTables(session.dirs.DataRoot);
    data.PointToYear(session.YearDir);
    ewidor::ScriptedPrompter prompter;
    testsupport::RecordingWait wait;
    ewidor::ReferenceLoad loading(session, data, prompter, wait);
    const bool loaded = loading.Run(
        ewidor::EventTime{std::chrono::year_month_day{std::chrono::year{2026},
                                                      std::chrono::month{5}, std::chrono::day{4}},
                          10, 15});
    for (const auto& e : prompter.entries())
        std::cout << e.title << "|" << e.text << "\n";
    return loaded ? 0 : 1;
}
