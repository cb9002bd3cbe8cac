#pragma once
// What every month operation (closing, opening, archive) shares: the package of the
// session's group and month, the group's employees, the package header held for a
// change, the right to work on the month and the calendar of working days.
#include "Dataset.h"
#include "Message.h"
#include "Prompter.h"
#include "Session.h"
#include "SettlementRules.h"

#include <functional>
#include <string>
#include <vector>

namespace ewidor {

struct GroupEmployee {
    int nrEw = 0;
    std::string surname, firstName;
    int category = 0; // STATUS
    double etat = 100;
    std::string name() const { return surname + " " + firstName; }
};

// What the month window shows while an operation runs; every callback may be empty.
struct MonthProgress {
    std::function<void(const std::string&)> status;   // EtCo
    std::function<void(const std::string&)> employee; // EtPrzetw
    std::function<void(int)> maximum;                 // Postep
    std::function<void(int)> step;
    void Status(const std::string& text) const {
        if (status) status(text);
    }
    void Employee(const std::string& text) const {
        if (employee) employee(text);
    }
    void Maximum(int value) const {
        if (maximum) maximum(value);
    }
    void Step(int by = 1) const {
        if (step) step(by);
    }
};

class MonthContext {
public:
    explicit MonthContext(Session& session) : session_(session) {}

    Session& session() const { return session_; }
    int Number() const;
    const std::string& Label() const { return session_.MonthLabel; }
    // The group's employees (KOS of the data root), in the Polish order of surname and name.
    std::vector<GroupEmployee> Staff() const;
    // Month operations need a signed-in user with the right to edit cards or absences, and a
    // group; otherwise the refusal is shown.
    bool MayWork(Prompter& prompter) const;
    // Monday to Friday that is neither a holiday nor an extra day off, or an extra working day.
    WorkingDayTest WorkingDay() const;
    // The signed-in user as a header records him: surname, a blank, first name, at most 30.
    std::string UserName() const;
    std::string Path(const char* table) const;

private:
    Session& session_;
};

// The package header NAG_PACZ of one package, held in edit for a month operation.
// Use inside an xb::Transaction: the record lock (and the append lock of a header
// appended here) stays held until the transaction ends.
class HeaderEdit {
public:
    HeaderEdit(const std::string& yearDir, int numer);
    // Finds the package's first header; false when there is none.
    bool Find();
    // Finds it, or appends an open one; should another desktop have committed one meanwhile,
    // the own record is dropped and the other one used.
    void FindOrAppend();
    // Locks it for editing and reads it again, waiting a moment while another desktop holds
    // it (a card being saved); xb::Error 5035 when it stays held.
    void Edit();
    char State() const;
    xb::Dataset& Record() { return headers_; }
    void Cancel();

private:
    int numer_;
    xb::Dataset headers_;
};

} // namespace ewidor
