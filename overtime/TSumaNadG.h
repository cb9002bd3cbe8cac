#pragma once
// The overtime summary window: the period within the selected year, whether time
// taken in advance counts, and per employee the sums of overtime, of the balance still
// to be taken and of the time off taken. OvertimeSummary computes; the window shows.
#include "OvertimeSummary.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QPushButton;
class QTableWidget;

namespace ewidor {

class TSumaNadG : public QDialog {
    Q_OBJECT
public:
    TSumaNadG(OvertimeSummary& rules, QWidget* parent = nullptr);
    // "&Oblicz": sums the chosen period and shows the rows.
    void Calculate();

private:
    void showRows();

    OvertimeSummary& rules_;
    QDateEdit *OdDnN, *DoDnN;
    QCheckBox* ZNieodprac;
    QTableWidget* Siatka;
    QPushButton *PcOblicz, *PcKoniec, *PcPomoc;
};

} // namespace ewidor
