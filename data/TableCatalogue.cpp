/*
 * Describes the layout of every DBF table the program knows, in three sets: site tables in the
 * data root or a year directory, headquarters tables, and reference tables imported per year. The
 * Fields builder appends FieldDef entries in table order through chained calls. Helper functions
 * build each table's field list, and buildSite, buildHq and buildReference wrap them in TableDef
 * records with directory kind, description, tags, index kind, code page and optional flag.
 * TableCatalogue builds the three sets once in its constructor and answers lookups by table or
 * file name. fileNameForYear turns a %Y pattern into one year's file name.
 */
#include "TableCatalogue.h"

#include <stdexcept>

namespace ewidor {
namespace {

using xb::FieldDef;
using xb::FieldType;

// Builds a field list in table order.
class Fields {
public:
    // A character field; its decimals are 0.
    Fields& c(const std::string& name, int length) { return add(name, FieldType::Character, length, 0); }
    // A numeric field; decimals default to 0, so n("ETAT", 6, 2) is the only way to get a
    // fraction.
    Fields& n(const std::string& name, int length, int decimals = 0) {
        return add(name, FieldType::Numeric, length, decimals);
    }
    // Float is a different field type from Numeric; in the lists below it appears only in the
    // KWOTA amounts of the monthly cards.
    Fields& f(const std::string& name, int length, int decimals) {
        return add(name, FieldType::Float, length, decimals);
    }
    // The default numeric field for identifiers, counts, hours and minutes: six places, with no
    // decimals.
    Fields& small(const std::string& name) { return n(name, 6); }
    // The employee number, numeric of seven places; called without an argument it is named NR_EW.
    Fields& employee(const std::string& name = "NR_EW") { return n(name, 7); }
    // Logical and date fields have fixed widths (1 and 8), so their callers pass only a name.
    Fields& l(const std::string& name) { return add(name, FieldType::Logical, 1, 0); }
    Fields& d(const std::string& name) { return add(name, FieldType::Date, 8, 0); }
    // An hours-and-minutes pair: G<stem> and M<stem>.
    Fields& pair(const std::string& stem) { return small("G" + stem).small("M" + stem); }
    // Each stem gives two fields in the order given: {"UP_U", "UN_U"} adds GUP_U, MUP_U, GUN_U,
    // MUN_U.
    Fields& pairs(std::initializer_list<const char*> stems) {
        for (const char* s : stems) pair(s);
        return *this;
    }
    // Copies finished definitions onto the end, so one list can extend another, as nagPremFields
    // and archLogFields do.
    Fields& append(const std::vector<FieldDef>& more) {
        fields_.insert(fields_.end(), more.begin(), more.end());
        return *this;
    }
    // Returns a copy, so the builder stays usable after done().
    std::vector<FieldDef> done() const { return fields_; }

private:
    // The single point where a FieldDef is made; every helper above ends here, so the order of
    // calls is the field order.
    Fields& add(const std::string& name, FieldType type, int length, int decimals) {
        FieldDef def;
        def.name = name;
        def.type = type;
        def.length = length;
        def.decimals = decimals;
        fields_.push_back(def);
        return *this;
    }
    std::vector<FieldDef> fields_;
};

// Tags default to none; index kind, code page and the optional flag keep TableDef's defaults here
// and are set by the callers afterwards through t.back().
TableDef table(std::string name, std::string file, DirKind dir, std::string description,
               std::vector<FieldDef> fields, std::vector<TagDef> tags = {}) {
    TableDef def;
    def.name = std::move(name);
    def.fileName = std::move(file);
    def.dir = dir;
    def.description = std::move(description);
    def.fields = std::move(fields);
    def.tags = std::move(tags);
    return def;
}

// The order of the calls is the record layout of KOS.DBF.
std::vector<FieldDef> kosFields() {
    return Fields()
        .employee()
        .c("NAZWISKO", 20)
        .c("IMIE", 12)
        .small("JEDN")
        .small("STATUS")
        .n("ETAT", 6, 2)
        .c("ST_KOSZ", 5)
        .c("ODDZIAL", 3)
        .c("ZLECENIE", 6)
        .small("ZL_ID")
        .small("G_URLOP")
        .small("M_URLOP")
        .done();
}

std::vector<FieldDef> grupyFields() {
    return Fields()
        .small("ID_GRUPY")
        .c("NAZ_GRUPY", 20)
        .l("CZY_SWIAT")
        .l("CZY_NOCNE")
        .l("CZY_4BRYG")
        .l("CZY_KILKA")
        .l("JEDNO_SK")
        .l("CZY_CIAGLY")
        .l("CZY_AWARIE")
        .c("KONTROLA", 1)
        .small("ILE_MCY")
        .c("DOST_JEDN", 800)
        .done();
}

// The GRUPA_ flags come between CYFRY and POCZ_ROKU, one per category: highestCategory 3 gives
// GRUPA_1, GRUPA_2, GRUPA_3, and 0 gives none.
std::vector<FieldDef> stakoszFields(int highestCategory) {
    Fields f;
    f.c("KOD", 5).c("NAZWA", 30).l("CZY_ZLEC").l("POZA_ZLEC").c("KTORA_CYF", 1).c("CYFRY", 10);
    for (int n = 1; n <= highestCategory; ++n) f.l("GRUPA_" + std::to_string(n));
    return f.l("POCZ_ROKU").l("KONC_ROKU").done();
}

std::vector<FieldDef> katzlecFields() {
    return Fields()
        .small("ID_ZL")
        .c("NR_ZLEC", 6)
        .c("NAZWA_ZL", 40)
        .small("JEDNOSTKA")
        .l("POCZ_ROKU")
        .l("KONC_ROKU")
        .done();
}

std::vector<FieldDef> oddzialyFields() {
    return Fields().c("NR_ODDZ", 3).c("NAZWA_ODDZ", 30).l("POCZ_ROKU").l("KONC_ROKU").done();
}

std::vector<FieldDef> kodyUZFields() {
    return Fields()
        .c("KOD", 5)
        .c("ZNACZENIE", 30)
        .c("ZUS", 5)
        .c("NAZ_POLA", 10)
        .l("AKTYWNY")
        .l("EDYTOWALNY")
        .done();
}

std::vector<FieldDef> rodZWFields() { return Fields().c("KOD", 5).c("ZNACZENIE", 30).done(); }

std::vector<FieldDef> mapaFields() {
    return Fields().c("ST_KOSZT", 5).c("ODDZIAL", 3).c("ZLECENIE", 6).l("POCZ_ROKU").l("KONC_ROKU").done();
}

std::vector<FieldDef> dniGSFields() { return Fields().d("DZIEN").c("RODZAJ", 2).done(); }

// The ZLECENIA counter has six places, while the URLOPY and ZWOLNIENIA counters have ten; these
// three names are the ones TDane::NextCounter accepts.
std::vector<FieldDef> licznikFields() {
    return Fields().small("ZLECENIA").n("URLOPY", 10).n("ZWOLNIENIA", 10).done();
}

// The hour classes the daily and the monthly card share, in table order.
Fields& cardClasses(Fields& f) {
    // Fifteen stems, so thirty fields; the daily and the monthly card both hold them right after
    // their key fields.
    return f.pairs({"PRACY_R", "N50_N", "N100_N", "N100S_N", "NOCNE1_I", "NOCNE2_I", "SWIETA_I",
                    "ROBCHOR", "UWYP_U", "UOKOL_U", "DELEG_U", "UB_U", "OPIEKI_U", "NN_U",
                    "ROBZCH_U"});
}

// Seven stems, fourteen fields, closing both card layouts.
Fields& cardTail(Fields& f) {
    return f.pairs({"DOD50_I", "N50A_N", "N100A_N", "N100SA_N", "ODB_U", "ODB15_U", "SOBOTY_I"});
}

// 83 fields: NUMER, NR_EW and Z_DNIA, the 30 class fields, then UP_U before UN_U (the monthly card
// has them the other way round), six cost lines of five fields, NAZWISKO and KTORA, then the
// 14-field tail.
std::vector<FieldDef> kartyDzFields() {
    Fields f;
    f.small("NUMER").employee().d("Z_DNIA");
    cardClasses(f).pairs({"UP_U", "UN_U"});
    for (int line = 0; line <= 5; ++line) {
        std::string digit = line == 0 ? "" : std::to_string(line);
        f.small("GODZ" + digit).small("MIN" + digit).c("ST_KOSZT" + digit, 5);
        f.small("ZL_ID" + digit).c("ODDZIAL" + digit, 3);
    }
    f.c("NAZWISKO", 35).small("KTORA");
    return cardTail(f).done();
}

// STAN is the one-letter state that ClosedMonthGuard and PackageHeaderHold read; LICZBA_DOK and
// SPRAWDZONA are the fields PackageHeaderHold sets on a header it appends.
std::vector<FieldDef> nagPaczFields() {
    return Fields()
        .small("NUMER")
        .c("OPIS", 30)
        .d("DATA_MODYF")
        .c("NAZWISKO", 30)
        .small("LICZBA_DOK")
        .c("STAN", 1)
        .c("ID_LISTY", 3)
        .c("MC_BIEZ", 2)
        .l("SPRAWDZONA")
        .done();
}

// 121 fields in all: the key fields, 30 class fields with UN_U before UP_U, ten slots of six
// fields, NAZWISKO, the 14-field tail and ten amounts.
std::vector<FieldDef> paczkiFields() {
    Fields f;
    f.small("NUMER").employee();
    cardClasses(f).pairs({"UN_U", "UP_U"});
    // Slot 1 as one group of fields, then slots 2..10 field by field (GODZ1..GODZ9, MIN1..MIN9, ...).
    f.small("GODZ").small("MIN").c("ST_KOSZT", 5).small("ZL_ID").c("ZLECENIE", 7).c("ODDZIAL", 3);
    // Suffixes run 1..9, so GODZ1 is the second slot's hours, and the unsuffixed group above is
    // the first slot.
    auto slots = [&](const std::string& stem, auto&& add) {
        for (int slot = 1; slot <= 9; ++slot) add(stem + std::to_string(slot));
    };
    slots("GODZ", [&](const std::string& n) { f.small(n); });
    slots("MIN", [&](const std::string& n) { f.small(n); });
    slots("ST_KOSZT", [&](const std::string& n) { f.c(n, 5); });
    slots("ZL_ID", [&](const std::string& n) { f.small(n); });
    // ZLECENIE here has seven places, whereas KOS, MAPA and Kwoty give their ZLECENIE six.
    slots("ZLECENIE", [&](const std::string& n) { f.c(n, 7); });
    slots("ODDZIAL", [&](const std::string& n) { f.c(n, 3); });
    f.c("NAZWISKO", 35);
    cardTail(f);
    // The amounts follow the tail: KWOTA for the first slot, then KWOTA1..KWOTA9, each a Float of
    // 12 places with 2 decimals.
    f.f("KWOTA", 12, 2);
    for (int slot = 1; slot <= 9; ++slot) f.f("KWOTA" + std::to_string(slot), 12, 2);
    return f.done();
}

// KOD takes two characters; TDane's QKodUrlop picks the codes of length 2 from KodyUZ, and
// QKodZwol picks those of length 1, the width of KOD in Zwoln below.
std::vector<FieldDef> urlopyFields() {
    return Fields()
        .n("ID_UR", 10)
        .small("NUMER")
        .employee()
        .c("KOD", 2)
        .d("OD_DNIA")
        .d("DO_DNIA")
        .small("DNI")
        .c("OPIS_OBIEK", 35)
        .small("GODZIN")
        .small("MINUT")
        .done();
}

std::vector<FieldDef> zwolnFields() {
    return Fields()
        .n("ID_ZW", 10)
        .small("NUMER")
        .employee()
        .c("KOD", 1)
        .c("NR_STAT", 4)
        .d("DATA_OD")
        .d("DATA_DO")
        .small("DNI")
        .small("SZPITAL")
        .small("DNI_25PROC")
        .c("OPIS_OBIEK", 35)
        .c("PROC", 3)
        .done();
}

// Like the NAG_PACZ header up to STAN, but with ROK_BIEZ in place of ID_LISTY and without
// SPRAWDZONA; Nag_UR, Nag_ZW, the bonus header and their headquarters copies all start from it.
std::vector<FieldDef> absenceHeaderFields() {
    return Fields()
        .small("NUMER")
        .c("OPIS", 30)
        .d("DATA_MODYF")
        .c("NAZWISKO", 30)
        .small("LICZBA_DOK")
        .c("STAN", 1)
        .c("ROK_BIEZ", 2)
        .c("MC_BIEZ", 2)
        .done();
}

// 127 fields: NUMER, NR_EW and NAZWISKO, then four blocks of 31 day fields, block by block.
std::vector<FieldDef> harmonFields() {
    Fields f;
    f.small("NUMER").employee().c("NAZWISKO", 35);
    // Day numbers are padded to two digits: day("D_", 7) gives "D_07" and day("GD_", 31) gives
    // "GD_31".
    auto day = [](const char* prefix, int d) {
        return std::string(prefix) + (d < 10 ? "0" : "") + std::to_string(d);
    };
    for (int d = 1; d <= 31; ++d) f.c(day("D_", d), 1);
    for (int d = 1; d <= 31; ++d) f.small(day("GD_", d));
    for (int d = 1; d <= 31; ++d) f.small(day("MN_", d));
    for (int d = 1; d <= 31; ++d) f.c(day("Z_", d), 1);
    return f.done();
}

std::vector<FieldDef> nagHarFields() { return Fields().small("NUMER").c("STAN", 1).c("ROK_BIEZ", 2).done(); }

// NUMER has eight places here instead of six; TDane's QNadpracNiewys moves rows with NUMER 0 to a
// package number, and QIleNadprac counts rows by NUMER.
std::vector<FieldDef> godzinyFields() {
    return Fields()
        .n("NUMER", 8)
        .employee()
        .d("NADPRAC_DN")
        .small("G_NADPRAC")
        .small("M_NADPRAC")
        .small("G_DOWYBRAN")
        .small("M_DOWYBRAN")
        .d("WYBRANO_DN")
        .small("G_WYBRAN")
        .small("M_WYBRAN")
        .c("NAZWISKO", 35)
        .small("JEDN")
        .c("STATUS", 1)
        .small("KOLEJNY")
        .small("KOL_WYB")
        .done();
}

std::vector<FieldDef> premieFields() {
    return Fields().small("NUMER").employee().n("PREMIA", 9, 2).c("OPIS_OBIEK", 33).done();
}

// The absence header followed by PODPIS, so its first eight fields line up with Nag_UR and Nag_ZW.
std::vector<FieldDef> nagPremFields() {
    return Fields().append(absenceHeaderFields()).c("PODPIS", 40).done();
}

std::vector<FieldDef> kwotyFields() {
    return Fields()
        .small("NUMER")
        .d("Z_DNIA")
        .n("KWOTA", 12, 2)
        .c("POLE", 10)
        .c("ST_KOSZTOW", 5)
        .c("ZLECENIE", 6)
        .small("ZL_ID")
        .c("ODDZIAL", 3)
        .c("NAZWISKO", 35)
        .employee()
        .done();
}

std::vector<FieldDef> logFields() {
    return Fields().d("DNIA").c("CZAS", 5).c("UZYTKOWNIK", 25).n("ID_ZD", 3).done();
}

// The four log fields come first and ZDARZENIE last, so a log record's fields keep their positions
// in the archive.
std::vector<FieldDef> archLogFields() { return Fields().append(logFields()).c("ZDARZENIE", 30).done(); }

// Header tables at the headquarters carry ROK_BIEZ and STAN beside the local fields.
std::vector<FieldDef> withHqHeaderFields(std::vector<FieldDef> fields) {
    // Compares names case-insensitively, so a list holding "stan" already counts as having STAN.
    auto has = [&](const char* name) {
        for (const auto& f : fields)
            if (xb::equalsIgnoreCase(f.name, name)) return true;
        return false;
    };
    Fields f;
    f.append(fields);
    // The missing fields are appended at the end. nagPaczFields has STAN but no ROK_BIEZ, so only
    // ROK_BIEZ is added; absenceHeaderFields has both, so it passes unchanged.
    if (!has("ROK_BIEZ")) f.c("ROK_BIEZ", 2);
    if (!has("STAN")) f.c("STAN", 1);
    return f.done();
}

// Root tables live in the data root and Year tables in the directory of the selected year; the
// vector order is the order of the definitions, and findIn returns the first that matches.
std::vector<TableDef> buildSite(int highestCategory) {
    using D = DirKind;
    std::vector<TableDef> t;
    t.push_back(table("KOS", "KOS.DBF", D::Root, "Kartoteka pracowników", kosFields(),
                      {{"Num", "NR_EW"}, {"Nazw", "NAZWISKO"}}));
    t.push_back(table("GRUPY", "GRUPY.DBF", D::Root, "Kategorie pracowników", grupyFields()));
    t.push_back(table("Jedn", "Jedn.dbf", D::Root, "Grupy pracowników",
                      Fields().small("NUMER").c("NAZWA", 30).c("ID_LISTY", 3).c("ODDZIAL", 3).done()));
    t.push_back(table("Log", "Log.vq", D::Root, "Log systemu", logFields()));
    // t.back() is the definition just pushed, so each of these adjustments applies only to the
    // table above it.
    t.back().index = IndexKind::SingleOrder;
    t.push_back(table("ArchLog", "ArchLog.dbf", D::Root, "Archiwum logu", archLogFields()));
    t.back().index = IndexKind::SingleOrder;
    t.push_back(table("ArchTmp", "ArchTmp.dbf", D::Root, "Kopia robocza archiwum logu", archLogFields()));
    t.back().index = IndexKind::SingleOrder;
    // With optional set, ArchTmp is not expected to exist.
    t.back().optional = true;  // exists only while the log is being archived
    t.push_back(table("Godziny", "Godziny.dbf", D::Root, "Godziny nadpracowane", godzinyFields()));
    t.push_back(table("STAKOSZ", "STAKOSZ.DBF", D::Year, "Stanowiska kosztów",
                      stakoszFields(highestCategory)));
    t.push_back(table("KATZLEC", "KATZLEC.DBF", D::Year, "Katalog zleceń", katzlecFields(),
                      {{"WgId", "ID_ZL"}, {"WgNum", "NR_ZLEC"}}));
    t.push_back(table("Oddzialy", "Oddzialy.dbf", D::Year, "Oddziały", oddzialyFields()));
    t.push_back(table("KodyUZ", "KodyUZ.dbf", D::Year, "Kody urlopów i zwolnień", kodyUZFields()));
    t.push_back(table("RodZW", "RodZW.dbf", D::Year, "Rodzaje zwolnień lekarskich", rodZWFields()));
    // The tag's key joins ST_KOSZT, ODDZIAL and ZLECENIE, 5 + 3 + 6 = 14 characters of one key.
    t.push_back(table("MAPA", "MAPA.DBF", D::Year, "Tabela powiązań", mapaFields(),
                      {{"Jeden", "ST_KOSZT+ODDZIAL+ZLECENIE"}}));
    // Matches the code page TDane gives its MAPA handle.
    t.back().codePage = 1250;
    t.back().optional = true;
    t.push_back(table("Dni_GS", "Dni_GS.dbf", D::Year, "Dodatkowe dni wolne i soboty robocze",
                      dniGSFields()));
    t.back().optional = true;
    t.push_back(table("Licznik", "Licznik.dbf", D::Year, "Liczniki", licznikFields()));
    t.push_back(table("KARTYDZ", "KARTYDZ.DBF", D::Year, "Dzienne karty pracy", kartyDzFields(),
                      {{"WgDat", "Z_DNIA"}, {"WgPrac", "NR_EW"}}));
    // The archive of daily cards reuses the daily card's field list and both of its tags.
    t.push_back(table("ARCHIWDZ", "ARCHIWDZ.DBF", D::Year, "Archiwum dziennych kart pracy",
                      kartyDzFields(), {{"WgDat", "Z_DNIA"}, {"WgPrac", "NR_EW"}}));
    t.push_back(table("NAG_PACZ", "NAG_PACZ.DBF", D::Year, "Nagłówki paczek kart pracy",
                      nagPaczFields(), {{"Num", "NUMER"}}));
    t.push_back(table("PACZKI", "PACZKI.DBF", D::Year, "Miesięczne karty pracy", paczkiFields(),
                      {{"WgNum", "NUMER"}, {"WgPrac", "NR_EW"}}));
    t.push_back(table("URLOPY", "Urlopy.dbf", D::Year, "Urlopy", urlopyFields(),
                      {{"WgNazw", "OPIS_OBIEK"}}));
    t.push_back(table("Nag_UR", "Nag_UR.dbf", D::Year, "Nagłówki paczek urlopów",
                      absenceHeaderFields()));
    t.push_back(table("ZWOLN", "Zwoln.dbf", D::Year, "Zwolnienia lekarskie", zwolnFields(),
                      {{"WgNazw", "OPIS_OBIEK"}}));
    t.push_back(table("Nag_ZW", "Nag_ZW.dbf", D::Year, "Nagłówki paczek zwolnień lekarskich",
                      absenceHeaderFields()));
    t.push_back(table("HARMON", "Harmon.dbf", D::Year, "Harmonogramy", harmonFields(),
                      {{"WgNum", "NUMER"}}));
    t.back().optional = true;
    t.push_back(table("NAG_HAR", "NAG_HAR.DBF", D::Year, "Nagłówki harmonogramów", nagHarFields()));
    t.push_back(table("PREMIE", "PREMIE.DBF", D::Year, "Premie", premieFields(),
                      {{"WgNum", "NUMER"}, {"WgPrac", "NR_EW"}}));
    t.push_back(table("Nag_prem", "Nag_prem.dbf", D::Year, "Nagłówki paczek premii", nagPremFields()));
    t.push_back(table("Kwoty", "Kwoty.dbf", D::Year, "Kwoty", kwotyFields()));
    return t;
}

// Every headquarters table gets its name plus ".dbf" as file name, a SingleOrder index and no
// tags; all live in the headquarters year directory except Nadprac, which lives in the
// headquarters root.
std::vector<TableDef> buildHq() {
    using D = DirKind;
    auto hq = [](std::string name, std::string description, std::vector<FieldDef> fields,
                 DirKind dir = D::HqYear) {
        TableDef def = table(name, name + ".dbf", dir, std::move(description), std::move(fields));
        def.index = IndexKind::SingleOrder;
        return def;
    };
    return {
        hq("Ke01", "Nagłówki paczek kart pracy", withHqHeaderFields(nagPaczFields())),
        hq("Ke02", "Miesięczne karty pracy", paczkiFields()),
        hq("Ur01", "Nagłówki paczek urlopów", withHqHeaderFields(absenceHeaderFields())),
        hq("Ur02", "Urlopy", urlopyFields()),
        hq("ZL01", "Nagłówki paczek zwolnień lekarskich", withHqHeaderFields(absenceHeaderFields())),
        hq("ZL02", "Zwolnienia lekarskie", zwolnFields()),
        hq("Pe01", "Nagłówki paczek premii", withHqHeaderFields(nagPremFields())),
        hq("Pe02", "Premie", premieFields()),
        hq("Harmon", "Harmonogramy", harmonFields()),
        hq("NAG_HAR", "Nagłówki harmonogramów", nagHarFields()),
        hq("Nadprac", "Godziny nadpracowane", godzinyFields(), D::HqRoot),
    };
}

// Reference tables are imported, have no index and take their file name from a pattern that
// fileNameForYear fills per year; the per-year descriptions end in a space.
std::vector<TableDef> buildReference(int highestCategory) {
    using D = DirKind;
    auto ref = [](std::string name, std::string file, std::string description,
                  std::vector<FieldDef> fields) {
        TableDef def = table(std::move(name), std::move(file), D::Import, std::move(description),
                             std::move(fields));
        def.index = IndexKind::None;
        return def;
    };
    // Built before the list so that its code page can be set, matching the site MAPA.
    auto mapa = ref("Mp", "Mp%Y.dbf", "Tabela powiązań na rok ", mapaFields());
    mapa.codePage = 1250;
    return {
        ref("grupy", "grupy.dbf", "Kategorie pracowników", grupyFields()),
        ref("Zlec", "Zlec%Y.dbf", "Zlecenia centralne na rok ",
            Fields().c("NR_ZLEC", 6).c("NAZWA_ZL", 40).small("JEDNOSTKA").l("POCZ_ROKU").l("KONC_ROKU").done()),
        ref("Stk", "Stk%Y.dbf", "Stanowiska kosztów na rok ", stakoszFields(highestCategory)),
        ref("Oddz", "Oddz%Y.dbf", "Oddziały na rok ", oddzialyFields()),
        ref("KdUz", "KdUz%Y.dbf", "Kody urlopów i zwolnień na rok ", kodyUZFields()),
        ref("RoZW", "RoZW%Y.dbf", "Rodzaje zwolnień lekarskich na rok ", rodZWFields()),
        mapa,
        ref("Dni", "Dni%Y.dbf", "Dodatkowe dni wolne i soboty robocze w roku ", dniGSFields()),
    };
}

// Matches either the table name or the file name, case-insensitively, and the first match in
// vector order wins: "nag_pacz.dbf" and "NAG_PACZ" both give the site header table. A patterned
// file matches only by its pattern ("Zlec%Y.dbf") or its name ("Zlec"), not by one year's file
// name.
const TableDef& findIn(const std::vector<TableDef>& defs, std::string_view name, const char* what) {
    for (const auto& def : defs)
        if (xb::equalsIgnoreCase(def.name, name) || xb::equalsIgnoreCase(def.fileName, name)) return def;
    // An unknown name throws out_of_range naming the set it was looked up in.
    throw std::out_of_range(std::string(what) + ": no table " + std::string(name));
}

} // namespace

// The three sets are built once and never changed afterwards, so the references returned by the
// lookups stay valid for the catalogue's lifetime.
TableCatalogue::TableCatalogue(int highestCategory)
    : site_(buildSite(highestCategory)), hq_(buildHq()), reference_(buildReference(highestCategory)) {}

const TableDef& TableCatalogue::site(std::string_view name) const { return findIn(site_, name, "site"); }
const TableDef& TableCatalogue::hq(std::string_view name) const { return findIn(hq_, name, "hq"); }
const TableDef& TableCatalogue::reference(std::string_view name) const {
    return findIn(reference_, name, "reference");
}

// Replaces only the first %Y, with the year in plain digits and no padding: "Stk%Y.dbf" with year
// 5 gives "Stk5.dbf". A name without %Y comes back unchanged.
std::string TableCatalogue::fileNameForYear(const TableDef& def, int year) {
    std::string name = def.fileName;
    auto pos = name.find("%Y");
    if (pos != std::string::npos) name.replace(pos, 2, std::to_string(year));
    return name;
}

} // namespace ewidor
