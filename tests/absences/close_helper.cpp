// One desktop closing the absence packages of the test site: absence_close_helper
// DATA_ROOT SURNAME MEETING_DIR. Once its first checks passed it leaves a mark in
// MEETING_DIR and waits until the other desktop's mark is there too, so both go on to
// lock the headers at once. Prints every message as "title|text" (line breaks as "/");
// exit status 0 when this desktop wrote a header.
#include "AbsencePackageClosing.h"
#include "ScriptedPrompter.h"

#include "AbsenceSite.h"

#include <algorithm>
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
    absencetest::SignIn(session, argv[1], argv[2]);
    ewidor::ScriptedPrompter prompter;
    ewidor::AbsencePackageClosing closing(session, prompter);
    const fs::path meeting = argv[3];
    closing.beforeWrite = [&] {
        std::ofstream(meeting / std::to_string(::getpid())) << "ready";
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::distance(fs::directory_iterator(meeting), fs::directory_iterator{}) < 2 &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    if (!closing.Close(xb::Date{2026, 5, 3})) return 3;
    bool wrote = false;
    for (auto e : prompter.entries()) {
        wrote = wrote || e.text.find("Zamknięto") != std::string::npos;
        std::replace(e.text.begin(), e.text.end(), '\n', '/');
        std::cout << e.title << "|" << e.text << "\n";
    }
    return wrote ? 0 : 1;
}
