/*
 * Totals each employee's overtime, remaining time off and time off taken over a chosen period
 * inside the year, and leaves the arithmetic to OvertimeSummary. The constructor starts the two
 * dates on the default period and limits them to the year's bounds. Calculate runs the sum behind
 * a wait window, and showRows then writes each result row as three pairs of hours and minutes.
 * Nothing is calculated until Oblicz is pressed.
 */
#include "TSumaNadG.h"

#include "Help.h"
#include "PolishLocale.h"
#include "TCzekaj.h"
#include "WindowParts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ewidor {

using parts::button;
using parts::followEachOther;
using parts::label;
using parts::q;
using parts::qdate;
using parts::xdate;

namespace {

QDateEdit* dateEdit(QWidget* parent, const char* name, const Period& bounds, const xb::Date& d) {
    auto* e = new QDateEdit(qdate(d), parent);
    e->setObjectName(name);
    e->setDisplayFormat(tv::kPolishDateFormat);
    e->setCalendarPopup(true);
    // Only days inside the year's bounds can be chosen, whether they are typed or picked from the
    // calendar.
    e->setDateRange(qdate(bounds.from), qdate(bounds.to));
    return e;
}

// One part of a sum: blank for zero, red when negative.
QTableWidgetItem* part(int value) {
    // Zero shows as an empty cell, so a sum of whole hours leaves its minute cell blank.
    auto* i = new QTableWidgetItem(value == 0 ? QString() : QString::number(value));
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (value < 0) i->setForeground(Qt::red);
    return i;
}

} // namespace

TSumaNadG::TSumaNadG(OvertimeSummary& rules, QWidget* parent) : QDialog(parent), rules_(rules) {
    setObjectName("SumaNadG");
    setWindowTitle(q(rules_.Caption()));
    const Period bounds = rules_.YearBounds(), period = rules_.DefaultPeriod();
    OdDnN = dateEdit(this, "OdDnN", bounds, period.from);
    DoDnN = dateEdit(this, "DoDnN", bounds, period.to);
    followEachOther(this, OdDnN, DoDnN);
    ZNieodprac = new QCheckBox(QStringLiteral("Łącznie z godzinami nie odpracowanymi"), this);
    ZNieodprac->setObjectName("ZNieodprac");
    // The box starts ticked, and its state is passed to OvertimeSummary with each calculation.
    ZNieodprac->setChecked(true);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Suma godzin nadpracowanych od dnia :"), this), 0, 0);
    top->addWidget(OdDnN, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("do dnia :"), this), 0, 2);
    top->addWidget(DoDnN, 0, 3);
    top->addWidget(ZNieodprac, 1, 0, 1, 4);
    top->setColumnStretch(4, 1);

    Siatka = new QTableWidget(0, 8, this);
    Siatka->setObjectName("Siatka");
    Siatka->setHorizontalHeaderLabels(
        {QStringLiteral("Pracownik"), QStringLiteral("Numer ewidenc."),
         QStringLiteral("Nadprac.\ngodz."), QStringLiteral("\nmin"),
         QStringLiteral("Pozostało do wybrania\ngodz."), QStringLiteral("\nmin"),
         QStringLiteral("Wybrano\ngodz."), QStringLiteral("\nmin")});
    Siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    Siatka->verticalHeader()->hide();
    // Every figure column as wide as its header, so "Pozostało do wybrania" is read whole.
    Siatka->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The name column alone stretches into the spare width.
    Siatka->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* note = label(this, "EtUwaga",
                       QStringLiteral("Ujemne wartości w kolumnie \"Pozostało do wybrania\" "
                                      "oznaczają godziny do odpracowania"));

    PcOblicz = button(this, "PcOblicz", "&Oblicz");
    PcKoniec = button(this, "PcKoniec", "&Koniec");
    PcPomoc = button(this, "PcPomoc", "Pomoc");
    // Oblicz is the dialog's default button for Enter.
    PcOblicz->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {PcOblicz, PcKoniec, PcPomoc})
        buttons->addWidget(b);
    connect(PcOblicz, &QPushButton::clicked, this, &TSumaNadG::Calculate);
    connect(PcKoniec, &QPushButton::clicked, this, &TSumaNadG::reject);
    ConnectHelp(PcPomoc, this, HelpContext::NadpracowaniaSuma);

    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(Siatka, 1);
    column->addWidget(note);
    column->addLayout(buttons);
    resize(860, 520);
}

void TSumaNadG::Calculate() {
    TCzekaj wait(this);
    // The wait window is handed to the calculation and closed once it returns; only after that is
    // the grid refilled.
    rules_.Calculate({xdate(OdDnN->date()), xdate(DoDnN->date())}, ZNieodprac->isChecked(), &wait);
    wait.Close();
    showRows();
    Siatka->setFocus();
}

void TSumaNadG::showRows() {
    const auto& rows = rules_.Rows();
    // Each calculation replaces the whole grid with OvertimeSummary's rows.
    Siatka->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const SummaryRow& r = rows[i];
        const int at = static_cast<int>(i);
        Siatka->setItem(at, 0, new QTableWidgetItem(q(r.name)));
        auto* number = new QTableWidgetItem(QString::number(r.nrEw));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Siatka->setItem(at, 1, number);
        int column = 2;
        // The canonical split: a negative sum has both parts negative or zero.
        for (int minutes : {r.overtime, r.balance, r.taken}) {
            // C++ integer division truncates toward zero, so 150 minutes give 2 and 30, while -90
            // give -1 and -30, and both parts then show in red.
            Siatka->setItem(at, column++, part(minutes / 60));
            Siatka->setItem(at, column++, part(minutes % 60));
        }
    }
    // The cursor starts on the first employee when there is one.
    if (!rows.empty()) Siatka->setCurrentCell(0, 0);
}

} // namespace ewidor
