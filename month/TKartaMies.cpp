/*
 * Builds the read-only dialog that pages through the views held by MonthlyCards, which it keeps by
 * reference, so those views must outlive it. The constructor lays out the employee header, a
 * two-column grid of hour-class values with an overtime sub-grid, an amounts panel, the slot table
 * and the navigation buttons. Go clamps the position, shows the card through display and enables
 * the buttons. display fills each value label, found in values_ by its object name, shows or hides
 * the two group headings, swaps the hours and amounts panels, and fills every slot row. The keys
 * call Go exactly as the buttons do.
 */
#include "TKartaMies.h"

#include "Help.h"
#include "PolishLocale.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ewidor {
namespace {

using H = HourClass;

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// The value labels of the hour classes: object name, caption, class (Count: the 100 % total).
struct ClassRow {
    const char* name;
    const char* caption;
    H cls;
};

// The order sets the grid positions. The "w tym :" heading goes before GDod50 and "z tego :"
// before Chorob.
const ClassRow kClasses[] = {
    {"EtPracy", "OGÓŁEM PRACY :", H::Praca},
    {"EtN50", "Nadliczbowych 50 % :", H::G50},
    {"EtN100", "Nadliczbowych 100 % :", H::Count},
    {"EtN100S", "Nadl. 100 % w święta:", H::G100S},
    {"EtDod50", "z dodatkiem 50% :", H::GDod50},
    {"EtNocne", "Z dod. za nocne :", H::Nocne},
    {"EtKursy", "Kursów :", H::Kursy},
    {"EtSwieta", "Z dod. za święta :", H::Swiat},
    {"EtSoboty", "Z dod. za soboty :", H::Sobot},
    {"EtChorob", "Zwoln. lekarskiego :", H::Chorob},
    {"EtUrlop", "Urlopu wypoczynkowego :", H::Urlop},
    {"EtOkol", "Urlopu okolicznościowego :", H::Okol},
    {"EtDeleg", "Delegacji :", H::Deleg},
    {"EtBezpl", "Urlopu bezpłatnego :", H::Bezplatny},
    {"EtOpieka", "Opieki nad dziećmi :", H::Opieka},
    {"EtNN", "Nieusprawiedliwionej :", H::NN},
    {"EtZdrow", "Urlopu zdrowotnego :", H::Zdrow},
    {"EtUspPlat", "Usprawiedliwionej płatnej : ", H::UspPlat},
    {"EtUspNieplat", "Usprawiedliwionej bezpłatnej : ", H::UspNieplat},
    {"EtOdb", "Godzin odbieranych 1:1 :", H::Odbior},
    {"EtOdb15", "Godzin odbieranych 1:1,5 :", H::Odbior15},
};

// The first three entries go to the non-emergency column and the last three to the emergency
// column.
const ClassRow kOvertime[] = {
    {"EtNieaw50", "50 %", H::G50},
    {"EtNieaw100", "100 %", H::G100},
    {"EtNieaw100S", "100% świąt.", H::G100S},
    {"EtAw50", "50 %", H::G50A},
    {"EtAw100", "100 %", H::G100A},
    {"EtAw100S", "100% świąt.", H::G100SA},
};

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // With autoDefault off, a focused navigation button does not become the dialog's default for
    // Enter.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TKartaMies::TKartaMies(const MonthlyCards& cards, QWidget* parent)
    : QDialog(parent), cards_(cards) {
    setObjectName("TKartaMies");
    setWindowTitle(q(cards.Caption()));
    EtPrac = new QLabel(this);
    EtPrac->setObjectName("EtPrac");
    QFont bold = EtPrac->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    EtPrac->setFont(bold);
    EtPozycja = new QLabel(this);
    EtPozycja->setObjectName("EtPozycja");
    auto* top = new QHBoxLayout;
    top->addWidget(EtPrac, 1);
    top->addWidget(EtPozycja);

    PanelKwot = new QLabel(QStringLiteral("Kwoty"), this);
    PanelKwot->setObjectName("PanelKwot");
    // PanelKwot is held as a QWidget*, so it is cast back to QLabel to set the alignment.
    static_cast<QLabel*>(PanelKwot)->setAlignment(Qt::AlignCenter);
    PanelGodzin = buildClasses();
    auto* middle = new QHBoxLayout;
    middle->addWidget(PanelGodzin);
    middle->addWidget(PanelKwot);

    // One row per slot. The columns are cost centre, order, department, and then hours or an
    // amount.
    Sloty = new QTableWidget(kSlots, 4, this);
    Sloty->setObjectName("Sloty");
    Sloty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sloty->setFocusPolicy(Qt::NoFocus);
    Sloty->verticalHeader()->hide();
    Sloty->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Sloty->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);

    PcPierwsza = button(this, "PcPierwsza", QStringLiteral("&Pierwsza"));
    PcPoprz = button(this, "PcPoprz", QStringLiteral("PgUp"));
    PcNast = button(this, "PcNast", QStringLiteral("PgDn"));
    PcOstatnia = button(this, "PcOstatnia", QStringLiteral("&Ostatnia"));
    PcKoniec = button(this, "PcKoniec", QStringLiteral("&Koniec"));
    PcPomoc = button(this, "PcPomoc", QStringLiteral("&Pomoc"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {PcPierwsza, PcPoprz, PcNast, PcOstatnia, PcKoniec, PcPomoc})
        buttons->addWidget(b);
    connect(PcPierwsza, &QPushButton::clicked, this, [this] { Go(0); });
    // current_ is unsigned, so it stops at 0 instead of wrapping around.
    connect(PcPoprz, &QPushButton::clicked, this, [this] { Go(current_ ? current_ - 1 : 0); });
    // Go clamps a position past the end to the last card.
    connect(PcNast, &QPushButton::clicked, this, [this] { Go(current_ + 1); });
    connect(PcOstatnia, &QPushButton::clicked, this,
            [this] { Go(cards_.Cards().empty() ? 0 : cards_.Cards().size() - 1); });
    connect(PcKoniec, &QPushButton::clicked, this, &QDialog::accept);
    ConnectHelp(PcPomoc, this, HelpContext::KartyMiesieczne);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addWidget(Sloty, 1);
    layout->addLayout(buttons);
    resize(900, 720);
    // Shows the first card. With no cards, Go returns and the labels stay blank.
    Go(0);
}

void TKartaMies::addValue(QWidget* parent, const char* name, const char* caption, int row,
                          int column) {
    // The parent must already have a QGridLayout, since the cast is not checked.
    auto* grid = static_cast<QGridLayout*>(parent->layout());
    auto* title = new QLabel(QString::fromUtf8(caption), parent);
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* value = new QLabel(parent);
    value->setObjectName(name);
    value->setMinimumWidth(110);
    value->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(title, row, column);
    grid->addWidget(value, row, column + 1);
    // display finds the labels by these names, so names must be unique across both grids.
    values_[name] = value;
}

QWidget* TKartaMies::buildClasses() {
    auto* panel = new QWidget(this);
    panel->setObjectName("PanelGodzin");
    auto* grid = new QGridLayout(panel);
    int row = 0;
    for (const ClassRow& c : kClasses) {
        if (c.cls == H::GDod50) {
            EtWTym = new QLabel(QStringLiteral("w tym :"), panel);
            EtWTym->setObjectName("EtWTym");
            // Each heading takes a row of its own in column 0 and pushes the rows after it down.
            grid->addWidget(EtWTym, row++, 0);
        }
        if (c.cls == H::Chorob) {
            EtZTego = new QLabel(QStringLiteral("z tego :"), panel);
            EtZTego->setObjectName("EtZTego");
            grid->addWidget(EtZTego, row++, 0);
        }
        // With the headings at rows 4 and 10, the 23 rows split into rows 0..11 on the left
        // (ending at Chorob) and rows 12..22 on the right, shown as 0..10 in columns 2 and 3.
        const int half = row < 12 ? 0 : 2;
        addValue(panel, c.name, c.caption, half ? row - 12 : row, half);
        ++row;
    }
    // The overtime panel sits at row 12 of columns 2-3, below the right column's 11 rows.
    grid->addWidget(buildOvertime(), 12, 2, 4, 2);
    return panel;
}

QWidget* TKartaMies::buildOvertime() {
    auto* panel = new QWidget(this);
    panel->setObjectName("PanelNadgodzin");
    auto* grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("nieawaryjne"), panel), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("awaryjne"), panel), 0, 3);
    for (int i = 0; i < 6; ++i)
        addValue(panel, kOvertime[i].name, kOvertime[i].caption, 1 + i % 3, i < 3 ? 0 : 2);
    return panel;
}

void TKartaMies::Go(size_t position) {
    const auto& all = cards_.Cards();
    if (all.empty()) return;
    // With no cards, current_ is left unchanged.
    current_ = std::min(position, all.size() - 1);
    display(all[current_]);
    // First and Previous are disabled on the first card, Next and Last on the last.
    PcPierwsza->setEnabled(current_ > 0);
    PcPoprz->setEnabled(current_ > 0);
    PcNast->setEnabled(current_ + 1 < all.size());
    PcOstatnia->setEnabled(current_ + 1 < all.size());
}

void TKartaMies::display(const MonthlyCardView& view) {
    const MonthlyCardRecord& card = view.card;
    EtPrac->setText(q(card.name + "  (Nr ewid.: " + std::to_string(card.nrEw) + ")"));
    // The position is shown 1-based: "1 / 12" for the first of 12 cards.
    EtPozycja->setText(QStringLiteral("%1 / %2").arg(current_ + 1).arg(cards_.Cards().size()));
    auto text = [&](H cls) {
        return MonthlyCards::DurationText(cls == H::Count ? MonthlyCards::Overtime100(card)
                                                          : card.sums[cls]);
    };
    // "w tym :" heads the supplements, "z tego :" the absences; each shows with a value under it.
    bool inWTym = false, inZTego = false, underWTym = false, underZTego = false;
    for (const ClassRow& c : kClasses) {
        inWTym = inWTym || c.cls == H::GDod50;
        // Reaching Chorob ends the supplements and starts the absences: inZTego becomes true and
        // inWTym false. The supplements are GDod50 through Sobot, and the absences run from Chorob
        // to the end.
        if (c.cls == H::Chorob) inWTym = !(inZTego = true);
        std::string t = text(c.cls);
        values_[c.name]->setText(q(t));
        // A heading shows only when at least one value in its group is non-blank.
        underWTym |= inWTym && !t.empty();
        underZTego |= inZTego && !t.empty();
    }
    for (const ClassRow& c : kOvertime)
        values_[c.name]->setText(q(text(c.cls)));
    EtWTym->setVisible(underWTym);
    EtZTego->setVisible(underZTego);

    // An amount record hides the hour grid and shows the amounts panel, and the fourth column's
    // title follows the same choice.
    const bool amounts = card.carriesAmounts();
    PanelGodzin->setVisible(!amounts);
    PanelKwot->setVisible(amounts);
    Sloty->setHorizontalHeaderLabels({QStringLiteral("Na stanowisku kosztów"),
                                      QStringLiteral("Na zleceniu"), QStringLiteral("Na oddziale"),
                                      amounts ? QStringLiteral("Kwota") : QStringLiteral("Praca")});
    for (int k = 0; k < kSlots; ++k) {
        const size_t s = static_cast<size_t>(k);
        // Rows beyond the card's slots are filled from an empty CardSlot, so they show blank.
        CardSlot slot = s < card.slotList.size() ? card.slotList[s] : CardSlot{};
        auto item = [](const std::string& a, const std::string& b) {
            // Code and name are joined with a space, or whichever one is non-empty is shown alone.
            std::string t = a.empty() ? b : b.empty() ? a : a + " " + b;
            return new QTableWidgetItem(q(t));
        };
        Sloty->setItem(k, 0, item(slot.costCentre, view.costCentreNames[s]));
        Sloty->setItem(k, 1, item(slot.orderNumber, view.orderNames[s]));
        Sloty->setItem(
            k, 2,
            item(view.departmentNames[s].empty() ? slot.department : "", view.departmentNames[s]));
        // A zero amount shows blank. Other amounts are formatted with two decimals.
        QString value = amounts ? (slot.amount != 0 ? tv::PolishNumber(slot.amount, 2) : QString())
                                : q(MonthlyCards::DurationText(slot.minutes));
        auto* v = new QTableWidgetItem(value);
        v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Sloty->setItem(k, 3, v);
    }
}

void TKartaMies::keyPressEvent(QKeyEvent* event) {
    // An empty list gives 0, and Go then returns without change.
    const size_t last = cards_.Cards().empty() ? 0 : cards_.Cards().size() - 1;
    switch (event->key()) {
    case Qt::Key_Home:
        Go(0);
        return;
    case Qt::Key_End:
        Go(last);
        return;
    case Qt::Key_PageUp:
        Go(current_ ? current_ - 1 : 0);
        return;
    case Qt::Key_PageDown:
        Go(current_ + 1);
        return;
    default:
        // Other keys go to QDialog, so Escape still closes the dialog.
        QDialog::keyPressEvent(event);
    }
}

} // namespace ewidor
