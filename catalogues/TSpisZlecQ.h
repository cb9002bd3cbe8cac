#pragma once
// The orders window: the orders catalogue of the menu (mode 0) and the order picker
// (modes 1 and 2). What it decides lives in OrderCatalogue; the picker's contract for
// callers is in OrderPicker.h. One window may serve the whole run: each Pick() sets
// the request anew and re-reads the list.
#include "OrderCatalogue.h"

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRegularExpressionValidator;
class QTableWidget;
class QWidget;

namespace ewidor {

class TSpisZlecQ : public QDialog {
    Q_OBJECT
public:
    explicit TSpisZlecQ(OrderCatalogue& orders, QWidget* parent = nullptr);

    // Prepares the window for a mode (nothing shown); false when the catalogue refused.
    bool Open(const OrderPickRequest& request);
    // The picker: Open, modal, the result. A refused opening answers "nothing picked".
    OrderPickResult Pick(const OrderPickRequest& request);
    // What the last picker session ended with.
    const OrderPickResult& Result() const { return result_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();
    QPushButton* button(const char* name, const QString& caption);
    void showList();
    void showState();
    void showForm();
    void readForm();
    void focusFailure();
    void rowChosen(int row);
    void startEdit(bool isNew);
    void save();
    void cancel();
    void remove();
    void pick();
    void outside();
    void finish();
    bool searchKey(int key, const QString& text);

    OrderCatalogue& orders_;
    OrderPickResult result_;
    std::string prefix_;
    bool showing_ = false;
    QTableWidget* Siatka = nullptr;
    QWidget* PanelEdycji = nullptr;
    QLineEdit* NumEd = nullptr;
    QRegularExpressionValidator* numberMask_ = nullptr; // N digit places, set at each opening
    QLineEdit* NazEd = nullptr;
    QCheckBox* PoczRoku = nullptr;
    QCheckBox* KonRoku = nullptr;
    QPushButton *EdycjaAkc = nullptr, *NoweZlecAkc = nullptr, *UsunAkc = nullptr,
                *ZapisAkc = nullptr, *AnulujAkc = nullptr, *PcKoniec = nullptr,
                *PcWybierz = nullptr, *PcRezyg = nullptr, *PcPomoc = nullptr;
};

} // namespace ewidor
