#pragma once
// The archive of daily cards: archiving moves a closed month's cards from KARTYDZ to
// ARCHIWDZ ("Z" -> "A"), de-archiving moves them back ("A" -> "Z"). The direction is the
// header's as read under its lock, not the one shown when the window opened.
//
// The copy, the deletion and the header are one transaction: a failure or a killed
// process leaves every card of the package in exactly one of the two tables, the one the
// header's state names, so the month is either fully moved or untouched.
#include "MonthContext.h"

namespace ewidor {

class CardArchive {
public:
    CardArchive(Session& session, Prompter& prompter, MonthProgress progress = {});

    // The main window's precondition ("&Archiwum"): rights and a month that is not open.
    bool MayOpen();
    // The direction the session's state suggests: true when the month would be archived.
    bool Archiving() const;
    // True when this call moved the cards.
    bool Run();

private:
    bool lockHeader(HeaderEdit& header);
    void show(const Message& m) { prompter_.ShowMessage(m.title, m.text); }

    MonthContext context_;
    Session& session_;
    Prompter& prompter_;
    MonthProgress progress_;
};

} // namespace ewidor
