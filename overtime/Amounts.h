#pragma once
// What the amounts window TKwotF decides: whether each of its three commands may open
// it, the amounts of the selected group and month, the lists it offers (employees,
// cost centres, orders, departments), the new row with the employee's home booking,
// the checks of "&Zapisz", deletion with its question and the printing check. No widgets.
//
// A row being changed holds its record lock in Kwoty from "&Edytuj" to "&Zapisz" or
// "&Anuluj"; a new row is appended only when it is saved, whole.
#include "Dataset.h"
#include "Error.h"
#include "GroupStaff.h"
#include "Message.h"
#include "PackageNumber.h"
#include "Prompter.h"
#include "Session.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ewidor {

enum class AmountsMode { Editing, Review, Printing };

struct AmountRow {
    uint32_t recno = 0;
    long nrEw = 0;
    std::string name; // NAZWISKO
    xb::Date day;     // Z_DNIA
    double kwota = 0;
    std::string pole, costCentre, order, department; // POLE, ST_KOSZTOW, ZLECENIE, ODDZIAL
    int orderId = 0;                                 // ZL_ID
};

// The fields of the edit panel.
struct AmountDraft {
    long nrEw = 0; // 0: no employee chosen
    std::string name;
    std::optional<xb::Date> day;
    std::optional<double> kwota;
    std::string costCentre, order, department;
    int orderId = 0;
};

// A line of a lookup list: the stored code and the shown text.
struct CodeChoice {
    std::string code;
    std::string text;
};

struct OrderChoice {
    int id = 0;
    std::string number;
    std::string text; // number - name
};

class Amounts {
public:
    Amounts(const Session& session, Prompter& prompter, std::function<void()> beep = {});
    ~Amounts();

    // Whether the command may open the window in `mode`: rights, and for editing the month state.
    bool MayOpen(AmountsMode mode);
    // Reads the rows and the lists.
    void Open(AmountsMode mode);
    void Reload();
    AmountsMode Mode() const { return mode_; }
    const std::vector<AmountRow>& Rows() const { return rows_; }

    std::string Caption() const;
    int Number() const;
    DayRange MonthDays() const;
    const std::vector<EmployeeChoice>& Employees() const { return employees_; }
    const std::vector<CodeChoice>& CostCentres() const { return costCentres_; }
    const std::vector<OrderChoice>& Orders() const { return orders_; }
    const std::vector<CodeChoice>& Departments() const { return departments_; }

    // "&Nowa": an empty draft; the day is the first of the month.
    AmountDraft NewDraft() const;
    // Picking the employee: the name and the home cost centre, order and department.
    static void ChooseEmployee(AmountDraft& draft, const EmployeeChoice& employee);
    // Picking an order: its identifier and number.
    static void ChooseOrder(AmountDraft& draft, const OrderChoice& order);
    // The checks of "&Zapisz", in order; none when the draft may be saved.
    std::optional<Message> Check(const AmountDraft& draft) const;

    // "&Edytuj" on row `index`: locks its record; false (with the message) when refused.
    bool BeginEdit(size_t index);
    AmountDraft DraftOf(size_t index) const;
    bool Editing() const { return editing_ != nullptr; }
    // "&Zapisz": a new row (`index` none) or the row being edited. False with a message.
    bool Save(const AmountDraft& draft);
    void Cancel();
    // The last Save gave up the row (the month was closed meanwhile), not only refused it.
    bool Abandoned() const { return abandoned_; }
    // "&Usuń": asks, locks, deletes.
    bool Delete(size_t index);
    // "Drukuj" and the printing command: false (warned, with a beep) when there is nothing to
    // print.
    bool MayPrint();
    // The report's three texts: title, month state and who made it.
    std::vector<std::pair<std::string, std::string>> ReportParameters() const;

private:
    bool rightsHeld() const;
    void readRows();
    void readLists();
    bool afterApril() const { return session_.SelectedMonth > 4; }
    void write(xb::Dataset& table, const AmountDraft& draft) const;
    std::string rowsPath() const;

    const Session& session_;
    Prompter& prompter_;
    std::function<void()> beep_;
    AmountsMode mode_ = AmountsMode::Review;
    std::vector<AmountRow> rows_;
    std::vector<EmployeeChoice> employees_;
    std::vector<CodeChoice> costCentres_, departments_;
    std::vector<OrderChoice> orders_;
    bool abandoned_ = false;
    std::unique_ptr<xb::Dataset> editing_; // the row's table while its record is locked
};

} // namespace ewidor
