/*
 * Shows a day's supplementary cards one at a time in a modal window. The constructor copies the
 * header of the card view it was opened from, builds the lines table and the step buttons, and
 * shows card 0. Each step button moves current_ and calls showCurrent, which redraws the label and
 * the lines and re-enables the buttons. "Karta podst." closes the window with accept.
 */
#include "TPrzegKarUzup.h"

#include "CardLayout.h"
#include "Help.h"
#include "ReviewParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ewidor {

TPrzegKarUzup::TPrzegKarUzup(std::vector<xb::Record> cards, const LineNames& names,
                             const review::CardHeader& header, Prompter& prompter, QWidget* parent)
    : QDialog(parent), cards_(std::move(cards)), names_(names), prompter_(prompter) {
    setObjectName("PrzegKarUzup");
    setWindowTitle(QStringLiteral("Karta uzupełniająca"));
    Panel1 = new review::CardHeader(this);
    Panel1->CopyFrom(header);
    EtKtora = new QLabel(this);
    EtKtora->setObjectName("EtKtora");
    Linie = review::LinesTable(this);
    Poprz = review::button(this, "Poprz", "&Poprz.");
    Nast = review::button(this, "Nast", "&Nast.");
    KartaPodst = review::button(this, "KartaPodst", "&Karta podst.");
    PcPomoc = review::button(this, "PcPomoc", "Po&moc");
    KartaPodst->setDefault(true);
    connect(Poprz, &QPushButton::clicked, this, [this] {
        --current_;
        showCurrent();
    });
    connect(Nast, &QPushButton::clicked, this, [this] {
        ++current_;
        showCurrent();
    });
    connect(KartaPodst, &QPushButton::clicked, this, &TPrzegKarUzup::accept);
    ConnectHelp(PcPomoc, this, HelpContext::PrzegladKartUzup);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {Poprz, Nast, KartaPodst, PcPomoc})
        buttons->addWidget(b);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Panel1);
    column->addWidget(EtKtora);
    column->addWidget(Linie);
    column->addLayout(buttons);
    resize(760, 330);
    showCurrent();
}

void TPrzegKarUzup::showCurrent() {
    // current_ stays within 0..size-1 because showCurrent disables each step button at its end of
    // the list.
    const xb::Record& card = cards_[static_cast<size_t>(current_)];
    // The number shown is the card's own KTORA field, not its position in cards_; the total is the
    // count of cards that were read.
    EtKtora->setText(QStringLiteral("Karta uzupełniająca nr %1 z %2")
                         .arg(static_cast<int>(card.number("KTORA")))
                         .arg(cards_.size()));
    review::ShowLines(Linie, CardView::Lines(card, names_));
    Poprz->setEnabled(current_ > 0);
    // For example, with 3 cards and current_ at 2, Nast is disabled and Poprz is enabled.
    Nast->setEnabled(current_ + 1 < static_cast<int>(cards_.size()));
}

} // namespace ewidor
