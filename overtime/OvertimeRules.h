#pragma once
// The rules of the overtime register that need no table: the balance a multiplier
// gives, the multiplier a stored record shows, how the balance follows time off
// being typed, the sequence numbers of one employee's day, the checks of each save,
// which actions the register window offers, and the list's filter line. Every
// duration is in minutes; the tables keep them as canonical hour and minute pairs.
#include "Field.h"
#include "Message.h"

#include <optional>
#include <string>

namespace ewidor {

enum class Multiplier { One, OneAndHalf, Other }; // "x 1", "x 1.5", "inny"

// What the edit panels are doing.
enum class OvertimeEdit {
    None,
    NewOvertime,  // "&Nowe"
    EditOvertime, // "&Edytuj"
    TakeOff,      // "&Wybierz"
    ChangeOff,    // "Z&mień"
    Advance,      // "&Przed nadprac."
    WorkOff,      // "&Odpra- cowanie": overtime that covers time taken in advance
};

namespace overtime {
constexpr int kMaxOvertime = 720; // GM_Nadprac
constexpr int kMaxAdvance = 480;  // time taken in advance, and the deepest negative balance
constexpr int kMaxSequence = 9;   // records of one employee and day
constexpr char kNew = 'N', kEdited = 'E', kTaken = 'W', kDeleted = 'U';
} // namespace overtime

// One record of Godziny as the register shows it.
struct OvertimeRow {
    uint32_t recno = 0;
    int numer = 0; // 0: still to be delivered
    long nrEw = 0;
    std::string name;
    xb::Date overtimeDay; // NADPRAC_DN; blank for time taken in advance
    int overtime = 0;     // G_/M_NADPRAC
    int balance = 0;      // G_/M_DOWYBRAN; negative: to be worked off
    xb::Date takenDay;    // WYBRANO_DN
    int taken = 0;        // G_/M_WYBRAN
    int group = 0;
    char status = overtime::kNew;
    int kolejny = 0, kolWyb = 0;
};

// The record being edited, as the panels show it.
struct OvertimeDraft {
    OvertimeEdit kind = OvertimeEdit::None;
    uint32_t recno = 0; // 0: a record not yet in the table
    long nrEw = 0;      // 0: no employee chosen
    std::string name;
    std::optional<xb::Date> overtimeDay;
    int overtime = 0;
    int balance = 0;
    Multiplier multiplier = Multiplier::One;
    std::optional<xb::Date> takenDay;
    int taken = 0;
    int takenMax = 0;    // the most time off the record may give
    int balanceBase = 0; // balance + time taken when opened: the balance follows as base − taken
    bool multiplierOffered = true;
    bool balanceTyped = false; // the balance is edited directly ("inny", or no multiplier offered)
    char status = overtime::kNew;
    int kolejny = 0, kolWyb = 0;
    int group = 0;
};

// A stored record in the panels, its multiplier as MultiplierOf tells it.
OvertimeDraft DraftOf(const OvertimeRow& row);

// overtime × 1.5 to the nearest minute, a half minute to the even minute (3 → 4, 5 → 8).
int OneAndHalf(int minutes);
// The balance `multiplier` gives for `overtime` of which `taken` is already taken; with
// "inny" the typed balance stands.
int BalanceOf(Multiplier multiplier, int overtime, int taken, int typed);
// The multiplier a stored record shows: "x 1" when overtime = balance + taken, "x 1.5" when
// overtime × 1.5 = balance + taken, else "inny".
Multiplier MultiplierOf(int overtime, int balance, int taken);

// The draft after typing: the balance follows the multiplier or the time taken.
void SetOvertime(OvertimeDraft& draft, int minutes);
void SetMultiplier(OvertimeDraft& draft, Multiplier multiplier);
void SetBalance(OvertimeDraft& draft, int minutes);
void SetTaken(OvertimeDraft& draft, int minutes);

// The number after the largest in use for one employee and day (0: none in use); none when
// the largest is already 9 or more.
std::optional<int> NextSequence(int largest);
Message SequenceRefusal();

// The checks of "&Zapisz" for the draft's kind, in order; none when it may be saved.
std::optional<Message> CheckDraft(const OvertimeDraft& draft);

// "Nadpracował" / "Nadpracowała :" and "wybrał" / "wybrała" by the name's last letter.
std::string OvertimeCaption(const std::string& name);
std::string TakenCaption(const std::string& name);

// What the window's state allows.
struct RegisterState {
    bool editingMode = true; // "&Edycja", not "przegląd i &Druk"
    bool editing = false;    // a record is in the panels
    bool criteriaOpen = false;
    std::optional<OvertimeRow> current; // none when the list is empty
};
struct RegisterActions {
    bool nowe = false, edytuj = false, odpracowanie = false, wybierz = false, zmien = false,
         przedNadprac = false, usun = false, zapisz = false, anuluj = false, kryteria = false,
         koniec = false, doWyslania = false, drukuj = false;
};
RegisterActions ActionsFor(const RegisterState& state);

// "Kryteria": which rows the list shows.
enum class OnlyRows { All, ToTake, ToWorkOff };
struct Period {
    xb::Date from, to;
};
struct OvertimeCriteria {
    std::optional<long> employee;
    std::optional<Period> overtimePeriod; // "Nadpracowane w okresie" "&Ograniczonym"
    std::optional<Period> takenPeriod;    // "Wybrane w okresie" "Ogra&niczonym"
    OnlyRows only = OnlyRows::All;
    bool operator==(const OvertimeCriteria&) const = default;
};
// The where line of the list query for `criteria` (parameters :NrJ, :OdN, :DoN, :OdW, :DoW).
std::string FilterLine(const OvertimeCriteria& criteria);
// A start after the end moves the other end: the period after `from` was set.
Period WithStart(Period period, const xb::Date& from);
Period WithEnd(Period period, const xb::Date& to);

} // namespace ewidor
