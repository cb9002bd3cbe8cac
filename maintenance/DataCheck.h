#pragma once
// The data check of the renovation: the employee names kept in cards, vacations, sick
// leaves and schedules made equal to the employee table, and daily cards that lost
// their package number given one again.
//
// Cards of a package that is already archived move to the archive: first written
// there, then removed from the daily cards, so an interruption leaves a card twice
// rather than nowhere.
#include "Prompter.h"
#include "WaitIndicator.h"

#include <string>

namespace ewidor {

enum class DataResult { NotChecked, Correct, Corrected };

class DataCheck {
public:
    DataCheck(std::string dataRoot, std::string yearDir, Prompter& prompter, WaitIndicator& wait)
        : dataRoot_(std::move(dataRoot)), yearDir_(std::move(yearDir)), prompter_(prompter),
          wait_(wait) {}

    static std::string ResultLine(DataResult result);
    // Whether the year has daily or archived cards to check.
    bool Applies() const;
    DataResult Run();

private:
    std::string dataRoot_;
    std::string yearDir_;
    Prompter& prompter_;
    WaitIndicator& wait_;
};

} // namespace ewidor
