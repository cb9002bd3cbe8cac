#pragma once
// The employee catalogue window: the group's employees in a read-only grid with
// type-to-find by surname, and the details of the employee being admitted or edited.
// What it decides lives in EmployeeCatalogue; the home order is picked through the
// orders window in its picker mode.
#include "EmployeeCatalogue.h"

#include <QDialog>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace tv {
class DatasetFieldPair;
class TDBCzasUrlopow;
} // namespace tv

namespace ewidor {

class TSpisZlecQ;

class TSpisPracQ : public QDialog {
    Q_OBJECT
public:
    TSpisPracQ(EmployeeCatalogue& employees, TSpisZlecQ& orders, QWidget* parent = nullptr);
    ~TSpisPracQ() override;

    // Opens the catalogue (nothing shown when it refused); then exec() or show().
    bool Open();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();
    QWidget* buildDetails();
    QPushButton* button(const char* name, const QString& caption);
    void showList(std::optional<int> select = std::nullopt);
    void showState();
    void showDetails();
    void showCostCentres();
    void readDetails();
    void focusFailure();
    std::optional<int> selectedNumber() const;
    void admit();
    void next();
    void edit();
    void save();
    void cancel();
    void dismiss();
    void pickOrder();
    void finish();
    bool searchKey(int key, const QString& text);

    EmployeeCatalogue& employees_;
    TSpisZlecQ& orders_;
    std::unique_ptr<tv::DatasetFieldPair> vacation_;
    std::string prefix_;
    bool showing_ = false;
    QTableWidget* SiatkaPrac = nullptr;
    QWidget* PanelDanych = nullptr;
    QLineEdit* NrTmp = nullptr;
    QLabel* NrEw = nullptr;
    QLineEdit *NazwiskoEd = nullptr, *ImieEd = nullptr, *EtatEd = nullptr;
    QComboBox *ListaKateg = nullptr, *ListaStKoszt = nullptr, *ListaOddz = nullptr;
    QLabel* EtStKoszt = nullptr;
    QPushButton *MZlecenie = nullptr, *PcBezZlec = nullptr;
    QWidget* WierszZlecenia = nullptr;
    QWidget* WierszUrlopu = nullptr;
    tv::TDBCzasUrlopow* CzasUrlopu = nullptr;
    QPushButton *EdytujAkc = nullptr, *PrzyjmijAkc = nullptr, *ZwolnijAkc = nullptr,
                *KontrolaAkc = nullptr, *DalejAkc = nullptr, *ZapiszAkc = nullptr,
                *AnulujAkc = nullptr, *KoniecAkc = nullptr, *PcPomoc = nullptr;
};

} // namespace ewidor
