#pragma once
// "&Wypełnij": the standard distribution of a month's schedules. Single-shift employees
// get the daily norm (scaled by their share of full time) on working days, Saturdays,
// Sundays, holidays and the year's extra days as the calendar says; four-brigade
// employees get their rotation; employees in continuous operation are left as they are.
#include "FourBrigadeGenerator.h"
#include "Prompter.h"
#include "ScheduleGrid.h"
#include "Session.h"

namespace ewidor {

class StandardDistribution {
public:
    // The norm of a working day for a share of full time: norm * etat / 100 to the
    // nearest minute, halves to even.
    static int ScaledNorm(int normMinutes, double etat);
    // Fills a single-shift row; days with a card, a vacation or a sick leave stay as they are.
    static void FillSingleShift(ScheduleRow& row, int normMinutes, const Session& session);
    // The warnings about employees not employed at the end of the previous month, then
    // every row filled.
    static void Fill(ScheduleGrid& grid, int normMinutes, const Session& session,
                     Prompter& prompter, FourBrigadeGenerator& generator);
};

} // namespace ewidor
