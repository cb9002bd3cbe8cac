#pragma once
// The vacations register window: the package's vacations in the grid, the edit panel
// (employee, kind, the days marked in the month calendar, the derived days and time),
// the employee's month with its working days, and the actions. VacationRegister decides;
// the window shows and passes the clerk's actions on.
#include "VacationRegister.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tv {
class TKalendarZHarm;
}

namespace ewidor {

class TUrlopyForm : public QDialog {
    Q_OBJECT
public:
    // `rules` must be opened (VacationRegister::Open) and outlive the window.
    TUrlopyForm(VacationRegister& rules, QWidget* parent = nullptr);

    // The draft as the controls hold it.
    VacationDraft Draft() const;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildEditPanel();
    QWidget* buildButtons();
    void showRows(std::optional<size_t> select = std::nullopt);
    void updateButtons();
    void showDraft(); // derived fields and the employee's month
    void showEmployeeMonth(int nrEw, const std::vector<xb::Date>& marked);
    void loadDraft(const Vacation* v); // the controls from a record (or blank)
    void onCalendarChanged();
    void onNew();
    void onEdit();
    void onDelete();
    void onSave();
    void onCancel();
    void onShowDays();
    std::optional<size_t> currentRow() const;

    VacationRegister& rules_;
    QTableWidget* Siatka;
    QComboBox *ListaPrac, *ListaTUrlopow;
    tv::TKalendarZHarm *Kalend, *KalPracy;
    QLabel *EtStanPaczki, *TxtUrlEwid, *Objasnienie, *EtOdDnia, *EtDoDnia, *EtDni, *EtCzas,
        *EtKalPracy;
    QWidget* PanelEdycji;
    QPushButton *NowyAkc, *EdytujAkc, *UsunAkc, *ZapiszAkc, *AnulujAkc, *KoniecAkc;
};

} // namespace ewidor
