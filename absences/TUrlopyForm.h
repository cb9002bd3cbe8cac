#pragma once
// The vacations register window: the package's vacations in the grid, the edit panel
// (employee, kind, the days marked in the month calendar, the derived days and time),
// the employee's month with its working days, and the actions. VacationRegister decides;
// the window shows and passes the clerk's actions on.
#include "AbsenceWindow.h"
#include "VacationRegister.h"

class QComboBox;

namespace ewidor {

class TUrlopyForm : public AbsenceWindow {
    Q_OBJECT
public:
    // `rules` must be opened (VacationRegister::Open) and outlive the window.
    TUrlopyForm(VacationRegister& rules, QWidget* parent = nullptr);

    // The draft as the controls hold it.
    VacationDraft Draft() const;

protected:
    size_t rowCount() const override { return rules_.Vacations().size(); }
    QStringList rowCells(size_t row) const override;
    bool mayChangeRow(size_t row) const override {
        return rules_.MayChange(rules_.Vacations()[row]);
    }
    int rowEmployee(size_t row) const override { return rules_.Vacations()[row].nrEw; }
    void loadRow(std::optional<size_t> row) override;
    bool beginInsert() override { return rules_.BeginInsert(); }
    bool beginEdit(size_t row) override { return rules_.BeginEdit(rules_.Vacations()[row]); }
    void deleteRow(size_t row) override { rules_.Delete(rules_.Vacations()[row]); }
    bool save(std::optional<size_t>& savedRow) override;
    void cancelEdit() override { rules_.Cancel(); }
    std::optional<Message> calendarRefusal() const override {
        return rules_.CalendarRefusal(Draft());
    }
    void showDraft() override;
    std::vector<xb::Date> daysOfRow(size_t row) override {
        return rules_.DaysWithCards(rules_.Vacations()[row]);
    }
    QWidget* offendingControl() const override;
    std::vector<QWidget*> editControls() const override;

private:
    QWidget* buildEditControls();

    VacationRegister& rules_;
    QComboBox *ListaPrac, *ListaTUrlopow;
    QLabel *TxtUrlEwid, *EtOdDnia, *EtDoDnia, *EtDni, *EtCzas;
};

} // namespace ewidor
