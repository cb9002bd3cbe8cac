#pragma once
// The window "Proszę określić komu i na kiedy powielić kartę ...": the employee of the
// same post to copy the card to, the month calendar to mark the days on (day shifts,
// night shifts, days already holding a card), whether days off may be marked too, and
// "Po&wiel". The rules are CardSeries'; the window cannot be closed while it writes.
#include "CardSeries.h"
#include "SeriesCalendarView.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ewidor {

class TSeriaKartN : public QDialog {
    Q_OBJECT
public:
    // `series` holds the source card (LoadSource succeeded). `wait`: the wait box (may be null).
    TSeriaKartN(CardSeries& series, const std::string& monthLabel, Prompter& prompter,
                WaitIndicator* wait = nullptr, QWidget* parent = nullptr);

    std::optional<char> ClosedMonthState() const { return closedState_; }

    QLabel *EtPracownik, *EtKalendarz;
    QListWidget* ListaPrac;
    tv::TKalendarZHarm* Kalendarz;
    QRadioButton *TylkoRobocze, *TakzeWolne;
    QPushButton *PowielAkc, *RezygnujAkc, *PomocAkc;

protected:
    void reject() override;

private:
    void targetChosen();
    void daysOffSwitched();
    void powiel();
    const CardEmployee* target() const;

    CardSeries& series_;
    Prompter& prompter_;
    WaitIndicator* wait_;
    std::vector<CardEmployee> targets_;
    SeriesMonth month_;
    bool running_ = false;
    std::optional<char> closedState_;
};

} // namespace ewidor
