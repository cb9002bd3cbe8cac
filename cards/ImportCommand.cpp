/*
 * Runs a card import from the command line, without a window. Parse turns name-value argument
 * pairs into ImportCommandArgs. Run configures the session, selects the year, group and month, and
 * checks that the package may be opened and that its header is neither held elsewhere nor closed.
 * It then hands the file to CardImport. Problems before the import are thrown as Stop and printed
 * as one line on the error stream. Refusals of single cards go to the output stream with a
 * summary, and the return value tells whether all cards were written, some were refused, or the
 * run stopped.
 */
#include "ImportCommand.h"

#include "CardImport.h"
#include "CardOpening.h"
#include "CardTable.h"
#include "Dataset.h"
#include "Error.h"
#include "ExtraDays.h"
#include "FlagFile.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "SessionControl.h"
#include "Startup.h"

#include <charconv>
#include <cstring>
#include <ostream>

namespace ewidor {
namespace {

// Messages of a command run go to the error stream; nobody answers questions.
class StreamPrompter : public Prompter {
public:
    explicit StreamPrompter(std::ostream& err) : err_(err) {}
    void ShowMessage(const std::string& title, const std::string& text) override {
        err_ << CardImport::OneLine(trim(title), text) << "\n";
    }
    // Every question is answered no after its text is printed, so a step that asks before going on
    // does not go on.
    bool Ask(const std::string& title, const std::string& text, bool) override {
        ShowMessage(title, text);
        return false;
    }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }

private:
    std::ostream& err_;
};

// Thrown to end the run with a title and text, which Run prints as one line before returning
// kStopped.
struct Stop {
    std::string title, text;
};

// Accepts only a whole decimal int with nothing after it: "12" gives 12, while "12a" or an
// out-of-range value gives none.
std::optional<int> number(const char* text) {
    int value = 0;
    const char* end = text + std::strlen(text);
    auto [last, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || last != end) return std::nullopt;
    return value;
}

// Looks the group up by NUMER in Jedn.dbf of the data root, opened read-only; a missing table or
// group stops the run.
std::string groupName(const std::string& dataRoot, int group) {
    auto path = findNoCase(dataRoot, "Jedn.dbf");
    if (!path) throw Stop{"Błąd !", "Brak tabeli grup Jedn.dbf w " + dataRoot};
    xb::OpenOptions options;
    options.readOnly = true;
    xb::Dataset groups(*path, options);
    groups.open();
    if (!groups.locate({{"NUMER", static_cast<double>(group)}}))
        throw Stop{"Błąd !", "Nie ma grupy " + std::to_string(group) + " !"};
    return groups.text("NAZWA");
}

int run(const ImportCommandArgs& args, const ScheduleSource& schedules, std::ostream& out,
        std::ostream& err) {
    Session session;
    StreamPrompter prompter(err);
    Startup startup(session, prompter);
    // A false return from a startup step stops the run with kStopped and no further message here.
    if (!startup.LocateConfiguration(asDirectory(args.configDir))) return ImportCommand::kStopped;
    startup.ReadSettings();
    startup.DeriveDirectories();
    startup.BuildYearList();
    TDane data;
    // Grupy.dbf must be present in the data root before the data module is created.
    if (session.dirs.DataRoot.empty() || !existsNoCase(session.dirs.DataRoot, "Grupy.dbf"))
        throw Stop{"System źle skonfigurowany !",
                   "Błędnie określono położenie katalogu z bazami systemu !"};
    if (!startup.CreateDataModule(data)) return ImportCommand::kStopped;
    // The year must be one of those found by BuildYearList.
    if (std::find(session.Years.begin(), session.Years.end(), args.year) == session.Years.end())
        throw Stop{"Uwaga !", "Nie ma katalogu roku " + std::to_string(args.year) + " !"};
    startup.SelectYear(data, args.year);
    session.extraDays.Load(session.YearDir, data.QDniGS.sql());
    session.GroupNumber = args.group;
    session.GroupName = groupName(session.dirs.DataRoot, args.group);
    session.SelectedMonth = args.month;
    session.YearText = std::to_string(args.year);
    session.MonthLabel =
        std::string(SessionControl::kMonths[args.month - 1]) + " " + session.YearText;
    // The package number from group and month keys the schedule, the opening check and the header
    // hold below.
    const int numer = PackageNumber::Encode(args.group, args.month);

    std::vector<CardEmployee> staff = CardStaff(session.dirs.DataRoot, args.group, data.Grupy());
    std::optional<ScheduleLookup> schedule = schedules(session, data, numer);
    // The refusal depends on the staff count and on whether a schedule was found.
    if (auto refusal = CardOpeningRefusal(session, numer, staff.size(), schedule.has_value()))
        throw Stop{refusal->title, refusal->text};
    // A busy Renovation or HqLoad flag stops the run.
    for (FlagKind kind : {FlagKind::Renovation, FlagKind::HqLoad})
        if (FlagFile::Check(session.dirs.DataRoot, kind, prompter) == FlagState::Busy)
            return ImportCommand::kStopped;

    // The whole import holds the package header, so no desktop closes the month under it.
    std::optional<PackageHeaderHold> hold;
    // Holding fails with RecordLocked when another desktop holds the header, which becomes the
    // held message; any other error goes on to Run.
    try {
        hold.emplace(session.YearDir, numer);
    } catch (const xb::Error& e) {
        if (e.code() != xb::ErrorCode::RecordLocked) throw;
        Message m = ClosedMonthGuard::HeldText("Import kart", session.MonthLabel);
        throw Stop{m.title, m.text};
    }
    // A header in state 'Z' or 'A' gets the closed-month message.
    if (hold->State() == 'Z' || hold->State() == 'A') {
        Message m = ClosedMonthGuard::ClosedText("Import kart", session.MonthLabel);
        throw Stop{m.title, m.text};
    }

    CardReferences references;
    references.Load(session.YearDir, args.month);
    CardTable cards(CardTable::PathIn(session.YearDir));
    CardEntryContext context = EntryContextOf(session, numer);
    CardEntry entry(context, cards, references, session.holidays, session.extraDays, *schedule);
    entry.guard().setEnabled(false); // a bulk writer: the header is held above

    // Refused cards each leave one line in the report; the written and refused counts feed the
    // summary and the exit code.
    ImportReport report = CardImport(entry, cards, references, staff).Run(args.file);
    for (const auto& line : report.refusals)
        out << line << "\n";
    out << "Zapisano kart: " << report.written << ", odrzucono: " << report.refused << ".\n";
    return report.refused == 0 ? ImportCommand::kAllWritten : ImportCommand::kSomeRefused;
}

} // namespace

// Arguments come in name-value pairs starting at argv[0], so only the options are passed. A name
// without a value, a non-number for group, year or month, or an unknown name fails with a message
// in error.
bool ImportCommand::Parse(int argc, char** argv, ImportCommandArgs& args, std::string& error) {
    for (int i = 0; i < argc; ++i) {
        std::string name = argv[i];
        if (i + 1 >= argc) {
            error = "Brak wartości parametru " + name;
            return false;
        }
        const char* value = argv[++i];
        // Parsed for every value but enforced only for the numeric options.
        std::optional<int> n = number(value);
        if (name == "--import-cards")
            args.file = value;
        else if (name == "--config-dir")
            args.configDir = value;
        else if ((name == "--group" || name == "--year" || name == "--month") && !n) {
            error = "Niepoprawna wartość parametru " + name + ": " + value;
            return false;
        } else if (name == "--group")
            args.group = *n;
        else if (name == "--year")
            args.year = *n;
        else if (name == "--month")
            args.month = *n;
        else {
            error = "Nieznany parametr: " + name;
            return false;
        }
    }
    // A year of 0 counts as missing; group and month are checked by ValidGroup and ValidMonth
    // below.
    if (args.file.empty() || args.configDir.empty() || args.year == 0) {
        error = "Wymagane parametry: --import-cards PLIK --config-dir KATALOG --group N --year R "
                "--month M";
        return false;
    }
    if (!PackageNumber::ValidGroup(args.group) || !PackageNumber::ValidMonth(args.month)) {
        error = "Niepoprawny numer grupy lub miesiąca";
        return false;
    }
    return true;
}

// A Stop, an ImportError and any other std::exception each end as one line on the error stream and
// kStopped. An ImportError is printed bare, the others with the "Błąd !" prefix, and any other
// exception type escapes.
int ImportCommand::Run(const ImportCommandArgs& args, const ScheduleSource& schedules,
                       std::ostream& out, std::ostream& err) {
    try {
        return run(args, schedules, out, err);
    } catch (const Stop& stop) {
        err << CardImport::OneLine(stop.title, stop.text) << "\n";
    } catch (const ImportError& e) {
        err << e.what() << "\n";
    } catch (const std::exception& e) {
        err << "Błąd ! " << e.what() << "\n";
    }
    return kStopped;
}

} // namespace ewidor
