/*
 * Opens a closed month again. MayOpen checks rights, the session's cached month state and the
 * month's schedules before the window opens. Run checks rights again, then inside one transaction
 * locks the package header and rereads its state, compares the employees on the monthly cards with
 * the group's staff, marks every card deleted and rewrites the header as open. Refusals and engine
 * errors are shown to the user and make Run return false. The session's month state changes only
 * when the header shows a different state, or after the commit.
 */
#include "MonthOpening.h"

#include "ClosingTexts.h"
#include "CrashPoints.h"
#include "Error.h"
#include "PackageCards.h"
#include "Transaction.h"

#include <cmath>
#include <set>

namespace ewidor {
namespace {

// Indent for each employee listed in a refusal.
const std::string kSix(6, ' ');

std::string blocked(const std::string& label) {
    return label + " r. jest zablokowany do otwarcia !\n\n";
}

} // namespace

MonthOpening::MonthOpening(Session& session, Prompter& prompter, MonthProgress progress)
    : context_(session), session_(session), prompter_(prompter), progress_(std::move(progress)) {}

bool MonthOpening::MayOpen() {
    if (!context_.MayWork(prompter_)) return false;
    const std::string& label = context_.Label();
    // The cached state can be stale; Run reads the header again under its lock.
    const char state = session_.MonthStates.at(session_.SelectedMonth);
    if (state == MonthStates::kOpen) {
        show({"Uwaga !", label + " r. jest już otwarty !"});
        return false;
    }
    if (state == MonthStates::kArchived) {
        show(closingtexts::DearchiveFirst(label));
        return false;
    }
    // Schedules are loaded for this group and month with the current state; without them the month
    // is refused.
    session_.HarmMca.Load({session_.dirs.DataRoot, session_.YearDir, session_.GroupNumber,
                           session_.SelectedMonth, state});
    if (session_.HarmMca.Present()) return true;
    show({"Uwaga !", "        Brak harmonogramów pracy na " + label +
                         " r. !\n\nNie można otworzyć miesiąca zamkniętego bez wprowadzonych "
                         "harmonogramów !\n\n" +
                         std::string(16, ' ') + label + " r. pozostał ZAMKNIĘTY !"});
    return false;
}

bool MonthOpening::lockHeader(HeaderEdit& header) {
    const std::string& label = context_.Label();
    try {
        // With no header, Edit is skipped and the record never enters edit, so the state below
        // falls back to open.
        if (header.Find()) header.Edit();
    } catch (const xb::Error& e) {
        // RecordLocked means another desktop holds the header, and is reported as that user
        // opening the month.
        if (e.code() == xb::ErrorCode::RecordLocked)
            show({"Uwaga !", "Inny użytkownik już otwiera " + label + " r. !"});
        else
            show({"Uwaga !", "Operacja chwilowo niemożliwa !\n\n(" + std::string(e.what()) +
                                 ")\n\n   Proszę spróbować później ..."});
        return false;
    }
    const char state =
        header.Record().state() == xb::DatasetState::Edit ? header.State() : MonthStates::kOpen;
    // Only a closed month goes on, with the header still held in edit.
    if (state == MonthStates::kClosed) return true;
    // The edit is released and the state found is stored in the session, so the menus show what
    // the header says.
    header.Cancel();
    session_.MonthStates.set(session_.SelectedMonth, state);
    // Another desktop archived the month meanwhile: its cards lie in the archive, and opening
    // it now would leave an open month without its daily cards.
    if (state == MonthStates::kArchived)
        show(closingtexts::DearchiveFirst(label));
    else
        show({"Uwaga !", "Inny użytkownik już otworzył " + label + " r. !"});
    return false;
}

bool MonthOpening::staffMatches(const std::vector<GroupEmployee>& staff,
                                const std::vector<std::pair<int, std::string>>& cardEmployees) {
    const std::string& label = context_.Label();
    const std::string& group = session_.GroupName;
    std::set<int> members, carded;
    for (const auto& e : staff)
        members.insert(e.nrEw);
    // Ordered by name and then number, so the list is alphabetical and an employee with several
    // cards appears once.
    std::set<std::pair<std::string, int>> left;
    for (const auto& [nrEw, name] : cardEmployees) {
        carded.insert(nrEw);
        // The employee has a card in the package but is no longer in the group's staff.
        if (!members.count(nrEw)) left.emplace(name, nrEw);
    }
    if (!left.empty()) {
        std::string text =
            blocked(label) + "W tym miesiącu były zapisane między innymi karty pracy pracowników:";
        for (const auto& [name, nrEw] : left)
            text += "\n" + kSix + name + " - Nr ewid.: " + std::to_string(nrEw);
        text += "\nOni już nie figurują w katalogu pracowników grupy: " + group + ".\n\n" + label +
                " r.  można ewentualnie otworzyć dopiero po ponownym \nwpisaniu do ewidencji w/w "
                "pracowników.\n\n" +
                label + " r. pozostał ZAMKNIĘTY !";
        show({"Uwaga !", text});
        return false;
    }
    std::string newcomers;
    // The reverse case also blocks opening: a staff member with no card in the month. These are
    // listed in staff order, first name first.
    for (const auto& e : staff)
        if (!carded.count(e.nrEw))
            newcomers += "\n" + kSix + e.firstName + " " + e.surname +
                         " - Nr ewid.: " + std::to_string(e.nrEw);
    if (newcomers.empty()) return true;
    show({"Uwaga !", blocked(label) + "W katalogu pracowników grupy: " + group +
                         "\n są zapisani pracownicy:" + newcomers +
                         "\nOni nie pracowali w tym miesiącu !\n\n" + label +
                         " r.  można ewentualnie otworzyć dopiero po \nusunięciu z ewidencji w/w "
                         "pracowników.\n\n" +
                         label + " pozostał ZAMKNIĘTY !"});
    return false;
}

bool MonthOpening::Run() {
    // Rights are checked again here; Run does not depend on MayOpen having been called.
    if (!context_.MayWork(prompter_)) return false;
    const int numer = context_.Number();
    const std::string& label = context_.Label();
    try {
        // Declared before HeaderEdit, so the header's locks taken inside are held until the
        // transaction ends.
        xb::Transaction transaction;
        HeaderEdit header(session_.YearDir, numer);
        if (!lockHeader(header)) return false;
        auto paczki = xb::Table::open(context_.Path("PACZKI.DBF"));
        std::vector<PackageCard> cards = PackageCards::Read(*paczki, numer);
        std::vector<std::pair<int, std::string>> employees;
        // Card names are kept only for the refusal text of staffMatches.
        for (const PackageCard& c : cards)
            employees.emplace_back(static_cast<int>(std::lround(c.record.number("NR_EW"))),
                                   c.record.text("NAZWISKO"));
        if (!staffMatches(context_.Staff(), employees)) {
            // lockHeader succeeded, so the header is in edit and must be released on this refusal.
            header.Cancel();
            return false;
        }
        progress_.Status("Trwa otwieranie m-ca: " + label + " r.");
        for (const PackageCard& c : cards) {
            // Each card is locked before it is marked deleted; a lock held elsewhere throws
            // RecordLocked, which the handler below reports.
            paczki->lock(c.recno);
            paczki->setDeleted(c.recno, true);
        }
        MonthCrashPoint("opening-cards-deleted");
        xb::Dataset& h = header.Record();
        // The header gets the same values FindOrAppend gives a new header, plus state open.
        h.set("STAN", std::string(1, MonthStates::kOpen));
        h.set("LICZBA_DOK", 0.0);
        h.set("SPRAWDZONA", false);
        h.post();
        MonthCrashPoint("opening-header-posted");
        transaction.commit();
        MonthCrashPoint("opening-committed");
    } catch (const xb::Error& e) {
        show(e.code() == xb::ErrorCode::RecordLocked ? closingtexts::OperationElsewhere(label)
                                                     : closingtexts::TryLater(e.what()));
        return false;
    }
    // The cached state is set only after the commit, so a failed run leaves the session showing
    // closed.
    session_.MonthStates.set(session_.SelectedMonth, MonthStates::kOpen);
    show({"Uwaga !", label + " r. został otwarty !"});
    return true;
}

} // namespace ewidor
