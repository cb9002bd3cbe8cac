#pragma once
// The window "Proszę określić które karty usunąć ...": an employee of the package, the
// month calendar with his working cards to mark, and "&Usuwaj". The rules are
// CardSeriesDeletion's; the window cannot be closed while it deletes.
#include "CardSeriesDeletion.h"
#include "SeriesCalendarView.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace ewidor {

class TSerieUsun : public QDialog {
    Q_OBJECT
public:
    // `current`: the employee preselected (the daily card window's current card).
    TSerieUsun(CardSeriesDeletion& deletion, int current, const std::string& monthLabel,
               Prompter& prompter, WaitIndicator* wait = nullptr, QWidget* parent = nullptr);

    std::optional<char> ClosedMonthState() const { return closedState_; }

    QLabel *EtPracownik, *EtKalendarz;
    QComboBox* ListaPrac;
    tv::TKalendarZHarm* Kalendarz;
    QPushButton *UsuwajAkc, *RezygnujAkc, *PomocAkc;

protected:
    void reject() override;

private:
    void employeeChosen();
    void usuwaj();
    const PackageEmployee* employee() const;

    CardSeriesDeletion& deletion_;
    Prompter& prompter_;
    WaitIndicator* wait_;
    std::vector<PackageEmployee> employees_;
    bool running_ = false;
    std::optional<char> closedState_;
};

} // namespace ewidor
