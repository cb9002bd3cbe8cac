#pragma once
// The bonus window: the list of the package's employees with their bonuses, the total
// line, the edit panel of one bonus, the header panel of a closed or sent package.
// BonusList decides; the window shows and passes the clerk's actions on.
#include "BonusList.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace ewidor {

class TPremieF : public QDialog {
    Q_OBJECT
public:
    TPremieF(BonusList& rules, QWidget* parent = nullptr);
    // Opens the list in `mode` (a closed package turns editing into review) and shows it.
    void Open(BonusMode mode);

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildEditPanel();
    QWidget* buildHeaderPanel();
    QWidget* buildButtons();
    void showRows(std::optional<size_t> select = std::nullopt);
    void showHeader();
    void updateButtons();
    void onChange();
    void onSave();
    void onCancel();
    void onFill();
    void onTyped(const QString& text);
    bool searchKey(int key, const QString& text);
    std::optional<size_t> currentRow() const;

    BonusList& rules_;
    std::optional<size_t> edited_;
    std::string search_; // the incremental search's prefix
    QTableWidget* Siatka;
    QLabel *EtRazem, *EtSuma, *EtNazwisko, *EtJednostka;
    QLineEdit* EKwota;
    QWidget *PanelEdycji, *PanelNaglowka;
    QLabel *EtPaczka, *EtZamknieta, *EtLiczba, *EtWyslana;
    QPushButton *PcEd, *PcZap, *PcAnul, *PcKoniec, *PcTworz, *PcPomoc;
};

} // namespace ewidor
