#pragma once
// Delivery of packages over the local network: the program copies the rows of the selected
// group's month into the headquarters' tables in TargetDir itself. Monthly packages (cards,
// then schedules, vacations and sick leaves), the bonus package, and the overtime rows.
//
// Each package is written in one transaction over the headquarters' tables it touches (and
// the local tables a delivery marks: the bonus header's signature, the overtime rows'
// delivery number), so a failure or a killed process part-way leaves the headquarters as
// before, and sending again replaces the package's rows instead of adding to them.
// The headquarters' tables are opened exclusively: while the headquarters reads them the
// delivery is refused with "Konflikt sieciowy !" and may be repeated.
#include "Field.h"
#include "PackageTables.h"
#include "Prompter.h"
#include "SentMarks.h"
#include "Session.h"
#include "WaitIndicator.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace xb {
class Error;
class Table;
} // namespace xb

namespace ewidor {

class LanSending {
public:
    LanSending(const Session& session, Prompter& prompter, WaitIndicator* wait = nullptr,
               std::function<void(const std::string&)> status = {})
        : session_(session), prompter_(prompter), wait_(wait), status_(std::move(status)) {}

    // "&Wysyłka" > "siecią &Lokalną": true when the cards package was delivered.
    bool SendMonthly(const SendingTime& now);
    // The bonus package over the local network.
    bool SendBonuses(const SendingTime& now);
    // The unsent overtime rows over the local network.
    bool SendOvertime();

private:
    enum class Outcome { Sent, Declined, Failed, Skipped };
    struct Earlier {
        bool found = false;
        bool cardsPassed = false, vacationsPassed = false, sickLeavesPassed = false,
             bonusesPassed = false;
    };

    Outcome sendKind(PackageKind kind, const SendingTime& now, std::string& result);
    // Asks whether an earlier delivery is to be replaced; false on No.
    bool replaceEarlier(PackageKind kind, Earlier& earlier);
    std::string noticeOf(PackageKind kind, const Earlier& earlier) const;
    Outcome sendSchedules(std::string& result);
    void postScheduleHeader();
    // Copies the unsent overtime rows of every group into the headquarters' table and marks
    // the selected group's as sent.
    void deliverOvertime();
    // The error of a failed delivery: "Konflikt sieciowy !" for a busy table, else its number.
    void showError(const xb::Error& error, const std::string& busyText,
                   const std::string& otherText);
    std::string busyText(const std::string& what) const;
    bool targetConfigured();
    bool hqYearDirExists(const char* title);
    static constexpr const char* kFinished = "Zakończono zapis.";
    void status(const std::string& text);
    void waitFor(const std::string& text);
    void closeWait();
    int number() const;

    const Session& session_;
    Prompter& prompter_;
    WaitIndicator* wait_;
    std::function<void(const std::string&)> status_;
};

} // namespace ewidor
