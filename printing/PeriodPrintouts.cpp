/*
 * Connects the period printouts to the main window. Each one first checks DataAvailable and lets
 * the window compute its working tables. It then reads the tables from the year directory and
 * passes the rows to the report builder. A Cleanup object deletes those tables when the function
 * returns, whether by a normal return, an early return or an exception, and only after the report
 * has been built from them.
 */
#include "PeriodPrintouts.h"

#include "DailyCardsReport.h"
#include "PeriodSumsReport.h"
#include "PrintCommands.h"
#include "ReviewCommands.h"
#include "TGlowny.h"

#include <filesystem>

namespace ewidor {
namespace {

// Runs `remove` when the printout leaves, whichever way.
template <class Remove> struct Cleanup {
    Remove remove;
    // The destructor runs the callable, so removal follows the scope's end on every path out.
    ~Cleanup() { remove(); }
};
// Lets `Cleanup name{lambda}` deduce the lambda's type, which cannot be written out.
template <class Remove> Cleanup(Remove) -> Cleanup<Remove>;

std::string inDir(const std::string& dir, const std::string& name) {
    // Joins with the platform's path separator, whether or not dir ends in one.
    return (std::filesystem::path(dir) / name).string();
}

} // namespace

std::optional<Report> DailyCardsPrintout(TGlowny& main) {
    // Returns before any window opens while a renovation or headquarters load is busy.
    if (!DataAvailable(main)) return std::nullopt;
    const std::optional<CardPrintChoice> choice = ChooseCardPrintout(main);
    if (!choice) return std::nullopt;
    const Session& session = main.CurrentSession();
    // Created only once a choice exists, so a cancelled choice removes nothing; it refers to
    // session and choice, both declared earlier and so destroyed after it.
    Cleanup removeTable{[&] { PeriodCards::Remove(session.YearDir, choice->CardPrintTable); }};
    const std::vector<xb::Record> cards =
        PeriodCards::CardsOf(inDir(session.YearDir, choice->CardPrintTable), choice->nrEw);
    if (cards.empty()) { // the period window offers only employees with cards
        // The wait box is closed before the message is shown.
        main.Wait().Close();
        main.Messages().ShowMessage(PeriodCards::kNoCardsTitle, PeriodCards::kNoCardsText);
        return std::nullopt;
    }
    LineNames names;
    names.Load(session.YearDir);
    return DailyCardsReport::Build(session, *choice, cards, names, TodayDate());
}

std::optional<Report> PeriodSumsPrintout(TGlowny& main, bool detailed) {
    if (!DataAvailable(main)) return std::nullopt;
    const std::optional<PeriodResult> period = ComputePrintSums(main);
    if (!period) return std::nullopt;
    const Session& session = main.CurrentSession();
    // Removes every working table of this period, not just the one read below.
    Cleanup removeTables{[&] { PeriodSums::Remove(session.YearDir, *period); }};
    main.Wait().Step(6);
    const std::vector<LoadLine> loads =
        PeriodSums::ReadLoads(inDir(session.YearDir, period->PeriodLoadTable));
    LineNames names;
    names.Load(session.YearDir);
    // The general report needs only the load lines; the detailed one also reads every card of
    // PeriodSumTable.
    if (!detailed) return PeriodSumsReport::General(session, *period, loads, names, TodayDate());
    return PeriodSumsReport::Detailed(
        session, *period, PeriodCards::AllCards(inDir(session.YearDir, period->PeriodSumTable)),
        loads, names, TodayDate());
}

} // namespace ewidor
