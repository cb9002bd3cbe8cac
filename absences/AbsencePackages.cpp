/*
 * Reads the absence packages' tables without changing them: header lookup, state, the document
 * count and list, and the record-only vacation codes. Every call opens its table afresh and scans
 * every record. A missing table gives the empty answer instead of an error. A record belongs to a
 * package when its NUMER, rounded to a whole number, equals the package number.
 */
#include "AbsencePackages.h"

#include "Dataset.h"
#include "Paths.h"

namespace ewidor {
namespace {

int whole(double v) {
    // Rounds half away from zero, so a stored 12.0 or 11.9999 both give 12.
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

// Runs `visit` on every live record of the table with this NUMER.
template <class Visit> void eachOfPackage(const std::string& path, int numer, Visit&& visit) {
    // Opened read-only, so a scan never takes the header or document locks the writers use.
    xb::Dataset data(path, xb::OpenOptions{.readOnly = true});
    data.open();
    for (bool more = data.first(); more; more = data.next())
        if (whole(data.number("NUMER")) == numer) visit(data.current());
}

} // namespace

const char* AbsencePackages::DocumentFile(AbsenceKind kind) {
    return kind == AbsenceKind::Vacation ? "Urlopy.dbf" : "Zwoln.dbf";
}

const char* AbsencePackages::HeaderFile(AbsenceKind kind) {
    return kind == AbsenceKind::Vacation ? "Nag_UR.dbf" : "Nag_ZW.dbf";
}

std::optional<AbsenceHeader> AbsencePackages::Header(const std::string& yearDir, AbsenceKind kind,
                                                     int numer) {
    auto path = findNoCase(yearDir, HeaderFile(kind));
    // No header table means no header, which State reads as open.
    if (!path) return std::nullopt;
    std::optional<AbsenceHeader> found;
    eachOfPackage(*path, numer, [&](const xb::Record& r) {
        // The first matching record wins; later records with the same NUMER are passed over.
        if (found) return;
        AbsenceHeader h;
        h.numer = numer;
        h.opis = r.text("OPIS");
        h.dataModyf = r.date("DATA_MODYF");
        h.nazwisko = r.text("NAZWISKO");
        h.liczbaDok = whole(r.number("LICZBA_DOK"));
        std::string stan = r.text("STAN");
        // An empty STAN reads as open, like a missing header.
        h.stan = stan.empty() ? 'O' : stan[0];
        h.rokBiez = r.text("ROK_BIEZ");
        h.mcBiez = r.text("MC_BIEZ");
        found = h;
    });
    return found;
}

char AbsencePackages::State(const std::string& yearDir, AbsenceKind kind, int numer) {
    auto header = Header(yearDir, kind, numer);
    return header ? header->stan : 'O';
}

std::string AbsencePackages::StateLabel(char state) {
    switch (state) {
    case 'O':
        return "otwarta";
    case 'Z':
        return "zamknięta";
    case 'W':
        return "wysłana";
    default:
        // Any other character, including "A", gets an empty label.
        return "";
    }
}

int AbsencePackages::CountDocuments(const std::string& yearDir, AbsenceKind kind, int numer) {
    auto path = findNoCase(yearDir, DocumentFile(kind));
    if (!path) return 0;
    int count = 0;
    eachOfPackage(*path, numer, [&](const xb::Record&) { ++count; });
    return count;
}

std::vector<AbsenceDocument> AbsencePackages::Documents(const std::string& yearDir,
                                                        AbsenceKind kind, int numer) {
    std::vector<AbsenceDocument> docs;
    auto path = findNoCase(yearDir, DocumentFile(kind));
    if (!path) return docs;
    const bool vacation = kind == AbsenceKind::Vacation;
    eachOfPackage(*path, numer, [&](const xb::Record& r) {
        // The two tables name their date fields differently: OD_DNIA/DO_DNIA for vacations,
        // DATA_OD/DATA_DO for sick leaves.
        docs.push_back({whole(r.number("NR_EW")), r.text("KOD"),
                        r.date(vacation ? "OD_DNIA" : "DATA_OD"),
                        r.date(vacation ? "DO_DNIA" : "DATA_DO")});
    });
    return docs;
}

std::vector<std::string> AbsencePackages::RecordOnlyVacationCodes(const std::string& yearDir) {
    std::vector<std::string> codes;
    auto path = findNoCase(yearDir, "KodyUZ.dbf");
    if (!path) return codes;
    xb::Dataset data(*path, xb::OpenOptions{.readOnly = true});
    data.open();
    for (bool more = data.first(); more; more = data.next())
        if (trim(data.text("NAZ_POLA")) == "EWIDENCJA") codes.push_back(trim(data.text("KOD")));
    return codes;
}

} // namespace ewidor
