#pragma once
// The session of the demo's clerk on a freshly built site: the site found as the program
// finds it at start, the year selected, Krystyna Kadrowa signed in with the rights of daily
// work and of sending to the headquarters. The demo's later writers (cards, month closing) work
// through it as she would in the windows, and a prompter that agrees to every question she would be
// asked.
#include "Prompter.h"
#include "Session.h"
#include "TDane.h"

#include <string>
#include <vector>

namespace ewidor::demo {

// Answers yes to every question and keeps every message, so that a refusal can be told.
class AgreeingPrompter : public Prompter {
public:
    void ShowMessage(const std::string& title, const std::string& text) override;
    bool Ask(const std::string& title, const std::string& text, bool defaultNo) override;
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    // The last message shown, "" when none.
    std::string Last() const { return last_; }

private:
    std::string last_;
};

struct SiteSession {
    Session session;
    TDane data;
    AgreeingPrompter prompter;

    // `siteRoot` holds the Konfig; throws std::runtime_error when start-up refuses the site.
    SiteSession(const std::string& siteRoot, int year);
    // Selects a demo group and a month of the year; the month's state is the session's.
    void Select(int group, int month);
};

// The demo groups' numbers, in the order of the groups table.
std::vector<int> GroupNumbers();

} // namespace ewidor::demo
