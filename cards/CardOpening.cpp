/*
 * Gathers what the card windows and the card import need before they start. CardStaff reads the
 * group's employees from KOS.DBF, and CardRightsRefusal and CardOpeningRefusal each return the
 * first check that fails as a Message, or nothing. HoldForRun takes the package header for a bulk
 * run and reports a locked or closed month through the prompter. EntryContextOf copies the
 * session's month, day range and switches into a CardEntryContext.
 */
#include "CardOpening.h"

#include "ClosedMonthGuard.h"
#include "Dataset.h"
#include "Error.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "ReferenceFields.h"

namespace ewidor {

std::vector<CardEmployee> CardStaff(const std::string& dataRoot, int group,
                                    const TDaneGrupy& categories) {
    xb::OpenOptions options;
    options.readOnly = true;
    // The table is opened read-only and scanned whole; only records whose JEDN equals the group
    // are kept, in table order.
    xb::Dataset kos(pathNoCase(dataRoot, "KOS.DBF"), options);
    kos.open();
    std::vector<CardEmployee> staff;
    for (bool more = kos.first(); more; more = kos.next()) {
        const xb::Record& r = kos.current();
        if (static_cast<int>(r.number("JEDN")) != group) continue;
        CardEmployee e;
        e.nrEw = static_cast<int>(r.number("NR_EW"));
        e.name = Pracownik(r);
        // The category is set only when STATUS is found among the group's categories; otherwise
        // the employee keeps the default category.
        if (auto at = categories.find(static_cast<int>(r.number("STATUS"))))
            e.category = categories.at(*at);
        e.homeCostCentre = r.text("ST_KOSZ");
        e.homeDepartment = r.text("ODDZIAL");
        e.homeOrder = static_cast<int>(r.number("ZL_ID"));
        e.status = static_cast<int>(r.number("STATUS"));
        e.etat = r.number("ETAT");
        staff.push_back(e);
    }
    return staff;
}

std::optional<Message> CardRightsRefusal(const Session& s) {
    // Rights come before the group check, so a user without rights never sees the choose-a-group
    // message; a service sign-in skips the per-group allowance.
    if (!s.SignedIn() || !s.RightsValid || !s.User()->rights.EdycjaZbior ||
        !(s.ServiceSignIn || s.User()->AllowsGroup(s.GroupNumber)))
        return Message{"Uwaga !", "Brak uprawnień do edycji dziennych kart pracy !"};
    if (s.GroupNumber == 0) return Message{"Uwaga !", "Proszę najpierw wybrać grupę pracowników !"};
    return std::nullopt;
}

std::optional<Message> CardOpeningRefusal(const Session& s, int numer, size_t staff,
                                          bool schedulesPresent, bool filling) {
    // The year's reference tables are checked first, then the month state, staff and schedules,
    // and the first failure wins.
    if (!existsNoCase(s.YearDir, "Stakosz.dbf") || !existsNoCase(s.YearDir, "Katzlec.dbf")) {
        std::string year = std::to_string(s.SelectedYear);
        std::string what =
            filling ? "Uzupełnienie dziennych kart pracy na rok " + year + " jest niemożliwe,"
                    : "Edycja dziennych kart pracy na rok " + year + " jest niemożliwa,";
        return Message{"Uwaga !", what +
                                      "\n              dopóki nie WCZYTASZ zbiorów z centrali.\n\n"
                                      "Proszę wybrać \"Kopiowanie zbiorów z centrali\" z menu "
                                      "\"System\"  !"};
    }
    // State 'A' asks for unarchiving and opening, 'Z' for opening; any other state passes.
    char state = ClosedMonthGuard::PackageState(s.YearDir, numer);
    if (state == 'A')
        return Message{
            "Uwaga !",
            "Aby dokonać zmian w tym miesiącu, należy najpierw \"odarchiwować\" i otworzyć " +
                s.MonthLabel + " !"};
    if (state == 'Z')
        return Message{"Uwaga !", "Aby dokonać zmian w tym miesiącu, należy najpierw otworzyć " +
                                      s.MonthLabel + " !"};
    if (staff == 0)
        return Message{"Uwaga !", s.GroupName + "\n\nnie ma zapisanego żadnego pracownika !"};
    if (!schedulesPresent)
        return Message{"Uwaga !",
                       "   Brak harmonogramów pracy na " + s.MonthLabel +
                           " r. !\n\nProszę wybrać \"Normy czasu pracy\" z menu \"Miesiąc\"  !"};
    return std::nullopt;
}

// Only a RecordLocked error becomes a message with an empty hold and no closed state; any other
// engine error propagates to the caller.
RunHold HoldForRun(const CardEntryContext& c, const std::string& what, Prompter& prompter) {
    RunHold out;
    try {
        out.header = std::make_unique<PackageHeaderHold>(c.yearDir, c.packageNumber);
    } catch (const xb::Error& e) {
        if (e.code() != xb::ErrorCode::RecordLocked) throw;
        Message m = ClosedMonthGuard::HeldText(what, c.monthLabel);
        prompter.ShowMessage(m.title, m.text);
        return out;
    }
    const char state = out.header->State();
    if (state != 'Z' && state != 'A') return out;
    // The hold is dropped once the month is found closed or archived, so a refused run keeps
    // nothing held while its message shows.
    out.header.reset();
    Message m = ClosedMonthGuard::ClosedText(what, c.monthLabel);
    prompter.ShowMessage(m.title, m.text);
    out.closedState = state;
    return out;
}

CardEntryContext EntryContextOf(const Session& s, int numer) {
    CardEntryContext c;
    c.yearDir = s.YearDir;
    c.packageNumber = numer;
    c.year = s.SelectedYear;
    c.month = s.SelectedMonth;
    c.monthLabel = s.MonthLabel;
    // The month's first and last days depend on the settlement day in the parameters, not only on
    // the calendar month.
    DayRange days = PackageNumber::Days(s.SelectedYear, s.SelectedMonth, s.params.DzienRozliczenia);
    c.firstDay = days.first;
    c.lastDay = days.last;
    const Settings& st = s.settings;
    c.switches = {st.SobotySwiateczne, st.DodatekSwDodatkoweDniWolne, st.JestDodatek50,
                  st.MoznaEdytowacSetki};
    c.jestMacierzysteZlecenie = st.JestMacierzysteZlecenie;
    // Departments are editable only when the fixed-departments parameter is off.
    c.departmentListEnabled = !s.params.StaleOddzialy;
    c.yearSplit = st.KwiecienKoncemRoku;
    return c;
}

} // namespace ewidor
