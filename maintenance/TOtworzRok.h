#pragma once
// The year-opening window "Otwarcie roku ...": RokEt "Założenie baz danych na rok "
// + year, "&Otwórz rok" (PcOtworz), "&Rezygnuj" (PcRezygnuj), "&Pomoc" (PcHelp) and
// the status bar Stan. Accepted when the year was opened.
#include "StatusProgress.h"
#include "YearOpening.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStatusBar;

namespace ewidor {

class TOtworzRok : public QDialog {
    Q_OBJECT
public:
    TOtworzRok(Session& session, int year, Prompter& prompter, WaitIndicator& waitBox,
               QWidget* parent = nullptr);

private:
    void open();

    QStatusBar* Stan;
    StatusProgress progress_;
    YearOpening opening_;
    QLabel* RokEt;
    QPushButton* PcOtworz;
    QPushButton* PcRezygnuj;
    QPushButton* PcHelp;
};

} // namespace ewidor
