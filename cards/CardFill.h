#pragma once
// Filling empty working days: one run writes a standard main card (the day's norm on the
// home cost centre and department, and with JestMacierzysteZlecenie the home order) for
// every scheduled working day of the month that has no main card yet, for every
// employee of the categories the clerk ticks. Each card is classified as the daily card
// window classifies it (night, holiday and Saturday work for its day).
//
// A bulk writer: the month state is read again once before the run, not before every
// card. The cards go in by writes of whole employees (one transaction each), so a failure
// leaves the writes before it whole, drops the open one whole and names where it stopped;
// running the fill again writes exactly what is still missing. Days a vacation or a sick
// leave blocks (as the window's save check says) stay empty for the absence registers.
#include "CardEntry.h"
#include "Error.h"
#include "WaitIndicator.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ewidor {

// A category offered for the run: the distinct STATUS values of the group's staff.
struct FillCategory {
    int status = 0;
    std::string name;    // NAZ_GRUPY
    bool ticked = false; // preselected: the category has JEDNO_SK
    bool operator==(const FillCategory&) const = default;
};

// The two panels of the window's status bar while the run goes.
struct FillStatus {
    std::function<void(const std::string&)> employee, day;
};

struct FillOutcome {
    bool ran = false; // the run went through (the window closes)
    int written = 0;
    std::optional<char> monthState; // another desktop closed or archived the month meanwhile
};

class CardFill {
public:
    // `staff`: the group's employees in list order (by surname). `entry` carries the month,
    // the schedules and the references; it and `cards` must outlive this object.
    CardFill(CardEntry& entry, CardTable& cards, std::string groupName,
             std::vector<CardEmployee> staff, Prompter& prompter);

    // Ascending by category number.
    const std::vector<FillCategory>& Categories() const { return categories_; }

    // One write (a transaction) gathers the cards of whole employees until it holds this
    // many: syncing the disk once per write is what keeps a large group's run short.
    static constexpr int kCardsPerWrite = 1000;
    void SetCardsPerWrite(int cards) { cardsPerWrite_ = cards; }

    // The run for the ticked categories (by STATUS); its messages through the prompter.
    FillOutcome Run(const std::set<int>& ticked, WaitIndicator* wait = nullptr,
                    const FillStatus& status = {});

    // The cards the run writes for one employee: his scheduled working days without a
    // main card in `taken` and not blocked by `absences`.
    std::vector<xb::Record> MissingCards(const CardEmployee& employee,
                                         const std::set<xb::Date>& taken,
                                         const DayAbsences& absences,
                                         const std::function<void(int day)>& visit = {});

private:
    std::optional<std::string> fillAll(const std::set<int>& ticked, const DayAbsences& absences,
                                       WaitIndicator* wait, const FillStatus& status, int& written);
    static std::string failureText(const CardEmployee& at, const std::optional<xb::Date>& day,
                                   const CardEmployee& first, const xb::Error& error);
    xb::Record standardCard(const CardEmployee& employee, const xb::Date& day);
    void finalMessage(const std::set<int>& ticked, bool wroteAny);
    int daysOfMonth() const;

    CardEntry& entry_;
    CardTable& cards_;
    std::string groupName_;
    std::vector<CardEmployee> staff_;
    Prompter& prompter_;
    std::vector<FillCategory> categories_;
    int cardsPerWrite_ = kCardsPerWrite;
};

} // namespace ewidor
