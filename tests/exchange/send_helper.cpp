// One desktop sending over the local network on a test site:
//   send_helper monthly|bonuses|overtime DATA_ROOT TARGET_DIR
// Answers Yes to every question; prints every message as "title|text"; exit status 0 when sent.
#include "LanSending.h"
#include "PackageHeaders.h"

#include "SendSite.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string op = argv[1];
    ewidor::Session session;
    monthtest::SignIn(session, argv[2], "Kadrowa");
    sendtest::AllowSending(session);
    session.dirs.TargetDir = argv[3];
    session.MonthStates.set(monthtest::kMonth,
                            ewidor::PackageHeaders::State(session.YearDir, monthtest::kPackage));
    ewidor::ScriptedPrompter prompter;
    for (int i = 0; i < 4; ++i)
        prompter.AnswerAsk(true);
    ewidor::LanSending sending(session, prompter);
    const ewidor::SendingTime now{{2026, 5, 4}, 10, 15, 30};
    bool sent = false;
    if (op == "monthly")
        sent = sending.SendMonthly(now);
    else if (op == "bonuses")
        sent = sending.SendBonuses(now);
    else if (op == "overtime")
        sent = sending.SendOvertime();
    else
        return 2;
    for (const auto& e : prompter.entries())
        std::cout << e.title << "|" << e.text << "\n";
    return sent ? 0 : 1;
}
