/*
 * Runs the daily card window: a list of the package's main cards beside one card shown field by
 * field, with actions to browse, insert, edit, save, delete, copy or remove series, search, sort
 * and open supplementary cards. mode_ (Browsing, Inserting, Editing, Searching) decides which
 * handlers react and which actions updateActions enables. card_ is the record shown or edited; the
 * line and class controls bind to it, and reclassify and handEntry recompute the classes from it.
 * updating_ is raised while the window writes its own controls, so their change signals are
 * ignored. Locking, saving and the month guard are left to CardEntry.
 */
#include "TKartaDzienna.h"

#include "CardLayout.h"
#include "CardLines.h"
#include "DataErrors.h"
#include "Help.h"
#include "TDBGodzMinProstyNowy.h"
#include "TDBGodzMinRozdzNowy.h"
#include "TKalkForm.h"
#include "TKartaUzup.h"
#include "TSeriaKartN.h"
#include "TSerieUsun.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ewidor {

namespace {

// One class field of the card. stem is the record field the control binds to and part of its
// object name. caption labels it and serves as the calculator's hint.
struct ClassControl {
    const char* stem;
    const char* caption;
};

// The entries appear in display order, two per grid row, and this order also fixes the Tab order
// of the classes. Stems starting with ODB or containing A_N are shown only in emergency-overtime
// mode.
const ClassControl kClasses[] = {
    {"N50_N", "nadliczbowe 50 %"},
    {"N100_N", "nadliczbowe 100 %"},
    {"N100S_N", "100 % w dniu wolnym"},
    {"N50A_N", "awaryjne 50 %"},
    {"N100A_N", "awaryjne 100 %"},
    {"N100SA_N", "awaryjne 100 % w dniu wolnym"},
    {"NOCNE1_I", "z dodatkiem nocnym"},
    {"NOCNE2_I", "kursy i ćwiczenia"},
    {"SWIETA_I", "świąteczne"},
    {"SOBOTY_I", "sobotnie"},
    {"DELEG_U", "delegacja"},
    {"UP_U", "nieobecność uspr. płatna"},
    {"UN_U", "nieobecność uspr. niepłatna"},
    {"DOD50_I", "z dodatkiem 50 % :"},
    {"ODB_U", "odbiór godzin 1:1"},
    {"ODB15_U", "odbiór godzin 1,5:1"},
};

// Indexed by QDate::dayOfWeek() % 7. Qt numbers Monday 1 to Sunday 7, so Sunday maps to 0.
const char* const kWeekdays[7] = {"Niedziela", "Poniedziałek", "Wtorek", "Środa",
                                  "Czwartek",  "Piątek",       "Sobota"};

QString q(const std::string& s) {
    return QString::fromStdString(s);
}
QDate toQ(const xb::Date& d) {
    return QDate(d.year, d.month, d.day);
}
xb::Date fromQ(const QDate& d) {
    return {d.year(), d.month(), d.day()};
}

// Inserting and Editing count as editing; Browsing and Searching do not.
bool editingMode(CardMode m) {
    return m == CardMode::Editing || m == CardMode::Inserting;
}

} // namespace

TKartaDzienna::TKartaDzienna(CardEntry& entry, CardTable& cards, CardWindowSetup setup,
                             Prompter& prompter, QWidget* parent)
    : QDialog(parent), entry_(entry), cards_(cards), setup_(std::move(setup)), prompter_(prompter),
      calculator_(std::make_unique<TKalkForm>(setup_.minutes, this)), card_(cards.BlankCard()) {
    setWindowTitle(q(setup_.caption));
    InstallHelpKey(this, HelpContext::KartaDzienna);
    buildControls();
    // reload needs the finished controls: it fills the list and shows its first card.
    reload();
}

TKartaDzienna::~TKartaDzienna() {
    // Ends any edit still open, then unbinds every hours control from its field pair before the
    // window's members go.
    entry_.CancelEdit();
    for (auto* c : hoursControls_)
        c->setBinding(nullptr);
}

void TKartaDzienna::buildControls() {
    ListaKart = new QTableWidget(0, 3, this);
    ListaKart->setObjectName("ListaKart");
    ListaKart->setHorizontalHeaderLabels({"Dzień", "Pracownik", "Praca"});
    ListaKart->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListaKart->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListaKart->horizontalHeader()->setStretchLastSection(true);
    // The list never takes focus; it is driven by clicks and by move.
    ListaKart->setFocusPolicy(Qt::NoFocus);
    connect(ListaKart, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Row changes the window makes itself, and any row change during an edit, are ignored. The
        // shown card therefore never jumps away from an edit.
        if (updating_ || editingMode(mode_) || row < 0) return;
        current_ = row;
        showCurrent();
    });

    ListaPrac = new QComboBox(this);
    ListaPrac->setObjectName("ListaPrac");
    for (const auto& e : setup_.staff)
        ListaPrac->addItem(q(e.name), e.nrEw);
    connect(ListaPrac, &QComboBox::currentIndexChanged, this, [this](int i) { employeeChosen(i); });
    DataKarty = new QDateEdit(this);
    DataKarty->setObjectName("DataKarty");
    DataKarty->setDisplayFormat("dd.MM.yyyy");
    // The day is limited to the package's first and last day.
    DataKarty->setDateRange(toQ(entry_.context().firstDay), toQ(entry_.context().lastDay));
    connect(DataKarty, &QDateEdit::dateChanged, this, [this] { dateChosen(); });
    EtDnia = new QLabel(this);
    EtDnia->setObjectName("EtDnia");
    EtDnia->setAutoFillBackground(true);
    EtDnia->setMinimumWidth(120);

    auto* header = new QHBoxLayout;
    auto* employeeLabel = new QLabel("Pra&cownik:", this); // Alt+P is "&Powiel"
    employeeLabel->setBuddy(ListaPrac);
    header->addWidget(employeeLabel);
    header->addWidget(ListaPrac, 1);
    auto* dayLabel = new QLabel("&Dzień:", this);
    dayLabel->setBuddy(DataKarty);
    header->addWidget(dayLabel);
    header->addWidget(DataKarty);
    header->addWidget(EtDnia);

    auto button = [this](const char* name, const char* caption, void (TKartaDzienna::*slot)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        // No button becomes default by taking focus; Enter is handled in keyPressEvent instead.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    NowaAkc = button("NowaAkc", "&Nowa", &TKartaDzienna::nowa);
    EdytujAkc = button("EdytujAkc", "&Edytuj", &TKartaDzienna::edytuj);
    ZapiszAkc = button("ZapiszAkc", "&Zapisz", &TKartaDzienna::zapisz);
    AnulujAkc = button("AnulujAkc", "&Anuluj", &TKartaDzienna::anuluj);
    UsunAkc = button("UsunAkc", "&Usuń", &TKartaDzienna::usun);
    SortujAkc = button("SortujAkc", "&wg Naz.", &TKartaDzienna::sortuj);
    KoniecAkc = button("KoniecAkc", "&Koniec", &TKartaDzienna::reject);
    PowielAkc = button("PowielAkc", "&Powiel", &TKartaDzienna::powiel);
    KasujAkc = button("KasujAkc", "Ka&suj", &TKartaDzienna::kasuj);
    KartyUzupAkc = button("KartyUzupAkc", "Ka&rty uzup.", &TKartaDzienna::kartyUzup);
    SzukajAkc = button("SzukajAkc", "S&zukaj", &TKartaDzienna::szukaj);
    ZnajdzAkc = button("ZnajdzAkc", "&Znajdź", &TKartaDzienna::znajdz);
    SzukPrac = new QComboBox(this);
    SzukPrac->setObjectName("SzukPrac");
    connect(SzukPrac, &QComboBox::currentIndexChanged, this,
            [this](int i) { searchEmployeeChosen(i); });
    SzukDzien = new QComboBox(this);
    SzukDzien->setObjectName("SzukDzien");
    searchPanel_ = new QWidget(this);
    auto* search = new QHBoxLayout(searchPanel_);
    search->setContentsMargins(0, 0, 0, 0);
    auto* searchEmployee = new QLabel("Szukana karta:", searchPanel_);
    searchEmployee->setBuddy(SzukPrac);
    search->addWidget(searchEmployee);
    search->addWidget(SzukPrac, 1);
    search->addWidget(SzukDzien);
    searchPanel_->hide();
    PoprzedniaAkc = new QPushButton("<", this);
    NastepnaAkc = new QPushButton(">", this);
    for (auto* b : {PoprzedniaAkc, NastepnaAkc}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    PoprzedniaAkc->setObjectName("PoprzedniaAkc");
    NastepnaAkc->setObjectName("NastepnaAkc");
    connect(PoprzedniaAkc, &QPushButton::clicked, this, [this] { move(-1); });
    connect(NastepnaAkc, &QPushButton::clicked, this, [this] { move(1); });
    auto* buttons = new QHBoxLayout;
    for (auto* b : {PoprzedniaAkc, NastepnaAkc, NowaAkc, EdytujAkc, ZapiszAkc, AnulujAkc, UsunAkc,
                    PowielAkc, KasujAkc, SzukajAkc, ZnajdzAkc, SortujAkc, KartyUzupAkc, KoniecAkc})
        buttons->addWidget(b);

    auto* card = new QVBoxLayout;
    card->addWidget(searchPanel_);
    card->addLayout(header);
    card->addWidget(buildLines());
    card->addWidget(buildClasses());
    card->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(ListaKart, 2);
    body->addLayout(card, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    setEntryOrder();
}

void TKartaDzienna::setEntryOrder() {
    // Tab and Enter walk the card as it is read: employee, day, the lines, the classes,
    // then the actions.
    std::vector<QWidget*> order = {ListaPrac, DataKarty};
    for (QWidget* w : lines_->EntryOrder())
        order.push_back(w);
    for (const auto& c : kClasses)
        order.insert(order.end(), {Klasy[c.stem]->hoursEdit(), Klasy[c.stem]->minutesEdit()});
    order.insert(order.end(), {NowaAkc, EdytujAkc, ZapiszAkc, AnulujAkc, UsunAkc, PowielAkc,
                               KasujAkc, SzukajAkc, ZnajdzAkc, SortujAkc, KartyUzupAkc, KoniecAkc});
    // Each widget is chained to the next, so Tab goes from the last line to the first class and
    // then to the actions.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QWidget* TKartaDzienna::buildLines() {
    // The window keeps CardLines' controls in Linie, StKoszt, Oddzial and NrZlec so that focusOn
    // can reach them.
    lines_ = new CardLines(card_, mode_, entry_.references(), setup_.minutes, this);
    Linie = lines_->Linie;
    StKoszt = lines_->StKoszt;
    Oddzial = lines_->Oddzial;
    NrZlec = lines_->NrZlec;
    connect(lines_, &CardLines::LineChanged, this, [this](int line) { lineTextsChanged(line); });
    connect(lines_, &CardLines::OrderWanted, this, [this](int line) {
        const CardEmployee* who = employee();
        // The picker gets the employee's home order (0 with no employee chosen) and the site's
        // home-order switch, as LineOrderFor uses them.
        lines_->ChooseOrder(line, who ? who->homeOrder : 0,
                            entry_.context().jestMacierzysteZlecenie, setup_.orderPicker);
    });
    for (auto* hours : Linie) {
        hoursControls_.push_back(hours);
        // eventFilter watches both parts of every hours control for the K key.
        for (QLineEdit* part : {hours->hoursEdit(), hours->minutesEdit()})
            part->installEventFilter(this);
    }
    return lines_;
}

QWidget* TKartaDzienna::buildClasses() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    int n = 0;
    for (const auto& c : kClasses) {
        // timeOff covers ODB_U and ODB15_U; emergency covers N50A_N, N100A_N and N100SA_N.
        bool timeOff = std::string(c.stem).rfind("ODB", 0) == 0;
        bool emergency = std::string(c.stem).find("A_N") != std::string::npos;
        auto* control = new tv::TDBGodzMinProstyNowy(box);
        control->setObjectName(QString("Ed") + c.stem);
        control->setMinutyWidoczne(setup_.minutes);
        // Each control binds to a field pair of card_ named by the stem. bindings_ owns the pairs,
        // and the destructor unbinds the controls from them.
        bindings_.push_back(std::make_unique<RecordFieldPair>(card_, mode_, c.stem));
        control->setBinding(bindings_.back().get());
        hoursControls_.push_back(control);
        Klasy[c.stem] = control;
        auto* label = new QLabel(QString::fromUtf8(c.caption), box);
        // Two classes per row: n 0 and 1 share row 0, in columns 0-1 and 2-3. For example, n 5
        // lands in row 2, with the label in column 2 and the control in column 3.
        grid->addWidget(label, n / 2, (n % 2) * 2);
        grid->addWidget(control, n / 2, (n % 2) * 2 + 1);
        ++n;
        // The time-off and emergency fields belong to the emergency-overtime mode.
        if ((timeOff || emergency) && !setup_.emergencyMode) {
            label->hide();
            control->hide();
        }
        std::string stem = c.stem;
        connect(control, &tv::TDBGodzMinProstyNowy::PrzyZmianie, this,
                [this, stem] { handEntry(stem); });
        for (QLineEdit* part : {control->hoursEdit(), control->minutesEdit()})
            part->installEventFilter(this);
    }
    return box;
}

const CardEmployee* TKartaDzienna::employee() const {
    // Finds the employee by the card's NR_EW in setup_.staff. The result is null for a blank card
    // or for an employee missing from the list.
    int nrEw = static_cast<int>(card_.number("NR_EW"));
    for (const auto& e : setup_.staff)
        if (e.nrEw == nrEw) return &e;
    return nullptr;
}

void TKartaDzienna::reload(std::optional<uint32_t> keep) {
    // The day lock and the supplementary flags belong to one edit, so they are reset only when no
    // edit is running.
    if (!editingMode(mode_)) {
        dayLocked_ = supplementaryChanged_ = false;
        lines_->SetCanClear(true);
    }
    list_ = cards_.MainCardsOfPackage(entry_.context().packageNumber, order_);
    // The first row is shown unless keep names a record that is still listed. A card deleted
    // elsewhere therefore falls back to the first card.
    current_ = list_.empty() ? -1 : 0;
    for (size_t i = 0; keep && i < list_.size(); ++i)
        if (list_[i].recno == *keep) current_ = static_cast<int>(i);
    updating_ = true;
    ListaKart->setRowCount(static_cast<int>(list_.size()));
    for (size_t i = 0; i < list_.size(); ++i) {
        const xb::Record& r = list_[i].record;
        int row = static_cast<int>(i);
        ListaKart->setItem(row, 0,
                           new QTableWidgetItem(toQ(r.date("Z_DNIA")).toString("dd.MM.yyyy")));
        ListaKart->setItem(row, 1, new QTableWidgetItem(q(r.text("NAZWISKO"))));
        // Work is shown as h:mm, so 485 minutes appear as 8:05.
        int work = CardLayout::Pair(r, "PRACY_R");
        ListaKart->setItem(row, 2,
                           new QTableWidgetItem(
                               QString("%1:%2").arg(work / 60).arg(work % 60, 2, 10, QChar('0'))));
    }
    updating_ = false;
    showCurrent();
}

void TKartaDzienna::showCurrent() {
    // An index outside the list, such as -1 for an empty list, shows a blank card with recno_ 0.
    if (current_ >= 0 && current_ < static_cast<int>(list_.size())) {
        card_ = list_[static_cast<size_t>(current_)].record;
        recno_ = list_[static_cast<size_t>(current_)].recno;
        updating_ = true;
        ListaKart->setCurrentCell(current_, 0);
        updating_ = false;
    } else {
        card_ = cards_.BlankCard();
        recno_ = 0;
    }
    // Every shown card starts read-only; only the edit actions make it editable.
    setEditable(false);
    showCard();
}

void TKartaDzienna::showCard() {
    updating_ = true;
    int nrEw = static_cast<int>(card_.number("NR_EW"));
    ListaPrac->setCurrentIndex(ListaPrac->findData(nrEw));
    xb::Date day = card_.date("Z_DNIA");
    // A blank day leaves the date edit as it was, so nowa takes the day last shown.
    if (!day.blank()) DataKarty->setDate(toQ(day));
    lines_->Show();
    for (auto* c : hoursControls_)
        c->refresh();
    if (!day.blank() && nrEw != 0) {
        const CardEmployee* who = employee();
        // The day type comes from the employee's day facts and category, with a default Category
        // when the employee is unknown. Its header colour paints the weekday label red, green or
        // grey.
        DayType type = DayTypeOf(entry_.DayFacts(nrEw, day), who ? who->category : Category{},
                                 entry_.context().switches);
        QPalette p = EtDnia->palette();
        p.setColor(QPalette::Window, type.header == HeaderColour::Red     ? QColor(220, 60, 60)
                                     : type.header == HeaderColour::Green ? QColor(90, 180, 90)
                                                                          : QColor(200, 200, 200));
        EtDnia->setPalette(p);
        EtDnia->setText(QString::fromUtf8(kWeekdays[toQ(day).dayOfWeek() % 7]));
    } else {
        EtDnia->clear();
    }
    updating_ = false;
    updateActions();
}

void TKartaDzienna::setEditable(bool on) {
    const CardEmployee* who = employee();
    // The lines get the category's jednoSk flag and the site's department switch. Their choice
    // lists are filled only while editing with an employee chosen.
    lines_->SetEditable(on, who && who->category.jednoSk, entry_.context().departmentListEnabled);
    if (on && who) lines_->SetChoices(LineChoicesFor(entry_, who->status));
    ClassEditability e;
    if (on && who)
        e = HourClassification::Editability(entry_.DayFacts(who->nrEw, card_.date("Z_DNIA")),
                                            who->category, entry_.context().switches);
    // N50_N, N100S_N, SWIETA_I, SOBOTY_I, ODB_U and ODB15_U are never editable by hand; the others
    // follow the day's ClassEditability. All of them stay read-only outside an edit or with no
    // employee.
    const std::map<std::string, bool> editable = {
        {"N50_N", false},       {"N100_N", e.n100},     {"N100S_N", false},
        {"N50A_N", e.n50a},     {"N100A_N", e.n100a},   {"N100SA_N", e.n100sa},
        {"NOCNE1_I", e.nocne1}, {"NOCNE2_I", e.nocne2}, {"SWIETA_I", false},
        {"SOBOTY_I", false},    {"DELEG_U", e.deleg},   {"UP_U", e.up},
        {"UN_U", e.un},         {"DOD50_I", e.dod50},   {"ODB_U", false},
        {"ODB15_U", false}};
    for (const auto& [stem, control] : Klasy)
        control->setReadOnly(!on || !who || !editable.at(stem));
    // The date may change only while inserting, and only before the day is locked.
    DataKarty->setEnabled(!editingMode(mode_) || (mode_ == CardMode::Inserting && !dayLocked_));
}

void TKartaDzienna::updateActions() {
    CardWindowFacts f;
    f.mode = mode_;
    f.cards = list_.size();
    f.absenceHours = current_ >= 0 && HasAbsenceHours(card_);
    f.timeOff = CardClasses::Read(card_).TimeOff() > 0;
    f.supplementaryChanged = supplementaryChanged_;
    const CardEmployee* who = employee();
    f.severalCards = who && who->category.czyKilka;
    f.allLinesInUse = true;
    // allLinesInUse holds only when each of the kLines lines has minutes.
    for (int line = 0; line < CardLayout::kLines; ++line)
        f.allLinesInUse = f.allLinesInUse && CardLayout::LineMinutes(card_, line) > 0;
    CardActions a = ActionsOf(f);
    KartyUzupAkc->setVisible(a.kartyUzup);
    KartyUzupAkc->setEnabled(a.kartyUzup);
    NowaAkc->setEnabled(a.nowa);
    EdytujAkc->setEnabled(a.edytuj);
    ZapiszAkc->setEnabled(a.zapisz);
    AnulujAkc->setEnabled(a.anuluj);
    UsunAkc->setEnabled(a.usun);
    SortujAkc->setEnabled(a.sortuj);
    SzukajAkc->setEnabled(a.szukaj);
    ZnajdzAkc->setEnabled(a.znajdz);
    KoniecAkc->setEnabled(a.koniec);
    PowielAkc->setEnabled(a.powiel);
    KasujAkc->setEnabled(a.kasuj);
    PoprzedniaAkc->setEnabled(a.przewijanie);
    NastepnaAkc->setEnabled(a.przewijanie);
    // The employee can change only while editing, and only before the day is locked.
    ListaPrac->setEnabled(editingMode(mode_) && !dayLocked_);
}

void TKartaDzienna::nowa() {
    // Each action first checks its own button, so calls from other paths obey the same enabling
    // rules.
    if (!NowaAkc->isEnabled()) return;
    card_ = cards_.BlankCard();
    card_.set("NUMER", static_cast<double>(entry_.context().packageNumber));
    card_.set("Z_DNIA", fromQ(DataKarty->date()));
    card_.set("KTORA", 0.0);
    recno_ = 0;
    mode_ = CardMode::Inserting;
    // The class bounds start afresh for a new card.
    bounds_ = {};
    showCard();
    setEditable(true);
    int remembered = ListaPrac->findData(rememberedEmployee_);
    // The combo is reset to -1 first, so selecting the remembered employee changes the index. That
    // fires employeeChosen and fills the new card as if it were picked by hand. With no remembered
    // employee, the combo stays empty.
    ListaPrac->setCurrentIndex(-1);
    ListaPrac->setFocus();
    if (remembered >= 0) ListaPrac->setCurrentIndex(remembered); // chosen as if picked again
}

void TKartaDzienna::employeeChosen(int index) {
    if (updating_ || !editingMode(mode_) || index < 0) return;
    const CardEmployee& who = setup_.staff.at(static_cast<size_t>(index));
    card_.set("NR_EW", static_cast<double>(who.nrEw));
    card_.set("NAZWISKO", who.name);
    rememberedEmployee_ = who.nrEw;
    // Only a new card is prefilled from the employee; an edited card keeps its contents.
    if (mode_ == CardMode::Inserting) entry_.FillNewCard(card_, who);
    reclassify(true);
    setEditable(true);
}

void TKartaDzienna::dateChosen() {
    if (updating_ || mode_ != CardMode::Inserting) return;
    card_.set("Z_DNIA", fromQ(DataKarty->date()));
    if (const CardEmployee* who = employee()) entry_.FillNewCard(card_, *who);
    reclassify(true);
    setEditable(true);
}

void TKartaDzienna::lineTextsChanged(int line) {
    if (updating_ || !editingMode(mode_)) return;
    const CardEmployee* who = employee();
    if (who && CardLayout::LineMinutes(card_, line) > 0) {
        // A line with time takes the home department and, as a proposal, the home cost centre.
        if (card_.text(CardLayout::LineField("ODDZIAL", line)).empty())
            card_.set(CardLayout::LineField("ODDZIAL", line), who->homeDepartment);
        if (card_.text(CardLayout::LineField("ST_KOSZT", line)).empty())
            card_.set(CardLayout::LineField("ST_KOSZT", line), who->homeCostCentre);
    }
    // Every line change reclassifies. With no employee chosen, this only redraws the card.
    reclassify(true);
}

void TKartaDzienna::reclassify(bool reset) {
    const CardEmployee* who = employee();
    if (!who) {
        showCard();
        return;
    }
    xb::Date day = card_.date("Z_DNIA");
    // Supplementary minutes are read only when the category's czyKilka flag is set; otherwise they
    // are 0.
    int supplementary = who->category.czyKilka ? cards_.SupplementaryMinutes(who->nrEw, day) : 0;
    // Classify may change bounds_. The new bounds become the maxima of the emergency, course and
    // trip controls.
    ClassResult r = entry_.Classify(card_, *who, supplementary, reset, bounds_);
    overtimeSum_ = r.overtimeSum;
    Klasy["N50A_N"]->setMaxMinut(bounds_.n50a);
    Klasy["N100A_N"]->setMaxMinut(bounds_.n100a);
    Klasy["N100SA_N"]->setMaxMinut(bounds_.n100sa);
    Klasy["NOCNE2_I"]->setMaxMinut(bounds_.nocne2);
    Klasy["DELEG_U"]->setMaxMinut(bounds_.deleg);
    showCard();
}

void TKartaDzienna::handEntry(const std::string& stem) {
    if (updating_ || !editingMode(mode_)) return;
    // Only the four stems below react to a hand entry; any other stem returns before anything is
    // written back.
    CardClasses c = CardClasses::Read(card_);
    if (stem == "N100_N")
        HourClassification::HundredChanged(overtimeSum_, c, bounds_);
    else if (stem == "N50A_N")
        HourClassification::EmergencyFiftyChanged(overtimeSum_, c);
    else if (stem == "N100A_N")
        HourClassification::EmergencyHundredChanged(overtimeSum_, c);
    else if (stem == "N100SA_N")
        HourClassification::EmergencyRedHundredChanged(overtimeSum_, c);
    else
        return;
    c.Write(card_);
    showCard();
}

void TKartaDzienna::edytuj() {
    if (!EdytujAkc->isEnabled()) return;
    int nrEw = static_cast<int>(card_.number("NR_EW"));
    xb::Date day = card_.date("Z_DNIA");
    uint32_t recno = 0;
    if (!entry_.BeginEdit(nrEw, day, prompter_, recno)) {
        // When the edit cannot begin, the list is read again, keeping this card if it still
        // exists.
        reload(recno_);
        return;
    }
    card_ = cards_.MainCard(nrEw, day)->record; // as stored now, under the lock
    recno_ = recno;
    mode_ = CardMode::Editing;
    // For a czyKilka category with the supplementary action visible, the day is locked at once.
    // The lines may then be cleared only while no supplementary card exists.
    if (const CardEmployee* who = employee();
        who && who->category.czyKilka && KartyUzupAkc->isVisible()) {
        dayLocked_ = true;
        lines_->SetCanClear(cards_.SupplementaryCards(nrEw, day).empty());
    }
    CardClasses c = CardClasses::Read(card_);
    // StartEditing derives the overtime sum and the bounds from the stored classes before the card
    // is shown editable.
    overtimeSum_ = HourClassification::StartEditing(entry_.context().switches, c, bounds_);
    c.Write(card_);
    showCard();
    setEditable(true);
    Linie[0]->hoursEdit()->setFocus();
}

void TKartaDzienna::zapisz() {
    if (!ZapiszAkc->isEnabled()) return;
    SaveOutcome out = entry_.Save(card_, recno_, employee(), bounds_, prompter_);
    // Saved, or cancelled by the month guard: the window returns to browsing on the saved record,
    // or on the old one. Otherwise the edit stays open and focus goes to the refused field.
    if (out.saved || out.editCancelled) {
        if (out.monthState) closedState_ = out.monthState;
        mode_ = CardMode::Browsing;
        reload(out.saved ? std::optional<uint32_t>(out.recno) : std::optional<uint32_t>(recno_));
        NowaAkc->setFocus();
        return;
    }
    showCard();
    if (out.focus) focusOn(*out.focus);
}

void TKartaDzienna::anuluj() {
    if (!AnulujAkc->isEnabled()) return;
    // In search mode Anuluj only closes the search, because no edit is open.
    if (mode_ == CardMode::Searching) {
        leaveSearch();
        return;
    }
    entry_.CancelEdit();
    mode_ = CardMode::Browsing;
    reload(recno_);
}

void TKartaDzienna::usun() {
    if (!UsunAkc->isEnabled()) return;
    const CardEmployee* who = employee();
    bool withSupplementary = who && who->category.czyKilka;
    std::optional<char> state;
    entry_.Delete(static_cast<int>(card_.number("NR_EW")), card_.date("Z_DNIA"), withSupplementary,
                  prompter_, &state);
    // A closed month found during the delete is remembered in closedState_. The list is then
    // reloaded from its first card either way.
    if (state) closedState_ = state;
    reload();
}

void TKartaDzienna::sortuj() {
    if (!SortujAkc->isEnabled()) return;
    // Toggles between the two orders; the caption names the order that the next click gives.
    order_ = order_ == PackageOrder::ByDayThenName ? PackageOrder::ByNameThenDay
                                                   : PackageOrder::ByDayThenName;
    SortujAkc->setText(order_ == PackageOrder::ByDayThenName ? "&wg Naz." : "&wg Dat");
    reload(recno_);
}

void TKartaDzienna::powiel() {
    if (!PowielAkc->isEnabled()) return;
    try {
        // The series window runs modally. An xb::Error raised while building or running it is
        // shown, and the list is reloaded afterwards in every case.
        CardSeries series(entry_, cards_, setup_.staff, prompter_);
        if (series.LoadSource(static_cast<int>(card_.number("NR_EW")), card_.date("Z_DNIA"))) {
            TSeriaKartN window(series, entry_.context().monthLabel, prompter_, setup_.wait, this);
            window.exec();
            if (auto state = window.ClosedMonthState()) closedState_ = state;
        }
    } catch (const xb::Error& e) {
        Message m = EditErrorMessage(e); // a table another desktop holds too long
        prompter_.ShowMessage(m.title, m.text);
    }
    reload(recno_);
}

void TKartaDzienna::kasuj() {
    if (!KasujAkc->isEnabled()) return;
    try {
        // Runs the same way as powiel, with the deletion window.
        CardSeriesDeletion deletion(entry_, cards_, setup_.emergencyMode, prompter_);
        TSerieUsun window(deletion, static_cast<int>(card_.number("NR_EW")),
                          entry_.context().monthLabel, prompter_, setup_.wait, this);
        window.exec();
        if (auto state = window.ClosedMonthState()) closedState_ = state;
    } catch (const xb::Error& e) {
        Message m = EditErrorMessage(e);
        prompter_.ShowMessage(m.title, m.text);
    }
    reload(recno_);
}

void TKartaDzienna::kartyUzup() {
    const CardEmployee* who = employee();
    if (!KartyUzupAkc->isEnabled() || !who) return;
    // When the table reports a problem with the day's main card, its message is shown and the
    // supplementary window does not open.
    if (auto twin = cards_.CheckSingleMainCard(card_, recno_)) {
        prompter_.ShowMessage(twin->title, twin->text);
        return;
    }
    xb::Date day = card_.date("Z_DNIA");
    SupplementaryEntry entry(entry_, cards_, *who, day);
    SupplementarySetup setup;
    const std::string prefix = "Karta dzienna: ";
    // The "Karta dzienna: " prefix is swapped for the supplementary one, so "Karta dzienna: X"
    // becomes "Karta uzupełniająca: X". Any other caption is kept whole after the new prefix.
    std::string rest = setup_.caption.rfind(prefix, 0) == 0 ? setup_.caption.substr(prefix.size())
                                                            : setup_.caption;
    setup.caption = "Karta uzupełniająca: " + rest;
    setup.minutes = setup_.minutes;
    setup.mainEditing = editingMode(mode_);
    setup.mainLines = CardLayout::LinesMinutes(card_);
    setup.header =
        DayTypeOf(entry_.DayFacts(who->nrEw, day), who->category, entry_.context().switches).header;
    setup.orderPicker = setup_.orderPicker;
    TKartaUzup window(entry, setup, *calculator_, prompter_, this);
    window.exec();
    if (window.ClosedMonthState()) closedState_ = window.ClosedMonthState();
    // While browsing, the window just reloads. While editing, the main card stays open, and its
    // lines may be cleared only when no supplementary card is left. A change locks the day and
    // reclassifies the main card from the new supplementary total.
    if (!editingMode(mode_)) {
        reload(recno_);
        return;
    }
    lines_->SetCanClear(!window.HasSupplementary());
    if (window.Changed()) {
        dayLocked_ = supplementaryChanged_ = true;
        reclassify(true);
    }
    setEditable(true);
    updateActions();
}

void TKartaDzienna::szukaj() {
    if (!SzukajAkc->isEnabled()) return;
    mode_ = CardMode::Searching;
    updating_ = true;
    // The combos are filled under updating_, so clearing and filling them does not trigger
    // searchEmployeeChosen.
    SzukPrac->clear();
    for (const auto& e : cards_.EmployeesOfPackage(entry_.context().packageNumber))
        SzukPrac->addItem(q(e.name), e.nrEw);
    SzukPrac->setCurrentIndex(-1);
    SzukDzien->clear();
    updating_ = false;
    searchPanel_->show();
    updateActions();
    SzukPrac->setFocus();
}

void TKartaDzienna::searchEmployeeChosen(int index) {
    if (updating_ || mode_ != CardMode::Searching) return;
    SzukDzien->clear();
    if (index < 0) return;
    int nrEw = SzukPrac->itemData(index).toInt();
    for (const xb::Date& day : cards_.DaysOfEmployee(entry_.context().packageNumber, nrEw))
        SzukDzien->addItem(toQ(day).toString("dd.MM.yyyy"), toQ(day));
    SzukDzien->setCurrentIndex(-1);
}

void TKartaDzienna::znajdz() {
    if (!ZnajdzAkc->isEnabled()) return;
    if (SzukPrac->currentIndex() < 0) {
        prompter_.ShowMessage("Uwaga ...", "Proszę wybrać pracownika ...");
        SzukPrac->setFocus();
        return;
    }
    if (SzukDzien->currentIndex() < 0) {
        prompter_.ShowMessage("Uwaga ...", "Proszę określić datę karty ...");
        SzukDzien->setFocus();
        return;
    }
    const int nrEw = SzukPrac->currentData().toInt();
    const xb::Date day = fromQ(SzukDzien->currentData().toDate());
    auto stored = cards_.MainCard(nrEw, day);
    if (!stored) { // the lists may be older than another desktop's change: read again once
        reload(recno_);
        stored = cards_.MainCard(nrEw, day);
    }
    if (!stored) {
        prompter_.ShowMessage(SzukPrac->currentText().toStdString(),
                              "Kartę z dnia " + SzukDzien->currentText().toStdString() +
                                  " usunął już inny użytkownik !");
        return;
    }
    // The search ends before the reload, so the found card is shown in browsing mode.
    leaveSearch();
    reload(stored->recno);
}

void TKartaDzienna::leaveSearch() {
    mode_ = CardMode::Browsing;
    searchPanel_->hide();
    updateActions();
    NowaAkc->setFocus();
}

void TKartaDzienna::move(int step) {
    // Gated by the previous-card button, which is enabled together with the next one; moves past
    // either end are ignored.
    if (!PoprzedniaAkc->isEnabled()) return;
    int next = current_ + step;
    if (next < 0 || next >= static_cast<int>(list_.size())) return;
    current_ = next;
    showCurrent();
}

void TKartaDzienna::focusOn(const CardFocus& focus) {
    QWidget* target = nullptr;
    switch (focus.field) {
    case CardField::EmployeeList:
        target = ListaPrac;
        break;
    case CardField::CostCentre:
        target = StKoszt[static_cast<size_t>(focus.line)];
        break;
    case CardField::Department:
        target = Oddzial[static_cast<size_t>(focus.line)];
        break;
    case CardField::Line:
        target = Linie[static_cast<size_t>(focus.line)]->hoursEdit();
        break;
    case CardField::DatePicker:
        target = DataKarty;
        break;
    case CardField::N50:
        target = Klasy["N50_N"]->hoursEdit();
        break;
    case CardField::Night:
        target = Klasy["NOCNE1_I"]->hoursEdit();
        break;
    case CardField::Courses:
        target = Klasy["NOCNE2_I"]->hoursEdit();
        break;
    case CardField::Trip:
        target = Klasy["DELEG_U"]->hoursEdit();
        break;
    case CardField::Dod50:
        target = Klasy["DOD50_I"]->hoursEdit();
        break;
    case CardField::None:
        break;
    }
    if (!target) return;
    target->setFocus();
    // dropDown opens the employee list, or the line's own list for the field the save refused.
    if (focus.dropDown && target == ListaPrac) ListaPrac->showPopup();
    if (focus.dropDown && target != ListaPrac) lines_->ShowList(qobject_cast<QLineEdit*>(target));
}

bool TKartaDzienna::calculatorFor(tv::DurationEditBase* control) {
    if (!editingMode(mode_) || !control->editable()) return false;
    QString hint = control->objectName();
    for (const auto& c : kClasses)
        if (control == Klasy[c.stem]) hint = QString::fromUtf8(c.caption);
    // Only an accepted calculator writes the duration; either way, focus returns to the hours
    // part.
    if (auto minutes = calculator_->Calculate(hint)) control->setIleMinut(*minutes);
    control->hoursEdit()->setFocus();
    return true;
}

bool TKartaDzienna::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_K) {
        for (auto* control : hoursControls_)
            if (watched == control->hoursEdit() || watched == control->minutesEdit())
                return calculatorFor(control) || true;
    }
    return QDialog::eventFilter(watched, event);
}

void TKartaDzienna::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
        // PageUp and PageDown browse only outside an edit, and the key is consumed either way.
        if (!editingMode(mode_)) move(-1);
        return;
    case Qt::Key_PageDown:
        if (!editingMode(mode_)) move(1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses a focused button; otherwise it moves to the next control in the order
        // setEntryOrder built.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget())) {
            b->click();
        } else {
            focusNextChild();
        }
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TKartaDzienna::reject() {
    // Escape never throws a card away: while editing only "&Anuluj" discards it.
    if (KoniecAkc->isEnabled()) QDialog::reject();
}

} // namespace ewidor
