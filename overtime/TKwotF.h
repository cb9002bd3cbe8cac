#pragma once
// The amounts window: the amounts of the group's month, and in editing mode the edit
// panel of one amount (employee, day, amount, cost centre, order, department).
// Amounts decides; the window shows and passes the clerk's actions on.
#include "Amounts.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace tv {
class TVQ_TabeliDatyPicker;
}

namespace ewidor {

class DraftDate;

class TKwotF : public QDialog {
    Q_OBJECT
public:
    TKwotF(Amounts& rules, QWidget* parent = nullptr);
    ~TKwotF() override;
    // Reads the data for `mode` and shows it.
    void Open(AmountsMode mode);
    // "Drukuj": the report of the month's amounts in a print preview.
    static void Print(Amounts& rules, QWidget* parent);

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildEditPanel();
    QWidget* buildButtons();
    void fillLists();
    void showRows(std::optional<size_t> select = std::nullopt);
    void showDraft();
    void readDraft();
    void setEditing(bool on);
    void updateButtons();
    void onNew();
    void onEdit();
    void onDelete();
    void onSave();
    void onCancel();
    void onEmployee(int index);
    void onOrder(int index);
    std::optional<size_t> currentRow() const;

    Amounts& rules_;
    AmountDraft draft_;
    bool editing_ = false;
    std::unique_ptr<DraftDate> dayField_;
    QTableWidget* Siatka;
    QWidget* PanelEdycji;
    QComboBox *ListaPrac, *ListaStK, *ListaZlec, *ListaOddz;
    tv::TVQ_TabeliDatyPicker* DniaKwota;
    QLineEdit* EdKwota;
    QPushButton *PcDodaj, *PcEdytuj, *PcUsun, *PcZapisz, *PcAnuluj, *PcDrukuj, *PcKoniec, *PcPomoc;
};

} // namespace ewidor
