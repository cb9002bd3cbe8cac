#pragma once
// What the bonus window TPremieF decides: whether the menu commands may open it, the
// rows of the package with their total, filling the list with the group's employees,
// the checks of a typed bonus and the saving of one row. No widgets.
//
// The list is read into memory; a row being changed holds its record lock in PREMIE
// from "Zmień" to "Zapisz" or "Anuluj" and nothing else stays open in between.
#include "BonusPackage.h"
#include "Dataset.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ewidor {

enum class BonusMode { Editing, Review };

struct BonusRow {
    uint32_t recno = 0;
    long nrEw = 0;
    std::string name; // OPIS_OBIEK
    double premia = 0;
};

class BonusList {
public:
    static constexpr double kHighest = 999999;

    BonusList(const Session& session, Prompter& prompter, std::function<void()> beep = {});
    ~BonusList();

    // "&Edycja" of the menu: the month state, the group's staff and the renovation flag.
    bool MayEdit();
    // "&Przegląd": the renovation flag and a list that has rows.
    bool MayReview();
    // Reads the list and the header; editing a closed or sent package warns and
    // turns into review. Returns the mode the window works in.
    BonusMode Open(BonusMode wanted);
    // Reads the rows and the header again (after another desktop's change).
    void Reload();

    BonusMode Mode() const { return mode_; }
    const std::vector<BonusRow>& Rows() const { return rows_; }
    const std::optional<BonusHeader>& Header() const { return header_; }
    BonusPackage& Package() { return package_; }
    // The total of the package, as the SUM query gives it (0 without rows).
    double Total() const { return total_; }

    // Texts of the window in the installation's mode (amounts or percentages).
    bool Percent() const { return session_.params.PremieProcentowo; }
    std::string Caption() const;
    std::string ValueTitle() const { return Percent() ? "Procent" : "Premia"; }
    std::string Unit() const { return Percent() ? "%" : "zł"; }
    std::string ValueText(double value) const;
    std::string TotalText() const; // "RAZEM : " line value

    // "Pracownicy": appends the group's employees missing from the list.
    bool FillEmployees();

    // The value of a typed bonus: none for text that is no number; empty text is 0.
    static std::optional<double> ParseValue(const std::string& text);
    // The check while a bonus is typed; a message means the field is cleared.
    static std::optional<Message> CheckTyped(const std::string& text);
    // CheckTyped with its message shown (and a beep); false when the field must be cleared.
    bool Typed(const std::string& text);

    // "Zmień" on row `index`: locks its record. False (with the message) when refused.
    bool BeginEdit(size_t index);
    bool Editing() const { return editing_ != nullptr; }
    // "Zapisz": the header read again, then the bonus posted; the list and total re-read.
    bool Save(const std::string& text);
    // "Anuluj": drops the change and unlocks; the total is re-read.
    void Cancel();

    // The first row whose name begins with `prefix`, ignoring case; none when no name does.
    std::optional<size_t> Find(const std::string& prefix) const;

private:
    bool rightsHeld(bool editing) const;
    bool renovationRunning() const;
    void readRows();
    void readTotal();
    void showEditError(const xb::Error& error);
    void showClosedMeanwhile();
    // The group's employees not yet on the list, in Polish order of names.
    std::vector<std::pair<std::string, double>> missingEmployees() const;

    const Session& session_;
    Prompter& prompter_;
    std::function<void()> beep_;
    BonusPackage package_;
    BonusMode mode_ = BonusMode::Review;
    std::vector<BonusRow> rows_;
    std::optional<BonusHeader> header_;
    double total_ = 0;
    std::unique_ptr<xb::Dataset> editing_; // the row's table while its record is locked
};

} // namespace ewidor
