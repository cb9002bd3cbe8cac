#pragma once
// The main-window commands of the reviews: "&Przegląd" > "&Dziennych kart pracy" opens
// the month review grid and "&Sumy dziennych kart pracy" the sums window in review mode,
// each after the sign-in and the renovation flag are checked. The printouts' commands
// take the period window and the sums window in print mode through the functions below.
#include "PeriodCards.h"
#include "PeriodSums.h"

#include <optional>

namespace ewidor {

class TGlowny;

void AddReviewCommands(TGlowny& window);
void OpenMonthReview(TGlowny& window);
void OpenPeriodSums(TGlowny& window);
// The period window; the chosen employee and the working table when it ended with
// "&Podgląd" (the caller prints, then deletes the table with PeriodCards::Remove).
std::optional<CardPrintChoice> ChooseCardPrintout(TGlowny& window);
// The sums window in print mode; the result when computed (the wait box is still open;
// the caller prints, then deletes both tables with PeriodSums::Remove).
std::optional<PeriodResult> ComputePrintSums(TGlowny& window);

} // namespace ewidor
