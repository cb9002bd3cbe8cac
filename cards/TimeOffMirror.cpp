/*
 * Keeps the records in Urlopy.dbf with the two codes, for one package, employee and day, in step
 * with the card's ODB_U and ODB15_U amounts. PlanMirror compares the matching records with the
 * wanted amounts and returns the record numbers to delete and the records to write. TimeOffMirror
 * reads the matching records, applies a plan under record locks, and can delete all matching
 * records of a day. Minutes are stored split into GODZIN and MINUT.
 */
#include "TimeOffMirror.h"

#include "CardLayout.h"
#include "Error.h"
#include "Paths.h"
#include "Table.h"

#include <cmath>

namespace ewidor {
namespace {

// Read keeps only records whose trimmed KOD equals one of these two codes.
constexpr const char* kOneToOne = "10";
constexpr const char* kOneAndHalf = "0G";

} // namespace

// oneToOne comes from ODB_U, oneAndHalf from ODB15_U.
TimeOff TimeOff::Of(const xb::Record& card) {
    return {CardLayout::Pair(card, "ODB_U"), CardLayout::Pair(card, "ODB15_U")};
}

// At most the first two matching records are reused. For example, with records 5 ("10", 60), 8
// ("0G", 30) and 9 ("10", 15), and now 90 and 0: 9 is removed, 5 is rewritten with 90, and 8 is
// removed.
MirrorPlan PlanMirror(const std::vector<MirrorRecord>& existing, int previousTotal, TimeOff now) {
    MirrorPlan plan;
    // previousTotal matters only here: when it is nonzero and the new total is zero, every
    // matching record is removed below.
    if (previousTotal == 0 && now.total() == 0) return plan;
    std::vector<MirrorRecord> kept(existing.begin(),
                                   existing.begin() + std::min<size_t>(2, existing.size()));
    for (size_t i = kept.size(); i < existing.size(); ++i)
        plan.remove.push_back(existing[i].recno);
    if (now.total() == 0) {
        for (const MirrorRecord& r : kept)
            plan.remove.push_back(r.recno);
        return plan;
    }
    std::vector<MirrorWrite> wanted;
    if (now.oneToOne > 0) wanted.push_back({0, kOneToOne, now.oneToOne});
    if (now.oneAndHalf > 0) wanted.push_back({0, kOneAndHalf, now.oneAndHalf});
    // This shortcut applies only to a single kept record; two records that already match are still
    // written again.
    if (wanted.size() == 1 && kept.size() == 1 && kept[0].kod == wanted[0].kod &&
        kept[0].minutes == wanted[0].minutes)
        return plan; // already as it should be
    for (size_t i = 0; i < wanted.size(); ++i) {
        // Record numbers are reused in order, so a kept record may take on the other code.
        if (i < kept.size()) wanted[i].recno = kept[i].recno;
        plan.write.push_back(wanted[i]);
    }
    for (size_t i = wanted.size(); i < kept.size(); ++i)
        plan.remove.push_back(kept[i].recno);
    return plan;
}

TimeOffMirror::TimeOffMirror(std::string yearDir, int packageNumber, std::function<int()> nextId)
    : yearDir_(std::move(yearDir)), packageNumber_(packageNumber), nextId_(std::move(nextId)) {}

std::string TimeOffMirror::path() const {
    return pathNoCase(yearDir_, "Urlopy.dbf");
}

// Scans every record read-only and skips deleted ones. Minutes are GODZIN*60+MINUT, rounded: 1 and
// 30 give 90.
std::vector<MirrorRecord> TimeOffMirror::Read(int nrEw, const xb::Date& day) {
    auto table = xb::Table::open(path(), xb::OpenOptions{.readOnly = true});
    std::vector<MirrorRecord> out;
    const uint32_t count = table->recordCount();
    for (uint32_t recno = 1; recno <= count; ++recno) {
        xb::Record r = table->read(recno);
        if (r.deleted()) continue;
        const std::string kod = trim(r.text("KOD"));
        // NUMER and NR_EW are numeric fields, so they are rounded before they are compared with
        // the ints.
        if (std::lround(r.number("NUMER")) != packageNumber_ ||
            std::lround(r.number("NR_EW")) != nrEw || r.date("OD_DNIA") != day ||
            (kod != kOneToOne && kod != kOneAndHalf))
            continue;
        out.push_back({recno, kod,
                       static_cast<int>(std::lround(r.number("GODZIN") * 60 + r.number("MINUT")))});
    }
    return out;
}

void TimeOffMirror::Update(int nrEw, const std::string& name, const xb::Date& day,
                           int previousTotal, TimeOff now) {
    // The same early exit as in PlanMirror, which also skips reading the file.
    if (previousTotal == 0 && now.total() == 0) return;
    apply(PlanMirror(Read(nrEw, day), previousTotal, now), nrEw, name, day);
}

// Deletes every matching record, whatever its amount; the empty name is never written because this
// plan has no writes.
void TimeOffMirror::RemoveAll(int nrEw, const xb::Date& day) {
    MirrorPlan plan;
    for (const MirrorRecord& r : Read(nrEw, day))
        plan.remove.push_back(r.recno);
    apply(plan, nrEw, "", day);
}

void TimeOffMirror::apply(const MirrorPlan& plan, int nrEw, const std::string& name,
                          const xb::Date& day) {
    if (plan.empty()) return;
    auto table = xb::Table::open(path());
    auto hold = [&](uint32_t recno) {
        if (!table->tryLock(recno))
            throw xb::Error(xb::ErrorCode::RecordLocked,
                            "Urlop jest edytowany przez innego użytkownika", path());
    };
    // The locks stay until the caller's transaction ends.
    for (uint32_t recno : plan.remove) {
        hold(recno);
        table->setDeleted(recno, true);
    }
    for (const MirrorWrite& w : plan.write) {
        // An existing record is read again so that its other fields keep their values; a new one
        // starts from a blank record.
        xb::Record r = w.recno ? table->read(w.recno) : table->blankRecord();
        r.set("NUMER", static_cast<double>(packageNumber_));
        r.set("KOD", w.kod);
        r.set("NR_EW", static_cast<double>(nrEw));
        r.set("OD_DNIA", day);
        r.set("DO_DNIA", day);
        r.set("OPIS_OBIEK", name);
        // 95 minutes are written as GODZIN 1 and MINUT 35.
        r.set("GODZIN", static_cast<double>(w.minutes / 60));
        r.set("MINUT", static_cast<double>(w.minutes % 60));
        if (w.recno) {
            hold(w.recno);
            table->write(w.recno, r);
        } else {
            // nextId_ is called once for each appended record; reused records keep their ID_UR.
            r.set("ID_UR", static_cast<double>(nextId_()));
            table->append(r);
        }
    }
}

} // namespace ewidor
