/*
 * Shows one main card read-only. The constructor builds the widgets once: a header, a lines table,
 * a total label, and panels of class captions and values, each recorded in Klasy by class name.
 * ShowCard refills them from a record, and showClasses hides classes that are 0. Four arrow-key
 * actions emit Move with a column and row step for the grid. SetMoves then enables or disables
 * those actions, and through them their buttons. The supplementary cards are read from source_ for
 * the card shown last.
 */
#include "TPrzegKarty.h"

#include "CardLayout.h"
#include "Help.h"
#include "ReviewParts.h"
#include "TCzekaj.h"
#include "TPrzegKarUzup.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ewidor {

using review::q;

namespace {

// The row of the paid and unpaid excused absences, below every other class.
constexpr int kExcusedRow = 20;

QLabel* named(QWidget* parent, const std::string& name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(q(name));
    return l;
}

} // namespace

TPrzegKarty::TPrzegKarty(const LineNames& names, std::string source, bool emergencyMode,
                         Prompter& prompter, QWidget* parent)
    : QDialog(parent), names_(names), source_(std::move(source)), emergencyMode_(emergencyMode),
      prompter_(prompter) {
    setObjectName("PrzegKarty");
    setWindowTitle(QStringLiteral("Dzienna karta pracy"));
    setModal(false);
    Panel1 = new review::CardHeader(this);
    Linie = review::LinesTable(this);
    EtOgolem = named(this, "EtOgolem");
    QFont bold = font();
    bold.setBold(true);
    EtOgolem->setFont(bold);

    // classPanel starts the classes at grid row 4, which leaves row 3 free for the overtime
    // heading.
    auto* classes = classPanel(CardView::ClassLayout(false), "PanelKlas", 2);
    EtWTym = named(this, "EtWTym", q(CardView::OvertimeHeading(emergencyMode_)));
    EtUsprawiedliwione =
        named(this, "EtUsprawiedliwione", QStringLiteral("Nieobecności usprawiedliwionej : "));
    // Each heading stands on the row before the classes it introduces.
    auto* classGrid = static_cast<QGridLayout*>(classes->layout());
    classGrid->addWidget(EtWTym, 3, 0, 1, 2);
    // This is row 19, just above row kExcusedRow, where classPanel puts Platne and Bezplatne.
    classGrid->addWidget(EtUsprawiedliwione, kExcusedRow - 1, 0, 1, 2);

    const std::vector<ViewClass> emergency = CardView::ClassLayout(true);
    // The first four emergency classes go in PanelNadl at two pairs per row, and the rest go in
    // PanelOdb at one pair per row. ClassLayout(true) must return at least four entries.
    PanelNadl = classPanel({emergency.begin(), emergency.begin() + 4}, "PanelNadl", 2);
    PanelOdb = classPanel({emergency.begin() + 4, emergency.end()}, "PanelOdb", 1);
    auto* nadl = static_cast<QGridLayout*>(PanelNadl->layout());
    // Each label heads one column pair on row 3, above the classes that classPanel starts at row
    // 4.
    nadl->addWidget(new QLabel(QStringLiteral("Nadliczb. Nieawaryjne"), PanelNadl), 3, 0);
    nadl->addWidget(new QLabel(QStringLiteral("Awaryjne"), PanelNadl), 3, 2);
    static_cast<QGridLayout*>(PanelOdb->layout())
        ->addWidget(new QLabel(QStringLiteral("Godziny odbierane"), PanelOdb), 3, 0);
    // Both panels are built and entered in Klasy in either mode, but they are shown only in
    // emergency mode.
    PanelNadl->setVisible(emergencyMode_);
    PanelOdb->setVisible(emergencyMode_);

    // The shortcut is added to the dialog itself, so the key works anywhere in it. For example,
    // Left emits Move(-1, 0).
    auto action = [this](const char* name, Qt::Key key, int columns, int rows) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        a->setShortcut(key);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, columns, rows] { emit Move(columns, rows); });
        return a;
    };
    Prawo = action("Prawo", Qt::Key_Right, 1, 0);
    Lewo = action("Lewo", Qt::Key_Left, -1, 0);
    Gora = action("Gora", Qt::Key_Up, 0, -1);
    Dol = action("Dol", Qt::Key_Down, 0, 1);
    auto* moves = new QHBoxLayout;
    for (auto [a, caption] : {std::pair{Lewo, "◀"}, {Gora, "▲"}, {Dol, "▼"}, {Prawo, "▶"}}) {
        // Each button is named "Pc" plus its action's name, such as "PcLewo".
        auto* b = review::button(this, ("Pc" + a->objectName().toStdString()).c_str(), caption);
        // With NoFocus, a click on the button does not take keyboard focus.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        // This keeps the button enabled exactly when SetMoves enables its action.
        connect(a, &QAction::enabledChanged, b, &QPushButton::setEnabled);
        moves->addWidget(b);
    }
    KartyUzup = review::button(this, "KartyUzup", "Ka&rty uzup.");
    PcKoniec = review::button(this, "PcKoniec", "&Koniec");
    PcPomoc = review::button(this, "PcPomoc", "&Pomoc");
    connect(KartyUzup, &QPushButton::clicked, this, &TPrzegKarty::ShowSupplementary);
    connect(PcKoniec, &QPushButton::clicked, this, &TPrzegKarty::close);
    ConnectHelp(PcPomoc, this, HelpContext::PrzegladKarty);
    moves->addStretch();
    for (QPushButton* b : {KartyUzup, PcKoniec, PcPomoc})
        moves->addWidget(b);

    auto* column = new QVBoxLayout(this);
    column->addWidget(Panel1);
    column->addWidget(Linie);
    column->addWidget(EtOgolem);
    column->addWidget(classes);
    auto* panels = new QHBoxLayout;
    panels->addWidget(PanelNadl);
    panels->addWidget(PanelOdb);
    column->addLayout(panels);
    column->addLayout(moves);
    resize(760, 560);
}

// Captions beside values, `columns` pairs a row; every value label is found in Klasy.
QFrame* TPrzegKarty::classPanel(const std::vector<ViewClass>& classes, const char* name,
                                int columns) {
    auto* panel = new QFrame(this);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    int at = 0;
    for (const ViewClass& c : classes) {
        auto* caption = named(panel, "Et" + c.name, q(c.label));
        auto* value = named(panel, c.name);
        // The caption goes in column col and the value in col + 1. For example, with columns = 2,
        // at = 3 gives row 5 and column 2.
        int row = 4 + at / columns, col = (at % columns) * 2;
        if (c.name == "Platne" || c.name == "Bezplatne") // under their heading, paid first
            row = kExcusedRow, col = c.name == "Platne" ? 0 : 2;
        grid->addWidget(caption, row, col, Qt::AlignRight);
        grid->addWidget(value, row, col + 1);
        Klasy[c.name] = {value, caption};
        ++at;
    }
    return panel;
}

void TPrzegKarty::ShowCard(const xb::Record& card, HeaderColour colour) {
    // This record supplies the NR_EW and Z_DNIA values that ShowSupplementary reads the
    // supplementary cards by.
    card_ = card;
    Panel1->Show(static_cast<int>(card.number("NR_EW")), card.text("NAZWISKO"), card.date("Z_DNIA"),
                 colour);
    review::ShowLines(Linie, CardView::Lines(card, names_));
    EtOgolem->setText(QStringLiteral("OGÓŁEM  PRACY :  ") +
                      review::duration(CardLayout::Pair(card, "PRACY_R")));
    auto classes = CardView::Classes(card);
    // The emergency classes are added only in emergency mode, so their labels keep whatever they
    // last showed when the mode is off.
    if (emergencyMode_) {
        auto emergency = CardView::EmergencyClasses(card);
        classes.insert(classes.end(), emergency.begin(), emergency.end());
    }
    showClasses(classes);
    KartyUzup->setVisible(CardView::OffersSupplementary(card));
}

// A class of 0 shows neither its value nor its label.
void TPrzegKarty::showClasses(const std::vector<ViewClass>& classes) {
    for (const ViewClass& c : classes) {
        // at throws std::out_of_range for a name that no panel built, so every class name must
        // come from ClassLayout.
        auto [value, caption] = Klasy.at(c.name);
        value->setText(c.minutes ? review::duration(c.minutes) : QString());
        // Classes named Nieaw…, Aw… or Odb… stay visible even at 0, with an empty value. For
        // example, Nadl50 at 0 is hidden, while an Aw… class at 0 shows only its caption.
        const bool shown = c.minutes != 0 || c.name.starts_with("Nieaw") ||
                           c.name.starts_with("Aw") || c.name.starts_with("Odb");
        value->setVisible(shown);
        caption->setVisible(shown);
    }
    auto any = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (CardView::Minutes(classes, n)) return true;
        return false;
    };
    // A heading is shown only when at least one class under it has a nonzero value in this card.
    EtWTym->setVisible(any({"Nadl50", "Nadl100"}));
    EtUsprawiedliwione->setVisible(any({"Platne", "Bezplatne"}));
}

void TPrzegKarty::SetMoves(bool left, bool right, bool up, bool down) {
    Lewo->setEnabled(left);
    Prawo->setEnabled(right);
    Gora->setEnabled(up);
    Dol->setEnabled(down);
}

void TPrzegKarty::ShowSupplementary() {
    // The wait window covers only the read, and it is closed before any message or view opens.
    TCzekaj wait(this);
    wait.Show();
    auto cards = CardView::SupplementaryCards(source_, static_cast<int>(card_.number("NR_EW")),
                                              card_.date("Z_DNIA"));
    wait.Close();
    if (cards.empty()) {
        prompter_.ShowMessage(CardView::kNoSupplementaryTitle, CardView::kNoSupplementaryText);
        return;
    }
    // The supplementary view copies this view's header and opens modally at this view's position.
    TPrzegKarUzup view(std::move(cards), names_, *Panel1, prompter_, this);
    view.move(pos());
    view.exec();
}

} // namespace ewidor
