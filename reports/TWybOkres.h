#pragma once
// The period window of the card printout: "&Sprawdź" copies the group's cards of the
// period into the working table (PeriodCards) and offers the employees found there;
// "&Podgląd" ends with the chosen employee for the printout. Cancelled after a check,
// the window deletes its working table: nobody else will.
#include "PeriodCards.h"

#include <QDialog>

#include <optional>

class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;

namespace ewidor {

class TWybOkres : public QDialog {
    Q_OBJECT
public:
    TWybOkres(const Session& session, Prompter& prompter, WaitIndicator& wait,
              const xb::Date& today, QWidget* parent = nullptr);
    ~TWybOkres() override;

    void Sprawdz();
    void Podglad();
    // Set when the window ended with "&Podgląd"; the caller deletes the table afterwards.
    const std::optional<CardPrintChoice>& Choice() const { return choice_; }
    const std::vector<PackageEmployee>& Employees() const { return employees_; }

    QLabel *EtNaglowek, *EtPracownika;
    QDateEdit *OdDn, *DoDn;
    QListWidget* ListaPrac;
    QPushButton *PcSprawdz, *PcPodglad, *PcRezygnuj, *PcPomoc;

private:
    const Session& session_;
    Prompter& prompter_;
    WaitIndicator& wait_;
    std::string table_;
    std::vector<PackageEmployee> employees_;
    std::optional<CardPrintChoice> choice_;
};

} // namespace ewidor
