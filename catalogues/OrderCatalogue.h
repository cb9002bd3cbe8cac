#pragma once
// What the orders window TSpisZlecQ decides, in every mode: the list of the year's
// orders visible to the group (with the picker's digit rule and validity), adding
// an order with an identifier from the counter, editing, the checks of saving with
// their messages, refusing to delete an order that cards or employees use, and the
// picker's results. The window shows what this says; tests drive it alone.
//
// The list is a live query of KATZLEC in the selected year's directory: an order
// being edited holds its record lock from "Edytuj" to "Zapisz" or "Anuluj".
#include "OrderPicker.h"
#include "Prompter.h"
#include "Session.h"
#include "sql/Query.h"

#include <optional>
#include <string>
#include <vector>

namespace ewidor {

class TDane;

struct OrderRow {
    int id = 0;
    std::string number, name;       // NR_ZLEC, NAZWA_ZL without trailing blanks
    int unit = 0;                   // JEDNOSTKA: 999 central, else the owning group
    bool early = true, late = true; // POCZ_ROKU, KONC_ROKU
    bool central() const { return unit == 999; }
};

// The order being added or edited, as the edit panel shows it.
struct OrderForm {
    std::string number, name;
    bool early = true, late = true;
    bool isNew = false;
    bool numberEditable = false; // only a new order's number
    bool flagsEditable = false;  // a new order, or a local one
};

struct OrderActions {
    bool edit = false, add = false, remove = false, save = false, cancel = false, close = false,
         pick = false, outside = false;
};

enum class OrderField { None, Number, Name, Validity };

class OrderCatalogue {
public:
    OrderCatalogue(Session& session, TDane& data, Prompter& prompter);

    // "&Zleceń" of the main window: refused (false, with a message) without the right,
    // without KatZlec.dbf in the year or while a renovation runs; else the list is open.
    bool OpenCatalogue();
    // A picker mode: the list for the request, the preselected order current.
    bool OpenPicker(const OrderPickRequest& request);
    void Close();
    bool IsOpen() const { return list_.active(); }

    OrderMode Mode() const { return request_.mode; }
    const OrderPickRequest& Request() const { return request_; }
    std::string Caption() const;
    // Digits of an order number at this site (1 to 6).
    int NumberDigits() const;
    int Year() const { return session_.SelectedYear; }
    // The year is split after April: validity flags are kept and shown.
    bool YearSplit() const { return session_.settings.KwiecienKoncemRoku; }
    // The validity columns and check boxes are shown (mode 0 and the year split after April).
    bool ValidityShown() const;

    const std::vector<OrderRow>& Rows() const { return rows_; }
    std::optional<size_t> Current() const { return current_; }
    void SetCurrent(size_t row);
    const OrderRow* CurrentRow() const;
    // The first order (in list order) whose number begins with the digits typed.
    std::optional<size_t> FindByPrefix(const std::string& digits) const;

    bool Editing() const;
    OrderActions Actions() const;
    OrderForm& Form() { return form_; }
    OrderField LastFailure() const { return failure_; }

    // "&Nowe zlecenie": announces the digit restriction of a picker, takes an identifier
    // from the counter and starts a new local order; false when the counter refused.
    bool NewOrder();
    // "&Edytuj": locks the current order; false (with the message) when another user holds it.
    bool EditOrder();
    // "&Zapisz": the checks, the question for a new order, the post. False while editing goes on.
    bool Save();
    // "&Anuluj".
    void Cancel();
    // "&Usuń": refused while cards or employees use the order; asks before deleting.
    bool Delete();

    OrderPickResult Pick() const;
    OrderPickResult Outside() const;

    // The second line of the list query for a mode and request.
    static std::string ListCondition(const OrderPickRequest& request, bool aprilEndsPart,
                                     int month);
    // The third line of the uniqueness query for the validity flags.
    static std::string UniquenessPeriod(bool early, bool late);
    // The announcement of a cost centre's digit restriction; empty without one.
    static std::string DigitNotice(const OrderPickRequest& request);

private:
    bool mayWork();
    bool open(const OrderPickRequest& request);
    void reload(int locateId);
    void refuse(OrderField field, const std::string& text);
    std::optional<std::string> checkedNumber();
    bool duplicate(const std::string& number, int id);
    bool post();
    std::string cardLines(const std::string& table, int id) const;
    std::string employeeLines(int id) const;

    Session& session_;
    TDane& data_;
    Prompter& prompter_;
    OrderPickRequest request_{OrderMode::Catalogue};
    xb::Query list_;
    std::vector<OrderRow> rows_;
    std::optional<size_t> current_;
    OrderForm form_;
    int editedId_ = 0;
    OrderField failure_ = OrderField::None;
};

} // namespace ewidor
