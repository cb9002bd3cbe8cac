#pragma once
// "Kopiowanie zbiorów z Centrali" > "Wczytanie zbiorów": the reference files of ImportDir
// replace the categories of the data root and the year's cost centres, departments, absence
// codes, kinds of sick leave, table of permitted combinations (its index built anew) and
// calendar of extra days, and the central orders are merged into the year's catalogue.
//
// All or nothing: every file is checked and the new tables are built beside the old ones
// first; the renames and the orders' changes are one engine transaction, so a failure or a
// killed process leaves every table as it was. While the load runs the flag "FLAGA.CT" of the
// data root is held (other desktops find the data busy); a flag left by a killed load holds
// nobody's lock and is taken for the leftover it is.
#include "EventLog.h"
#include "Prompter.h"
#include "Session.h"
#include "WaitIndicator.h"

#include <memory>
#include <string>
#include <vector>

namespace ewidor {

class FlagFile;
class ReferenceStaging;
class TDane;
struct OrderMergeResult;
struct StagedFile;

class ReferenceLoad {
public:
    ReferenceLoad(Session& session, TDane& data, Prompter& prompter, WaitIndicator& wait)
        : session_(session), data_(data), prompter_(prompter), wait_(wait) {}

    // The checks, the load, the event and the closing message; true when the tables were
    // loaded (also when nothing changed). The staff check is the caller's afterwards.
    bool Run(const EventTime& now);
    // The lines of the closing message (what was updated).
    const std::vector<std::string>& Lines() const { return lines_; }

    static constexpr const char* kTitle = "Wczytywanie zbiorów z centrali";
    static constexpr const char* kFlagLine = "Flaga wczytywania\r\n";

private:
    bool mayRun();
    // Takes the site's tables exclusively for a moment and holds the flag; null when other
    // desktops work on them (the warning shown).
    std::unique_ptr<FlagFile> holdTables();
    void load(ReferenceStaging& staging);
    void addLine(const StagedFile& staged, const OrderMergeResult& merged,
                 const ReferenceStaging& staging);
    void refreshSession();
    void report(const EventTime& now);
    // The refusal of a load that changed nothing, with its remedy.
    void showFailure(const std::string& title, const std::string& why,
                     const std::string& remedy = {});

    Session& session_;
    TDane& data_;
    Prompter& prompter_;
    WaitIndicator& wait_;
    std::vector<std::string> lines_;
};

} // namespace ewidor
