#pragma once
// The sick-leave register window: the package's sick leaves in the grid, the edit panel
// (employee, kind, additional information, days in hospital, allowance percentage, days
// reported late, the days marked in the month calendar), the employee's month with its
// working days, and the actions. SickLeaveRegister decides; the window shows and passes
// the clerk's actions on.
#include "SickLeaveRegister.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tv {
class TKalendarZHarm;
}

namespace ewidor {

class TZwolnieniaF : public QDialog {
    Q_OBJECT
public:
    // `rules` must be opened (SickLeaveRegister::Open) and outlive the window.
    TZwolnieniaF(SickLeaveRegister& rules, QWidget* parent = nullptr);

    // The draft as the controls hold it.
    SickLeaveDraft Draft() const;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildEditPanel();
    QGroupBox* buildInformation(QWidget* parent);
    QWidget* buildButtons();
    void showRows(std::optional<size_t> select = std::nullopt);
    void updateButtons();
    void showDraft();
    void showEmployeeMonth(int nrEw, const std::vector<xb::Date>& marked);
    void loadDraft(const SickLeave* leave);
    void onCalendarChanged();
    void onNew();
    void onEdit();
    void onDelete();
    void onSave();
    void onCancel();
    void onShowDays();
    std::optional<size_t> currentRow() const;

    SickLeaveRegister& rules_;
    QTableWidget* Siatka;
    QComboBox *ListaPrac, *ListaTZwolnien;
    QLineEdit *EdSzpital, *EdProc, *Ed75;
    QGroupBox *Dodatkowe, *Procent, *PoTerminie;
    QButtonGroup* information_;
    QRadioButton *Normalny, *Inny, *WTerminie, *PoTerm;
    tv::TKalendarZHarm *Kalend, *KalPracy;
    QLabel *EtStanPaczki, *Objasnienie, *EtOdDnia, *EtDoDnia, *EtDni, *EtKalPracy;
    QWidget* PanelEdycji;
    QPushButton *NowyAkc, *EdytujAkc, *UsunAkc, *ZapiszAkc, *AnulujAkc, *KoniecAkc;
};

} // namespace ewidor
