#pragma once
// The daily card window "Karta dzienna": the main cards of the selected group's package,
// one employee's day at a time. The rules live in CardEntry (checks, lock, post), the
// classification in HourClassification and the enabled actions in CardWindowState; the
// window binds the controls to the card being edited and shows what they say.
//
// Keyboard first: Enter moves to the next field, PgUp/PgDn scroll the list while
// browsing, K in an hours field opens the time calculator for it, and every action has
// its accelerator, so a card is entered and saved without the mouse.
#include "CardEntry.h"
#include "CardWindowState.h"
#include "HourClassification.h"
#include "LineOrder.h"
#include "WaitIndicator.h"

#include <QDialog>

#include <array>
#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tv {
class DurationEditBase;
class TDBGodzMinNowy;
class TDBGodzMinProstyNowy;
class TDBGodzMinRozdzNowy;
} // namespace tv

namespace ewidor {

class CardLines;
class RecordFieldPair;
class TKalkForm;

struct CardWindowSetup {
    std::string caption;             // "Karta dzienna: " + group + " - " + month + " r."
    std::vector<CardEmployee> staff; // in list order
    bool minutes = true;             // ZapisWMinutach
    bool emergencyMode = false;
    WaitIndicator* wait = nullptr; // the wait box of the series
    OrderPickerFn orderPicker;     // the orders window picking a line's order
};

class TKartaDzienna : public QDialog {
    Q_OBJECT
public:
    TKartaDzienna(CardEntry& entry, CardTable& cards, CardWindowSetup setup, Prompter& prompter,
                  QWidget* parent = nullptr);
    ~TKartaDzienna() override;

    CardMode Mode() const { return mode_; }
    // The card on screen, as edited so far.
    const xb::Record& Shown() const { return card_; }
    // The month state another desktop left when a save or delete found the month closed.
    std::optional<char> ClosedMonthState() const { return closedState_; }

    // Controls, named as the tests and the help find them.
    QTableWidget* ListaKart;
    QComboBox* ListaPrac;
    QDateEdit* DataKarty;
    QLabel* EtDnia;
    std::array<tv::TDBGodzMinRozdzNowy*, 6> Linie{};
    std::array<QLineEdit*, 6> StKoszt{}, Oddzial{}, NrZlec{};
    std::map<std::string, tv::TDBGodzMinProstyNowy*> Klasy; // by field stem ("N50_N", ...)
    QPushButton *NowaAkc, *EdytujAkc, *ZapiszAkc, *AnulujAkc, *UsunAkc, *SortujAkc, *KoniecAkc,
        *PoprzedniaAkc, *NastepnaAkc, *KartyUzupAkc, *SzukajAkc, *ZnajdzAkc;
    QPushButton *PowielAkc, *KasujAkc; // card series: replicate, delete
    // The search panel: employees with cards in the package, and the days of the chosen one.
    QComboBox *SzukPrac, *SzukDzien;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void setEntryOrder();
    QWidget* buildLines();
    QWidget* buildClasses();
    void reload(std::optional<uint32_t> keep = std::nullopt);
    void showCurrent();
    void showCard();
    void updateActions();
    void setEditable(bool on);
    const CardEmployee* employee() const;

    void nowa();
    void edytuj();
    void zapisz();
    void anuluj();
    void usun();
    void sortuj();
    void powiel();
    void kasuj();
    void kartyUzup();
    void szukaj();
    void znajdz();
    void searchEmployeeChosen(int index);
    void leaveSearch();
    void move(int step);
    void employeeChosen(int index);
    void dateChosen();
    void lineTextsChanged(int line);
    void reclassify(bool reset);
    void handEntry(const std::string& stem);
    void focusOn(const CardFocus& focus);
    bool calculatorFor(tv::DurationEditBase* control);

    CardEntry& entry_;
    CardTable& cards_;
    CardWindowSetup setup_;
    Prompter& prompter_;
    std::unique_ptr<TKalkForm> calculator_;
    CardLines* lines_ = nullptr;
    QWidget* searchPanel_ = nullptr;

    CardMode mode_ = CardMode::Browsing;
    PackageOrder order_ = PackageOrder::ByDayThenName;
    std::vector<Card> list_;
    int current_ = -1;
    xb::Record card_;
    uint32_t recno_ = 0;
    int rememberedEmployee_ = 0;
    ClassBounds bounds_;
    int overtimeSum_ = 0;
    bool updating_ = false;
    std::optional<char> closedState_;
    // The employee and the day stay as they are while the card's supplementary cards are
    // in reach; after one was saved or deleted the main card must be saved.
    bool dayLocked_ = false;
    bool supplementaryChanged_ = false;
    std::vector<std::unique_ptr<RecordFieldPair>> bindings_;
    std::vector<tv::TDBGodzMinNowy*> hoursControls_;
};

} // namespace ewidor
