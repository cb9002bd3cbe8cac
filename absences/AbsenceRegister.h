#pragma once
// What the vacations and the sick-leave registers share: the session's group, month and
// package, the staff as the card windows know it, the opening checks of their commands,
// the checks of a day range against the month schedule and the other absences, and the
// employee's month for the working-day calendar. No widgets.
#include "AbsenceCards.h"
#include "AbsencePackages.h"
#include "CardEntry.h"
#include "Dataset.h"
#include "Prompter.h"
#include "Session.h"
#include "TDaneGrupy.h"
#include "WaitIndicator.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ewidor {

enum class RegisterMode { Editing, Review };

class AbsenceRegister {
public:
    virtual ~AbsenceRegister();

    bool ReadOnly() const { return readOnly_; }
    int Year() const { return session_.SelectedYear; }
    int Month() const { return session_.SelectedMonth; }
    char PackageState() const;
    const std::vector<CardEmployee>& Staff() const { return staff_; }
    const CardEmployee* Employee(int nrEw) const;
    // The employee's month for the calendar: per day (1..31) "R" working, "S" Sunday or
    // holiday, "W" other days; and the days that already carry one of his absences.
    std::string DayKinds(int nrEw) const;
    std::vector<xb::Date> AbsenceDays(int nrEw) const;
    // A document is being entered or changed (from NowyAkc or EdytujAkc to its end).
    bool Editing() const { return inserting_ || locked_ != nullptr; }
    // Shows a message through the register's prompter (the window's own refusals).
    void Prompt(const std::string& title, const std::string& text) const {
        prompter_.ShowMessage(title, text);
    }

protected:
    AbsenceRegister(const Session& session, Prompter& prompter, const TDaneGrupy& categories,
                    AbsenceKind kind, WaitIndicator* wait);

    int number() const;
    bool refuse(const std::string& title, const std::string& text) const;
    // The command's checks; `what` names the register in its messages ("urlopów").
    bool mayOpen(RegisterMode mode, const std::string& what, const std::string& remedy) const;
    // Staff and (when editing) the card writer, after the window's own checks.
    void start(bool readOnly);
    // The employee's schedule; none (with the message shown) when he has none this month.
    const HarmEntry* scheduleOf(const CardEmployee& who) const;
    // Every day from `from` to `to` a day of employment; else the message is shown.
    bool employedThrough(const CardEmployee& who, const HarmEntry& entry, const xb::Date& from,
                         const xb::Date& to) const;
    // Another document of the employee in `file` touching the days (`except`: its own record).
    bool overlaps(AbsenceKind kind, int nrEw, const xb::Date& from, const xb::Date& to,
                  uint32_t except) const;
    std::unique_ptr<xb::Dataset> openDocuments(bool readOnly) const;

    // NowyAkc: the new document's number from `counter`; false with the message shown
    // (`what`: "urlopu" or "zwolnienia lekarskiego").
    bool beginInsert(const std::function<int()>& counter, const std::string& what);
    // EdytujAkc: the record locked until the save or the cancel (`lockedText` when another
    // desktop holds it); the dataset stands on it.
    bool beginEdit(uint32_t recno, const std::string& lockedText);
    void endEdit();
    // Runs `write` in one engine transaction under the package header's lock, unless the
    // package is closed (then `closed` is shown). Engine errors and the write's own reach
    // the caller, with nothing written.
    bool writeWhileOpen(const Message& closed, const std::function<void()>& write);
    // A save: under the wait box, `cards` then `rest` written by writeWhileOpen. A failure
    // of the cards or of the rest is told (`what`: "urlopu" or "zwolnienia") and nothing
    // is written. True when saved.
    bool saveWithCards(const Message& closed, const std::string& what, int days,
                       const std::function<void()>& cards, const std::function<void()>& rest);

    const Session& session_;
    Prompter& prompter_;
    const TDaneGrupy& categories_;
    const AbsenceKind kind_;
    WaitIndicator* wait_;
    bool readOnly_ = true;
    std::vector<CardEmployee> staff_;
    std::unique_ptr<AbsenceCards> cards_;
    bool inserting_ = false;
    double newId_ = 0;
    std::unique_ptr<xb::Dataset> locked_; // the record being changed, or a new one's table
};

int WholeNumber(double v);

} // namespace ewidor
