#pragma once
// The supplementary card window "Karta uzupełniająca": up to nine cards of split lines
// beside the main card of one employee's day, opened from the daily card window. The
// rules live in SupplementaryEntry; the window binds the lines to the card being edited.
// PgUp/PgDn scroll the cards, K in an hours field opens the time calculator.
#include "CardWindowState.h"
#include "LineOrder.h"
#include "SupplementaryEntry.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace ewidor {

class CardLines;
class TKalkForm;

struct SupplementarySetup {
    std::string caption;      // "Karta uzupełniająca: " + group + " - " + month + " r."
    bool minutes = true;      // ZapisWMinutach
    bool mainEditing = false; // the main card is being edited or inserted
    int mainLines = 0;        // minutes on the main card's own lines
    HeaderColour header = HeaderColour::Grey;
    OrderPickerFn orderPicker; // the orders window picking a line's order
};

class TKartaUzup : public QDialog {
    Q_OBJECT
public:
    TKartaUzup(SupplementaryEntry& entry, SupplementarySetup setup, TKalkForm& calculator,
               Prompter& prompter, QWidget* parent = nullptr);
    ~TKartaUzup() override;

    CardMode Mode() const { return mode_; }
    // A card was saved or deleted while the window was open.
    bool Changed() const { return changed_; }
    // Supplementary cards of the day exist (as the window last read them).
    bool HasSupplementary() const { return !list_.empty(); }
    std::optional<char> ClosedMonthState() const { return closedState_; }

    CardLines* Linie;
    QLabel *EtPracownik, *EtDnia;
    QPushButton *NowaAkc, *EdytujAkc, *UsunAkc, *ZapiszAkc, *AnulujAkc, *PowrotAkc;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void reload(int keepKtora = 0);
    void showCard();
    void updateActions();
    void nowa();
    void edytuj();
    void usun();
    void zapisz();
    void anuluj();
    void move(int step);
    void lineChanged(int line);

    SupplementaryEntry& entry_;
    SupplementarySetup setup_;
    TKalkForm& calculator_;
    Prompter& prompter_;
    CardMode mode_ = CardMode::Browsing;
    std::vector<Card> list_;
    int current_ = -1;
    xb::Record card_;
    uint32_t recno_ = 0;
    int previousTotal_ = 0;
    bool changed_ = false;
    std::optional<char> closedState_;
};

} // namespace ewidor
