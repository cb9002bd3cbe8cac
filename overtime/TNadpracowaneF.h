#pragma once
// The overtime register window: the group's records of overtime and time off, the
// overtime panel and the time-off panel of the record being edited, the criteria
// panel, and in review mode the printout. OvertimeRegister decides and writes; the
// window shows and passes the clerk's actions on.
#include "OvertimeRegister.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tv {
class DurationEditBase;
class TDBGodzMinProstyNowy;
class TDBGodzMinProstyUjemny;
class TVQ_TabeliDatyPicker;
} // namespace tv

namespace ewidor {

class DraftDate;
class DraftMinutes;

class TNadpracowaneF : public QDialog {
    Q_OBJECT
public:
    TNadpracowaneF(OvertimeRegister& rules, QWidget* parent = nullptr);
    ~TNadpracowaneF() override;
    // Reads the rows for `mode` and shows them.
    void Open(RegisterMode mode);
    // "Drukuj": the report of the listed rows in a print preview.
    static void Print(const OvertimeRegister& rules, QWidget* parent);

public slots:
    void reject() override;

private:
    QWidget* buildGrid();
    QGroupBox* buildOvertimePanel();
    QGroupBox* buildTakenPanel();
    QGroupBox* buildCriteriaPanel();
    QWidget* buildButtons();
    void bindDrafts();
    void fillEmployees();
    void showRows(std::optional<uint32_t> select = std::nullopt);
    void showDraft();
    void showPanels();
    void updateButtons();
    std::optional<size_t> currentRow() const;
    // After an action that opens a record: the panels when it did, the list as it is now.
    void begun(bool opened);
    void onSave();
    void onCancel();
    void onDelete();
    void onMarkForDelivery();
    void onEmployee(int index);
    void onMultiplier();
    void openCriteria();
    void closeCriteria(bool apply);
    void onCriteriaEmployee(bool chosen);
    void lockPeriods();

    OvertimeRegister& rules_;
    bool editing_ = false;
    bool criteriaOpen_ = false;
    std::unique_ptr<DraftDate> overtimeDayField_, takenDayField_;
    std::unique_ptr<DraftMinutes> overtimeField_, balanceField_, takenField_;

    QTableWidget* Siatka;
    QGroupBox *PanelNadprac, *PanelWybr, *PanelKryteria, *Mnoznik, *GrNadprac, *GrOdbior;
    QLabel *EtNadprac, *EtWybral;
    QComboBox *ListaPrac, *ListaPracWyb, *ListaPracKryt;
    tv::TVQ_TabeliDatyPicker *DniaNadprac, *WybranoDn;
    tv::TDBGodzMinProstyNowy *GM_Nadprac, *GM_Wybrano;
    tv::TDBGodzMinProstyUjemny* GM_DoWyb;
    QRadioButton *RbX1, *RbX15, *RbInny;
    QRadioButton *RbWszyscy, *RbPracownik, *RbNDowolny, *RbNOgraniczony, *RbWDowolny,
        *RbWOgraniczony;
    QDateEdit *OdN, *DoN, *OdW, *DoW;
    QCheckBox *CbDoWybrania, *CbDoOdprac;
    QPushButton *NoweNadpracAkc, *EdytujNadpracAkc, *OdpracowanieAkc, *NoweWybranieAkc,
        *EdytujWybranieAkc, *WybraniePrzedNadpracAkc, *UsunAkc, *ZapiszAkc, *AnulujAkc,
        *OgraniczAkc, *KoniecAkc, *ZaznaczNiewysAkc, *DrukujAkc, *PomocAkc;
};

} // namespace ewidor
