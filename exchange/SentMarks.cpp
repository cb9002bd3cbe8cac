/*
 * Records a delivery in the local tables. The bonus package header gets a signature (the user and
 * the sending time) and the sent state, and the group's overtime rows with NUMER 0 take the
 * month's delivery number. SignBonusPackage finds the header and signs it in its own transaction;
 * SignBonusHeader serves callers that already hold the table and record.
 */
#include "SentMarks.h"

#include "BonusPackage.h"
#include "Error.h"
#include "PackageNumber.h"
#include "PackageRows.h"
#include "PackageTables.h"
#include "Paths.h"
#include "Table.h"
#include "TextCut.h"
#include "Transaction.h"
#include "sql/Query.h"

#include <cstdio>

namespace ewidor {

std::string SentMarks::Signature(const Session& session, const SendingTime& now) {
    char when[32];
    // Date and time take 19 characters, e.g. "05.04.2026 09:07:03"; with the user name and two
    // blanks, CutText limits the whole to 40.
    std::snprintf(when, sizeof when, "%02d.%02d.%04d %02d:%02d:%02d", now.today.day,
                  now.today.month, now.today.year, now.hour, now.minute, now.second);
    return CutText(BonusPackage::UserName(session) + "  " + when, 40);
}

std::string SentMarks::SignBonusHeader(xb::Table& headers, uint32_t recno, const Session& session,
                                       const SendingTime& now) {
    // The record is locked before it is read and written back.
    headers.lock(recno);
    xb::Record header = headers.read(recno);
    const std::string signature = Signature(session, now);
    header.set("PODPIS", signature);
    header.set("STAN", std::string(1, BonusPackage::kSent));
    headers.write(recno, header);
    return signature;
}

void SentMarks::SignBonusPackage(const Session& session, const SendingTime& now) {
    auto headers =
        xb::Table::open(pathNoCase(session.YearDir, TablesOf(PackageKind::Bonuses).localHeader));
    const int numer = PackageNumber::Encode(session.GroupNumber, session.SelectedMonth);
    // Only the first header record of the package is signed. When none is found, NoRecord is
    // thrown with the table's path before any transaction starts.
    auto rows = RecordsOfPackage(*headers, numer);
    if (rows.empty())
        throw xb::Error(xb::ErrorCode::NoRecord, "Brak nagłówka paczki premii", headers->path());
    xb::Transaction transaction;
    SignBonusHeader(*headers, rows.front().recno, session, now);
    // Reached only after the header is written; a throw from the signing skips the commit.
    transaction.commit();
}

void SentMarks::MarkOvertimeSent(const Session& session) {
    xb::Query mark(session.dirs.DataRoot,
                   "UPDATE Godziny SET NUMER =:NumR WHERE (NUMER=0) AND (JEDN=:NrJ)");
    mark.setParam("NumR", static_cast<double>(PackageNumber::DeliveryNumber(
                              session.SelectedYear, session.GroupNumber, session.SelectedMonth)));
    mark.setParam("NrJ", static_cast<double>(session.GroupNumber));
    mark.execute();
}

} // namespace ewidor
