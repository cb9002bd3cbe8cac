#pragma once
// What the employee catalogue TSpisPracQ decides: the group's employees in Polish
// order of names, admission (a new number, or an employee of another group or a
// dismissed one), editing, dismissal to group 999, the category, cost-centre and
// department lists, the home order through the order picker, the checks of saving
// with their messages (the MAPA combination check among them) and the staff check.
//
// The record being admitted or edited is the current record of the data module's
// PracJed (KOS.DBF filtered to the group) in insert or edit state: it holds the
// record lock from "Edytuj" to "Zapisz" or "Anuluj", and the vacation control of the
// window is bound to it. Surname, first name and percentage of full time are held
// as typed and written at "Zapisz".
#include "OrderPicker.h"
#include "Prompter.h"
#include "Session.h"
#include "WaitIndicator.h"

#include "Dataset.h"

#include <optional>
#include <string>
#include <vector>

namespace ewidor {

class TDane;

struct EmployeeRow {
    int nrEw = 0;
    std::string surname, firstName;
    std::string pracownik; // surname + " " + first name
    std::string kategoria, stKosz, oddzial, zlecenie;
    double etat = 0;
    int vacationMinutes = 0; // G_URLOP * 60 + M_URLOP
};

struct CostCentreEntry {
    std::string kod, label; // KOD, KOD + " - " + NAZWA
    bool czyZlec = false, pozaZlec = false;
    std::string ktoraCyf, cyfry;
};

struct ListEntry {
    std::string code, label;
};

enum class EmployeeState { Browsing, NumberEntry, Editing };
enum class EmployeeField {
    None,
    Number,
    Surname,
    FirstName,
    Category,
    CostCentre,
    Department,
    Etat
};

struct EmployeeActions {
    bool edit = false, admit = false, dismiss = false, check = false, next = false, save = false,
         cancel = false, close = false;
};

class EmployeeCatalogue {
public:
    EmployeeCatalogue(Session& session, TDane& data, Prompter& prompter, WaitIndicator& wait);
    ~EmployeeCatalogue();
    EmployeeCatalogue(const EmployeeCatalogue&) = delete;
    EmployeeCatalogue& operator=(const EmployeeCatalogue&) = delete;

    // "&Pracowników": refused without the right or without the year's cost centres.
    bool Open();
    void Close();
    std::string Caption() const { return session_.GroupName + " - Spis pracowników"; }
    bool HomeOrders() const { return session_.settings.JestMacierzysteZlecenie; }
    bool VacationsShown() const { return session_.settings.KontrolowacUrlopy; }
    bool VacationEditable() const;

    const std::vector<EmployeeRow>& Rows() const { return rows_; }
    std::optional<size_t> FindBySurnamePrefix(const std::string& prefix) const;
    std::optional<size_t> RowOf(int nrEw) const;

    EmployeeState State() const { return state_; }
    EmployeeActions Actions() const;
    EmployeeField LastFailure() const { return failure_; }
    bool StaffChanged() const { return staffChanged_; }

    // "Przyjmij": the number field.
    void Admit();
    // "Dalej": the number typed; true when the details are to be filled in.
    bool Continue(const std::string& numberText);
    // "Edytuj" of the employee with this number.
    bool Edit(int nrEw);
    // "Zapisz": the checks in order, then the post; false while editing goes on.
    bool Save();
    // "Anuluj" (not after a re-admission, whose group change is posted).
    void Cancel();
    // "Zwolnij": asks, then moves the employee to group 999.
    bool Dismiss(int nrEw);
    // "Kontrola": the staff check in the newest year, "Wszystko OK" when it found nothing.
    void Check();
    // "Koniec": the staff check; the caller closes the window.
    void Finish();

    // The record being edited.
    xb::Dataset& Record();
    int NrEw() const;
    void SetSurname(const std::string& text) { surname_ = text; }
    void SetFirstName(const std::string& text) { firstName_ = text; }
    void SetEtat(std::optional<double> etat) { etat_ = etat; }
    const std::string& Surname() const { return surname_; }
    const std::string& FirstName() const { return firstName_; }
    std::optional<double> Etat() const { return etat_; }

    // Categories offered to the group; the position of the record's category.
    const std::vector<std::pair<int, std::string>>& Categories() const { return categories_; }
    std::optional<size_t> CategoryPosition() const;
    void SetCategory(size_t position);
    // Cost centres open to the record's category in the selected part of the year.
    const std::vector<CostCentreEntry>& CostCentres() const { return centres_; }
    bool CostCentresShown() const { return centresShown_; }
    void SetCostCentre(const std::string& kod);
    std::string CostCentre() const;
    const std::vector<ListEntry>& Departments() const { return departments_; }
    void SetDepartment(const std::string& code);
    std::string Department() const;

    // The picker request for the home order; none (with the message) when it cannot open.
    std::optional<OrderPickRequest> HomeOrderRequest();
    void SetHomeOrder(const OrderPickResult& picked);
    // "&Bez zlecenia".
    void ClearHomeOrder();
    // The home order as the field shows it: number + " - " + name.
    std::string HomeOrderText() const;

    // The surname and first-name mask: first letter upper case, the rest lower case.
    static std::string NameMask(const std::string& text);
    // A percentage typed with a decimal comma or point; none when empty or not a number.
    static std::optional<double> ParseEtat(const std::string& text);
    // The display forms of the grid.
    static std::string NumberText(int nrEw);
    static std::string EtatText(double etat);
    static std::string DaysText(int minutes);

private:
    bool mayWork();
    void reload();
    bool locate(xb::Dataset& d, int nrEw);
    bool editWithRetry(xb::Dataset& d, const std::string& name);
    bool goneElsewhere(const std::string& name);
    bool readmit(int nrEw, const std::string& name, const std::string& firstName);
    void appendNew(int nrEw);
    void startDetails();
    void loadCategories();
    void loadCostCentres();
    void loadDepartments();
    bool refuse(EmployeeField field, const std::string& title, const std::string& text);
    bool combinationAllowed();
    std::string centreLabel(const std::string& kod) const;
    std::string departmentLabel(const std::string& code) const;
    void afterPost();
    void runStaffCheck();

    Session& session_;
    TDane& data_;
    Prompter& prompter_;
    WaitIndicator& wait_;
    std::vector<EmployeeRow> rows_;
    EmployeeState state_ = EmployeeState::Browsing;
    bool readmitted_ = false;
    bool staffChanged_ = false;
    EmployeeField failure_ = EmployeeField::None;
    std::string surname_, firstName_;
    std::optional<double> etat_;
    std::vector<std::pair<int, std::string>> categories_;
    std::vector<CostCentreEntry> centres_;
    bool centresShown_ = false;
    std::vector<ListEntry> departments_;
};

} // namespace ewidor
