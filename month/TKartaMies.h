#pragma once
// The monthly card view: one PACZKI record at a time, the employee, the month sums of the
// hour classes, the split of overtime into non-emergency and emergency, and the ten slots of
// cost centre, order and department with their hours, or the amounts of an amount record.
// Home, Page Up, Page Down and End move as the buttons do. Read-only.
#include "MonthlyCards.h"

#include <QDialog>
#include <map>

class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace ewidor {

class TKartaMies : public QDialog {
    Q_OBJECT
public:
    TKartaMies(const MonthlyCards& cards, QWidget* parent = nullptr);
    size_t Current() const { return current_; }
    void Go(size_t position);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void display(const MonthlyCardView& view);
    QWidget* buildClasses();
    QWidget* buildOvertime();
    void addValue(QWidget* parent, const char* name, const char* caption, int row, int column);

    const MonthlyCards& cards_;
    size_t current_ = 0;
    QLabel *EtPrac, *EtPozycja, *EtWTym, *EtZTego;
    std::map<std::string, QLabel*> values_; // by the label's object name
    QWidget *PanelGodzin, *PanelKwot;
    QTableWidget* Sloty;
    QPushButton *PcPierwsza, *PcPoprz, *PcNast, *PcOstatnia, *PcKoniec, *PcPomoc;
};

} // namespace ewidor
