/*
 * Moves one month's daily cards between the current table and the archive table under one
 * xb::Transaction, together with the month header. MayOpen checks rights and that the month is not
 * open. Run locks the header and takes the direction from the state read there. It refuses when
 * the destination already holds cards of the package; otherwise it moves them with progress and
 * crash points, then posts the new state and commits. The session's month state follows the locked
 * header and changes again after success.
 */
#include "CardArchive.h"

#include "ClosingTexts.h"
#include "CrashPoints.h"
#include "Error.h"
#include "PackageCards.h"
#include "Transaction.h"

#include <cmath>

namespace ewidor {
CardArchive::CardArchive(Session& session, Prompter& prompter, MonthProgress progress)
    : context_(session), session_(session), prompter_(prompter), progress_(std::move(progress)) {}

bool CardArchive::MayOpen() {
    if (!context_.MayWork(prompter_)) return false;
    if (session_.MonthStates.at(session_.SelectedMonth) != MonthStates::kOpen) return true;
    show({"Operacja niemożliwa !", context_.Label() + " r. jest otwarty !"});
    return false;
}

bool CardArchive::Archiving() const {
    return session_.MonthStates.at(session_.SelectedMonth) != MonthStates::kArchived;
}

bool CardArchive::lockHeader(HeaderEdit& header) {
    if (!header.Find()) {
        show({"Powiadom serwis !", "Operacja niemożliwa !\n\nNiespójność zbiorów !"});
        return false;
    }
    header.Edit();
    // The state read under the edit is stored in the session even when the lock is then refused.
    const char state = header.State();
    session_.MonthStates.set(session_.SelectedMonth, state);
    if (state == MonthStates::kClosed || state == MonthStates::kArchived) return true;
    // For an open month the edit is cancelled before the refusal is shown.
    header.Cancel();
    show({"Uwaga !", "Inny użytkownik już otworzył " + context_.Label() + " r. !"});
    return false;
}

bool CardArchive::Run() {
    if (!context_.MayWork(prompter_)) return false;
    const int numer = context_.Number();
    const std::string& label = context_.Label();
    bool archiving = true;
    try {
        xb::Transaction transaction;
        HeaderEdit header(session_.YearDir, numer);
        if (!lockHeader(header)) return false;
        // Closed means archive, and archived, the only other state lockHeader lets through, means
        // de-archive. Source and destination swap with this choice.
        archiving = header.State() == MonthStates::kClosed;
        xb::Dataset& h = header.Record();
        // SPRAWDZONA is cleared before the move and set again only together with the new STAN in
        // the same post.
        h.set("SPRAWDZONA", false);
        auto source = xb::Table::open(PackageCards::PathIn(session_.YearDir, !archiving));
        auto destination = xb::Table::open(PackageCards::PathIn(session_.YearDir, archiving));
        progress_.Status(
            std::string(archiving ? "Trwa archiwowanie m-ca: " : "Trwa odarchiwowanie m-ca: ") +
            label + " r.");
        // The gauge as the clerks know it: a tenth up front, then the copy and the deletion.
        // Cards of the package already in the destination break the rule that they lie in one
        // file only (a move cut short by a program without transactions): moving more would
        // double them, so the month is left as it is.
        if (PackageCards::Count(*destination, numer) != 0) {
            header.Cancel();
            show(closingtexts::CardsInBothFiles(label));
            return false;
        }
        const double d = destination->recordCount();
        const double s = static_cast<double>(PackageCards::Count(*source, numer));
        // Worked example: 100 cards in the destination and 50 to move give d + 2s = 200, a maximum
        // of 240 and an opening step of 20.
        progress_.Maximum(static_cast<int>(std::lround(1.2 * (d + 2 * s))));
        progress_.Step(static_cast<int>(std::lround(0.1 * (d + 2 * s))));
        int stage = 0;
        // The first callback, after the copy, steps by d + s (150 in the example). Later
        // callbacks, after the deletion, step by the count passed in.
        PackageCards::Move(*source, *destination, numer, [&](size_t moved) {
            if (stage++ == 0) {
                progress_.Step(static_cast<int>(d + s));
                MonthCrashPoint(archiving ? "archive-copied" : "dearchive-copied");
            } else {
                progress_.Step(static_cast<int>(moved));
                MonthCrashPoint(archiving ? "archive-deleted" : "dearchive-deleted");
            }
        });
        h.set("STAN", std::string(1, archiving ? MonthStates::kArchived : MonthStates::kClosed));
        h.set("SPRAWDZONA", true);
        h.post();
        MonthCrashPoint(archiving ? "archive-header-posted" : "dearchive-header-posted");
        transaction.commit();
        MonthCrashPoint(archiving ? "archive-committed" : "dearchive-committed");
    } catch (const xb::Error& e) {
        // A locked record gets the message that the operation runs elsewhere, and any other engine
        // error asks to try later.
        show(e.code() == xb::ErrorCode::RecordLocked ? closingtexts::OperationElsewhere(label)
                                                     : closingtexts::TryLater(e.what()));
        return false;
    }
    // This is reached only after the commit, so a failure leaves the session with the state
    // lockHeader stored.
    session_.MonthStates.set(session_.SelectedMonth,
                             archiving ? MonthStates::kArchived : MonthStates::kClosed);
    show({"Uwaga !", "Wszystkie dzienne karty pracy za " + label +
                         (archiving ? " r. zostały przeniesione do kartoteki archiwalnej."
                                    : " r. zostały przeniesione do kartoteki bieżącej.") +
                         "\n\nAby przyspieszyć działanie systemu należałoby przy najbliższej "
                         "okazji wykonać \"Renowację systemu\" z menu \"System\"."});
    return true;
}

} // namespace ewidor
