/*
 * Builds the title and text pairs (Message) that month closing, opening and the settlement-period
 * check show to the user. Each public function fills fixed Polish wording with the month label,
 * group, employee name or counts. Durations arrive in minutes and are split into whole hours plus
 * a remainder in minutes. Runs of spaces line up the second and later lines of a text. A few
 * private helpers supply the spaces, the hour count, the "remains open" closing line and the
 * wording shared by similar messages.
 */
#include "ClosingTexts.h"

namespace ewidor::closingtexts {
namespace {

// Indentation is written as plain spaces so that the lines of a multi-line text line up in the
// message box; n is the number of spaces.
std::string blanks(size_t n) {
    return std::string(n, ' ');
}

// Gives whole hours only, by integer division, with a trailing space so that callers can append
// the remainder minutes directly. For example, 135 minutes gives "2 godz. " and the caller adds
// "15 min.".
std::string hours(int minutes) {
    return std::to_string(minutes / 60) + " godz. ";
}

// The closing line of several refusals, saying the month stayed open, preceded by indent spaces.
std::string remainsOpen(const std::string& label, size_t indent) {
    return blanks(indent) + label + " r. pozostał OTWARTY !";
}

// Shared wording of VacationCount and SickLeaveCount. what, unit and reopen are the nouns for the
// kind of package, and indent aligns the second line. For example, group "Biuro", label "Marzec
// 2026", count 5 and inHeader 4 give "Biuro - paczka urlopów za Marzec 2026 r. zawiera 5 url.",
// then a new line with the indent, then "... jest ich 4 !".
Message countMismatch(const std::string& group, const std::string& what, const std::string& label,
                      int count, const std::string& unit, const std::string& indent, int inHeader,
                      const std::string& reopen) {
    return {"Zamknięcie miesiąca niemożliwe !",
            group + " - paczka " + what + " za " + label + " r. zawiera " + std::to_string(count) +
                " " + unit + " \n" + indent + "Natomiast w jej nagłówku zapisano, że jest ich " +
                std::to_string(inHeader) + " !\n\nNależy otworzyć " + reopen + " za " + label +
                " r. i ponownie je zamknąć !"};
}

} // namespace

Message AlreadyClosed(const std::string& label) {
    return {"Uwaga !", label + " r. jest już zamknięty !"};
}

Message NoStaff() {
    return {"Brak pracowników !", "Proszę najpierw uzupełnić spis pracowników !"};
}

Message NoSchedules(const std::string& label) {
    return {"Uwaga !", "   Brak harmonogramów pracy na " + label +
                           " r. !\n\nNie można zamknąć miesiąca bez wprowadzonych harmonogramów !"};
}

Message VacationsOpen(const std::string& label) {
    return {"Zamknięcie miesiąca niemożliwe !",
            "Najpierw należy zamknąć urlopy za " + label + " r. !"};
}

Message VacationCount(const std::string& group, const std::string& label, int count, int inHeader) {
    // The vacation text uses four spaces and the sick-leave text uses five, to suit the different
    // lengths of their first lines.
    return countMismatch(group, "urlopów", label, count, "url.", blanks(4), inHeader, "urlopy");
}

Message SickLeavesOpen(const std::string& label) {
    return {"Zamknięcie miesiąca niemożliwe !",
            "Najpierw należy zamknąć zwolnienia lekarskie za " + label + " r. !"};
}

Message SickLeaveCount(const std::string& group, const std::string& label, int count,
                       int inHeader) {
    return countMismatch(group, "zwolnień lekarskich", label, count, "zwoln.", blanks(5), inHeader,
                         "zwolnienia lekarskie");
}

// The second line of the text is indented by ten spaces inside the literal itself, not through
// blanks().
Message BonusesOpen(const std::string& group, const std::string& label) {
    return {group, "Najpierw należy zamknąć paczkę premii za " + label +
                       " r. !\n          Anulowano zamykanie miesiąca."};
}

Message NoBonusesQuestion(const std::string& group, const std::string& label) {
    return {group + " - " + label + " r.",
            "Czy akceptujesz brak premii dla wszystkich pracowników ?"};
}

Message EnterBonuses(const std::string& group, const std::string& label) {
    return {group, "Zatem proszę wprowadzić premie za " + label + " r. !"};
}

// Lists each (name, number) pair on its own line, indented six spaces, in the order given. An
// empty list leaves only the heading before the explanation.
Message EmployeesLeft(const std::string& group, const std::string& label,
                      const NamedNumbers& left) {
    std::string text = "W tym miesiącu były zapisane między innymi karty pracy pracowników:";
    for (const auto& [name, number] : left)
        text += "\n" + blanks(6) + name + " - Nr ewid.: " + std::to_string(number);
    // Passes an indent of 0 so that the last line starts at the margin.
    text += "\nOni już nie figurują w katalogu pracowników grupy: " + group + ".\n\n" + label +
            " r.  można zamknąć dopiero po ponownym \nprzyjęciu do ewidencji w/w pracowników.\n\n" +
            remainsOpen(label, 0);
    return {"Nie jest możliwe zamknięcie miesiąca " + label + " r. !", text};
}

Message ClosingElsewhere(const std::string& label) {
    return {"Uwaga !", "Inny użytkownik już zamyka " + label + " r. !"};
}

// Puts the engine's own error text in parentheses between the notice and the request to try again.
Message EngineBusy(const std::string& engineMessage) {
    return {"Uwaga !", "Operacja chwilowo niemożliwa !\n\n(" + engineMessage +
                           ")\n\n   Proszę spróbować później ..."};
}

Message ClosedElsewhere(const std::string& label) {
    return {"Uwaga !", "Inny użytkownik już zamknął " + label + " r. !"};
}

Message OperationElsewhere(const std::string& label) {
    return {"Uwaga !", "Inny użytkownik wykonuje operacje na miesiącu: " + label + " r. !"};
}

// Same layout as EngineBusy, with a different final line and indent.
Message TryLater(const std::string& engineMessage) {
    return {"Uwaga !", "Operacja chwilowo niemożliwa !\n\n(" + engineMessage +
                           ")\n\n     Spróbuj później ..."};
}

Message DearchiveFirst(const std::string& label) {
    return {"Uwaga !", "Aby otworzyć " + label + " r., należy go najpierw \"odarchiwować\" !"};
}

Message CardsInBothFiles(const std::string& label) {
    return {"Powiadom serwis !", "Operacja niemożliwa !\n\nNiespójność zbiorów !\n\nDzienne karty "
                                 "pracy za " +
                                     label +
                                     " r. są zapisane zarówno w kartotece bieżącej, jak i w "
                                     "archiwalnej."};
}

Message NoCards(const std::string& label, const std::string& name) {
    return {label + " r.",
            name + " - brak kart pracy !\n\n" + blanks(9) + "Nie zamknięto miesiąca !"};
}

// balance and norm are in minutes. For example, balance 135 and norm 160 give "2 godz. 15 min.
// pracy," and then "... 2 godz. 40 min. pracy !".
Message BalanceDiffers(const std::string& group, const std::string& label, const std::string& name,
                       int balance, int norm) {
    std::string text = blanks(11) + name + " - ma zapisanych  " + hours(balance);
    const std::string should = "natomiast wg harmonogramu  powinien mieć w tym miesiącu ";
    // With no remainder minutes, no minute count is printed and the line break carries one leading
    // space instead.
    if (balance % 60 == 0)
        text += " pracy,\n " + should + hours(norm);
    else
        text += std::to_string(balance % 60) + " min.  pracy,\n" + should + hours(norm);
    // The norm's minutes are added only when the remainder is positive, so 120 minutes reads just
    // "2 godz. ".
    if (norm % 60 > 0) text += std::to_string(norm % 60) + " min. ";
    text += "pracy  !\n\n" + blanks(6) +
            "Należy skorygować jego karty pracy lub harmonogram !\n\n" + remainsOpen(label, 8);
    return {group + " - " + label + " r.", text};
}

namespace {
// Shared by the blocking message and the question. The indent of the explanatory second line
// differs between the two, at 9 and 13 spaces.
std::string overLimit(const std::string& name, size_t indent) {
    return name + " ma zapisanych łącznie ponad 120 godzin nadliczbowych !\n" + blanks(indent) +
           "(suma godzin nadliczbowych nieawaryjnych od początku roku)\n\n";
}
} // namespace

Message OvertimeLimitBlocked(const std::string& label, const std::string& name) {
    return {"Przekroczenie limitu 120 godzin !", overLimit(name, 9) + remainsOpen(label, 24)};
}

// No month label is needed here, because the question does not end with the "remains open" line.
Message OvertimeLimitQuestion(const std::string& name) {
    return {"Proszę zdecydować ...",
            overLimit(name, 13) + blanks(30) + "Czy akceptujesz taki stan godzin ?"};
}

Message OvertimeLimitRefused(const std::string& label, const std::string& name) {
    return {name, "W takim razie proszę skorygować jego godziny nadliczbowe  !\n\n" +
                      remainsOpen(label, 8)};
}

// The 200 in the text is literal wording and is not derived from any argument.
Message TooManyCombinations(const std::string& label, const std::string& name) {
    return {"Przekroczone ograniczenia systemu !  Powiadom serwis !",
            blanks(9) + name + "\n\n pracował w miesiącu na więcej niż 200" +
                " stanowiskach kosztów / zleceniach\n\nW tej sytuacji " + label +
                " r. nie może być zamknięty !"};
}

Message Closed(const std::string& label) {
    return {"Sukces !", label + " r. został zamknięty !"};
}

// workingMinutes is the month's working time and scheduled is the employee's schedule total. For
// example, 10080 and 9630 give "168 godz. roboczych , natomiast" and then "160 godz. 30 min. normy
// !".
Message ScheduleQuestion(const std::string& label, int workingMinutes, const std::string& name,
                         int scheduled) {
    std::string text = blanks(12) + label + " r. miał " + hours(workingMinutes);
    // When there are no remainder minutes, the minute count is left out entirely.
    text += workingMinutes % 60 == 0
                ? " roboczych , natomiast"
                : std::to_string(workingMinutes % 60) + " min. roboczych , natomiast";
    text += "\n" + name + " - w harmonogramach ma zapisanych " + hours(scheduled);
    if (scheduled % 60 > 0) text += std::to_string(scheduled % 60) + " min. ";
    text += "normy !\n\n" + blanks(30) + "Czy akceptujesz tę rozbieżność ?";
    return {"Proszę zdecydować ...", text};
}

Message ScheduleRefused(const std::string& label, const std::string& name) {
    return {name, "Zatem należy pracownikowi poprawić harmonogram !\n\n" + remainsOpen(label, 8)};
}

Message PeriodMonthOpen(const std::string& name, const std::string& openMonth) {
    return {name, "Brak możliwości sprawdzenia okresu rozliczeniowego !\n\n" + blanks(10) +
                      "Jest otwarty " + openMonth + " r. !"};
}

Message PeriodWithoutCards(const std::string& name, const std::string& period) {
    return {"Uwaga !", name + " - brak kart pracy za cały okres rozliczeniowy !\n" + blanks(5) +
                           "( za miesiące: " + period + " roku )"};
}

// The caller builds the text of PeriodReport from this heading followed by one PeriodReportLine
// per employee. Each line ends with its own line break.
std::string PeriodReportHeading() {
    return "Pracownicy rozliczani kilkumiesięcznie:\n";
}

std::string PeriodReportLine(const std::string& name, const std::string& period) {
    return blanks(4) + name + " - w okresie: " + period + " r.\n";
}

// Starts with a line break so that each entry lands on a new line after the colon that closes the
// PeriodAssumedOneMonth text.
std::string PeriodAssumedOneMonthLine(const std::string& name, const std::string& category) {
    return "\n" + blanks(4) + name + " (kategoria: " + category + ")";
}

// The title is the group name preceded by a single space, as in PeriodReport.
Message PeriodAssumedOneMonth(const std::string& group, const std::string& lines) {
    return {" " + group, "Kategoria rozliczana kilkumiesięcznie nie ma podanej długości okresu "
                         "rozliczeniowego (0 miesięcy).\nSprawdzono bilans za jeden miesiąc:" +
                             lines};
}

Message PeriodReport(const std::string& group, const std::string& lines) {
    return {" " + group, lines + "posiadają poprawny bilans czasu pracy."};
}

// Both amounts are in minutes. For example, norm 30000 and balance 29970 give "500 godz.
// roboczych," and then "499 godz. 30 min. pracy !".
Message PeriodDiffers(const std::string& name, const std::string& period, int norm, int balance) {
    std::string text = "W okresie rozliczeniowym (" + period + " r.)" + "  było " + hours(norm);
    text += norm % 60 == 0 ? " roboczych," : std::to_string(norm % 60) + " min. roboczych,";
    text += "\n  natomiast " + name + " - ma zapisanych w tym okresie " + hours(balance);
    text += balance % 60 == 0 ? "pracy" : std::to_string(balance % 60) + " min. pracy !";
    return {"Ostrzeżenie !", text};
}

} // namespace ewidor::closingtexts
