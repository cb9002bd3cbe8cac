#pragma once
// The window "Proszę zdecydować ..." of the filling of empty working days: the categories
// of the group's staff to tick, "&Uzupełnij" to run, a progress bar and a status bar with
// the employee and the day in work. The rules are CardFill's; the window cannot be
// closed while the run goes.
#include "CardFill.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace ewidor {

class TUzupKartForm : public QDialog {
    Q_OBJECT
public:
    // `wait`: the main window's wait box, which follows the run too (may be null).
    TUzupKartForm(CardFill& fill, const std::string& groupName, const std::string& monthLabel,
                  Prompter& prompter, WaitIndicator* wait = nullptr, QWidget* parent = nullptr);

    // The month state another desktop left when the run found the month closed.
    std::optional<char> ClosedMonthState() const { return closedState_; }

    QLabel *EtNaglowek, *EtOpis, *EtPrac, *EtDnia;
    QListWidget* ListaKat;
    QProgressBar* Pasek;
    QPushButton *UzupelnijAkc, *RezygnujAkc, *PomocAkc;

protected:
    void reject() override;

private:
    void uzupelnij();
    void setRunning(bool on);

    CardFill& fill_;
    Prompter& prompter_;
    WaitIndicator* wait_;
    bool running_ = false;
    std::optional<char> closedState_;
};

} // namespace ewidor
