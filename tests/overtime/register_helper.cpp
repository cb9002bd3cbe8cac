// One desktop adding overtime records to the test site's register: register_helper
// DATA_ROOT MEETING_DIR COUNT. It leaves a mark in MEETING_DIR and waits for the other
// desktop's mark, then adds COUNT records of 30 minutes for Lis Adam on 10 April 2026,
// lingering a moment between reading the day's largest number and writing its own, so
// that two desktops meet in the worst place. Prints every message as "title|text";
// exit status 0 when every record was saved.
#include "OvertimeRegister.h"
#include "ScriptedPrompter.h"

#include "RegisterSite.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    namespace fs = std::filesystem;
    ewidor::Session session;
    overtimetest::SignInClerk(session, argv[1]);
    ewidor::ScriptedPrompter prompter;
    ewidor::OvertimeRegister reg(session, prompter);
    reg.whileNumbering = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    reg.Open(ewidor::RegisterMode::Editing);
    const fs::path meeting = argv[2];
    std::ofstream(meeting / std::to_string(::getpid())) << "ready";
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::distance(fs::directory_iterator(meeting), fs::directory_iterator{}) < 2 &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int saved = 0;
    const int count = std::stoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        if (!reg.BeginNew({2026, 4, 20})) break;
        reg.ChooseEmployee(reg.Employees().at(0));
        reg.Draft().overtimeDay = xb::Date{2026, 4, 10};
        ewidor::SetOvertime(reg.Draft(), 30);
        if (reg.Save())
            ++saved;
        else
            reg.Cancel();
    }
    for (const auto& e : prompter.entries())
        std::cout << e.title << "|" << e.text << "\n";
    return saved == count ? 0 : 1;
}
