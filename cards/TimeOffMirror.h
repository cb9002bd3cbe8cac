#pragma once
// In the emergency-overtime mode hours taken off on a daily card (GODB_U 1:1, GODB15_U
// 1.5:1) are mirrored in the vacations of the package as one-day records of the kinds "10"
// and "0G", so the vacation registers and the headquarters see them. The plan of what to
// do with the day's mirror records is a pure function; TimeOffMirror applies it to
// Urlopy.dbf. The caller runs it in the transaction of the card's own write.
#include "Record.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ewidor {

// A mirror record of the day as stored: its record number, kind and time in minutes.
struct MirrorRecord {
    uint32_t recno = 0;
    std::string kod;
    int minutes = 0;
};

// The card's time off in minutes: taken 1:1 and taken 1.5:1.
struct TimeOff {
    int oneToOne = 0, oneAndHalf = 0;
    int total() const { return oneToOne + oneAndHalf; }
    static TimeOff Of(const xb::Record& card);
};

struct MirrorWrite {
    uint32_t recno = 0; // 0: a new record
    std::string kod;    // "10" or "0G"
    int minutes = 0;
    bool operator==(const MirrorWrite&) const = default;
};

struct MirrorPlan {
    std::vector<uint32_t> remove;
    std::vector<MirrorWrite> write;
    bool empty() const { return remove.empty() && write.empty(); }
};

// What to do with the day's mirror records (in record order) when the card's time off goes
// from `previousTotal` minutes to `now` (a deleted card has none now).
MirrorPlan PlanMirror(const std::vector<MirrorRecord>& existing, int previousTotal, TimeOff now);

class TimeOffMirror {
public:
    // `nextId` gives ID_UR of a new record (the URLOPY counter).
    TimeOffMirror(std::string yearDir, int packageNumber, std::function<int()> nextId);

    // Brings the mirror of the employee's day in line with the card's time off. Throws
    // xb::Error when a record is held by another desktop or cannot be written; the caller's
    // transaction then takes back whatever was done.
    void Update(int nrEw, const std::string& name, const xb::Date& day, int previousTotal,
                TimeOff now);
    // Deletes every mirror record of the employee's day (a deleted series).
    void RemoveAll(int nrEw, const xb::Date& day);
    // The day's mirror records, in record order.
    std::vector<MirrorRecord> Read(int nrEw, const xb::Date& day);

private:
    std::string path() const;
    void apply(const MirrorPlan& plan, int nrEw, const std::string& name, const xb::Date& day);

    std::string yearDir_;
    int packageNumber_;
    std::function<int()> nextId_;
};

} // namespace ewidor
