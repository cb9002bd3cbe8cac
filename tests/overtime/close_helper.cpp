// One desktop closing the bonus package of the test site: close_helper DATA_ROOT
// SURNAME MEETING_DIR. Once its first checks passed it leaves a mark in MEETING_DIR and
// waits until the other desktop's mark is there too, so both go on to write at once.
// Prints every message as "title|text"; exit status 0 when this desktop closed it.
#include "BonusPackage.h"
#include "ScriptedPrompter.h"

#include "BonusSite.h"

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
    overtimetest::SignIn(session, argv[1], argv[2]);
    ewidor::ScriptedPrompter prompter;
    ewidor::BonusPackage package(session, prompter);
    const fs::path meeting = argv[3];
    package.beforeWrite = [&] {
        std::ofstream(meeting / std::to_string(::getpid())) << "ready";
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::distance(fs::directory_iterator(meeting), fs::directory_iterator{}) < 2 &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    bool closed = package.Close(xb::Date{2026, 5, 3});
    for (const auto& e : prompter.entries())
        std::cout << e.title << "|" << e.text << "\n";
    return closed ? 0 : 1;
}
