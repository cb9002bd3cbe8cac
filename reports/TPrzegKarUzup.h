#pragma once
// The view of a day's supplementary cards, "Karta uzupełniająca": the card view's header
// and the six lines of one supplementary card, stepped through with "&Poprz." and "&Nast.".
#include "CardView.h"
#include "Prompter.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace ewidor {

namespace review {
class CardHeader;
}

class TPrzegKarUzup : public QDialog {
    Q_OBJECT
public:
    TPrzegKarUzup(std::vector<xb::Record> cards, const LineNames& names,
                  const review::CardHeader& header, Prompter& prompter, QWidget* parent = nullptr);

    int Current() const { return current_; }

    review::CardHeader* Panel1;
    QLabel* EtKtora;
    QTableWidget* Linie;
    QPushButton *Poprz, *Nast, *KartaPodst, *PcPomoc;

private:
    void showCurrent();

    std::vector<xb::Record> cards_;
    const LineNames& names_;
    Prompter& prompter_;
    int current_ = 0;
};

} // namespace ewidor
