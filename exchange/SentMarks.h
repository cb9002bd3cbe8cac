#pragma once
// What a delivery changes in the site's own tables: the bonus header signed and set to sent,
// and the group's overtime rows given their delivery number. Every way of sending marks the
// same way, inside the caller's transaction when there is one.
#include "Field.h"
#include "Session.h"

#include <cstdint>
#include <string>

namespace xb {
class Table;
}

namespace ewidor {

// The workstation's date and time when the delivery starts (the bonus signature carries it).
struct SendingTime {
    xb::Date today;
    int hour = 0, minute = 0, second = 0;
};

class SentMarks {
public:
    // The bonus header's signature: surname, first name, two blanks, date and time, 40 characters.
    static std::string Signature(const Session& session, const SendingTime& now);
    // Signs header record `recno` of the local bonus headers; returns the signature.
    static std::string SignBonusHeader(xb::Table& headers, uint32_t recno, const Session& session,
                                       const SendingTime& now);
    // Signs the selected month's bonus package in its own transaction; engine errors reach the
    // caller.
    static void SignBonusPackage(const Session& session, const SendingTime& now);
    // Gives the selected group's unsent overtime rows the delivery number of the selected month.
    static void MarkOvertimeSent(const Session& session);
};

} // namespace ewidor
