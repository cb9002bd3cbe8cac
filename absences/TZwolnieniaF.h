#pragma once
// The sick-leave register window: the package's sick leaves in the grid, the edit panel
// (employee, kind, additional information, days in hospital, allowance percentage, days
// reported late, the days marked in the month calendar), the employee's month with its
// working days, and the actions. SickLeaveRegister decides; the window shows and passes
// the clerk's actions on.
#include "AbsenceWindow.h"
#include "SickLeaveRegister.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace ewidor {

class TZwolnieniaF : public AbsenceWindow {
    Q_OBJECT
public:
    // `rules` must be opened (SickLeaveRegister::Open) and outlive the window.
    TZwolnieniaF(SickLeaveRegister& rules, QWidget* parent = nullptr);

    // The draft as the controls hold it.
    SickLeaveDraft Draft() const;

protected:
    size_t rowCount() const override { return rules_.SickLeaves().size(); }
    QStringList rowCells(size_t row) const override;
    bool mayChangeRow(size_t) const override { return rules_.MayChange(); }
    int rowEmployee(size_t row) const override { return rules_.SickLeaves()[row].nrEw; }
    void loadRow(std::optional<size_t> row) override;
    bool beginInsert() override { return rules_.BeginInsert(); }
    bool beginEdit(size_t row) override { return rules_.BeginEdit(rules_.SickLeaves()[row]); }
    void deleteRow(size_t row) override { rules_.Delete(rules_.SickLeaves()[row]); }
    bool save(std::optional<size_t>& savedRow) override;
    void cancelEdit() override { rules_.Cancel(); }
    std::optional<Message> calendarRefusal() const override {
        return rules_.CalendarRefusal(Draft());
    }
    void showDraft() override;
    std::vector<xb::Date> daysOfRow(size_t row) override {
        return rules_.DaysWithSickness(rules_.SickLeaves()[row]);
    }
    QWidget* offendingControl() const override;
    std::vector<QWidget*> editControls() const override;

private:
    QWidget* buildEditControls();
    QGroupBox* buildInformation(QWidget* parent);
    QGroupBox* buildPercent(QWidget* parent);
    QGroupBox* buildLateDays(QWidget* parent);

    SickLeaveRegister& rules_;
    QComboBox *ListaPrac, *ListaTZwolnien;
    QLineEdit *EdSzpital, *EdProc, *Ed75;
    QGroupBox *Dodatkowe, *Procent, *PoTerminie;
    QButtonGroup* information_;
    QRadioButton *Normalny, *Inny, *WTerminie, *PoTerm;
    QLabel *EtOdDnia, *EtDoDnia, *EtDni;
};

} // namespace ewidor
