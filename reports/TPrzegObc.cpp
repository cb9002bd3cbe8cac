/*
 * Browses a group's loads for a period on tab pages. The pages are: loads by cost centre and
 * order, with a filter and a drill-down to employees and their days; class totals with a similar
 * drill-down; group and per-employee pie charts; bar and line charts; and, in emergency mode, the
 * overtime balance. PeriodLoads computes every table, and the window only draws them. Loads and
 * charts are drawn during construction. The sums, statistics and balance are read when their page
 * is first shown. Exports, printouts and PNG saving each require Access::SignedIn first.
 */
#include "TPrzegObc.h"

#include "Access.h"
#include "DayTexts.h"
#include "Help.h"
#include "LoadCharts.h"
#include "LoadsPrintout.h"
#include "ReportEngine.h"
#include "ReviewParts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ewidor {

using review::q;

namespace {

// One help topic per tab index, from 0 to 5. The index is clamped before use.
constexpr int kPageHelp[] = {366, 369, 372, 375, 367, 378};

// `stretch`: the column (a name) that takes the width left over.
QTableWidget* grid(QWidget* parent, const char* name, const QStringList& headings,
                   int stretch = 0) {
    auto* t = new QTableWidget(parent);
    t->setObjectName(name);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->setColumnCount(static_cast<int>(headings.size()));
    t->setHorizontalHeaderLabels(headings);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This overrides ResizeToContents for one column, which takes the leftover width. With the
    // default 0 that is the first column; SiatkaObc passes 4, "Nazwa zlecenia".
    t->horizontalHeader()->setSectionResizeMode(stretch, QHeaderView::Stretch);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    return t;
}

QTableWidgetItem* cell(const QString& text, bool number = false) {
    auto* i = new QTableWidgetItem(text);
    // Numbers are right-aligned and text is left-aligned.
    i->setTextAlignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return i;
}

QTableWidgetItem* number(long long n) {
    return cell(QString::number(n), true);
}

void setRow(QTableWidget* t, int row, const std::vector<QTableWidgetItem*>& items) {
    for (size_t c = 0; c < items.size(); ++c)
        t->setItem(row, static_cast<int>(c), items[c]);
}

void showPeople(QTableWidget* t, const std::vector<EmployeeTime>& people) {
    t->setRowCount(static_cast<int>(people.size()));
    for (size_t r = 0; r < people.size(); ++r)
        setRow(t, static_cast<int>(r),
               {cell(q(people[r].name)), number(people[r].nrEw), number(people[r].time.hours),
                number(people[r].time.minutes)});
    // An empty list leaves no current cell. The dependent views read that as nothing chosen and
    // clear themselves.
    if (!people.empty()) t->setCurrentCell(0, 0);
}

void showDayList(QTableWidget* t, const Session& session, const std::vector<DayTime>& days) {
    t->setRowCount(static_cast<int>(days.size()));
    for (size_t r = 0; r < days.size(); ++r) {
        QTableWidgetItem* date = cell(q(LongDay(days[r].day)));
        // The date's colour follows ShadeOf for the session; Plain keeps the table's default
        // colour.
        switch (ShadeOf(session, days[r].day)) {
        case DayShade::Red:
            date->setForeground(Qt::red);
            break;
        case DayShade::Green:
            date->setForeground(QColor(0, 128, 0));
            break;
        case DayShade::Plain:
            break;
        }
        setRow(t, static_cast<int>(r),
               {date, number(days[r].time.hours), number(days[r].time.minutes)});
    }
}

// A chart view that replaces and deletes its previous chart.
void setChart(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    // setChart releases the previous chart without deleting it, so it is deleted here. A chart
    // must therefore never be shown in two views at once.
    delete old;
}

QChartView* chartView(QWidget* parent, const char* name) {
    auto* v = new QChartView(parent);
    v->setObjectName(name);
    v->setRenderHint(QPainter::Antialiasing);
    v->setRubberBand(QChartView::NoRubberBand); // no zoom or panning
    v->setMinimumSize(360, 240);
    return v;
}

QComboBox* filterList(QWidget* parent, const char* name, const std::vector<std::string>& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (const auto& i : items)
        c->addItem(q(i));
    return c;
}

void colourButton(QPushButton* b, const QColor& colour) {
    QPalette p = b->palette();
    p.setColor(QPalette::Button, colour);
    b->setPalette(p);
    // The background is filled so that the Button colour of the palette is painted.
    b->setAutoFillBackground(true);
}

QString hoursMinutes(const HoursMinutes& t) {
    // For example, {2, 5} gives "2 godz. 5 min.".
    return QStringLiteral("%1 godz. %2 min.").arg(t.hours).arg(t.minutes);
}

} // namespace

TPrzegObc::TPrzegObc(const Session& session, PeriodLoads loads, Prompter& prompter,
                     const xb::Date& today, QWidget* parent)
    : QDialog(parent), session_(session), loads_(std::move(loads)), prompter_(prompter),
      today_(today) {
    setObjectName("PrzegObc");
    setWindowTitle(q(session.GroupName));
    EtTytul = new QLabel(q(loads_.Heading()), this);
    EtTytul->setObjectName("EtTytul");
    QFont bold = font();
    bold.setBold(true);
    EtTytul->setFont(bold);
    const bool emergency = loads_.EmergencyMode();
    Strony = new QTabWidget(this);
    Strony->setObjectName("Strony");
    // Every page is built before any tab is added, and pages refer to each other's widgets. For
    // example, SetFilterOn redraws the charts through RodzajSlupkow, which chartsPage builds.
    StrObc = loadsPage();
    StrSuma = sumsPage();
    StrGrupa = statsPage(false);
    StrPrac = statsPage(true);
    StrWykresy = chartsPage();
    StrNadl = balancePage();
    Strony->addTab(StrObc, emergency ? QStringLiteral("&Obc. stan. kosztów")
                                     : QStringLiteral("&Obciążenie stanow. kosztów"));
    Strony->addTab(StrSuma, QStringLiteral("&Suma godzin"));
    Strony->addTab(StrGrupa, emergency ? QStringLiteral("stat. &Grupy")
                                       : QStringLiteral("statystyka &Grupy"));
    Strony->addTab(StrPrac, emergency ? QStringLiteral("stat. &Pracowników")
                                      : QStringLiteral("statystyka &Pracowników"));
    Strony->addTab(StrWykresy, QStringLiteral("&Wykresy"));
    if (emergency) Strony->addTab(StrNadl, QStringLiteral("&Nadliczbowe"));
    // Outside emergency mode StrNadl is a plain child of the dialog rather than a tab, so it is
    // hidden here.
    StrNadl->setVisible(emergency);
    // Export is offered only on the loads page (0) and the balance page (5). Index 5 exists only
    // in emergency mode.
    connect(Strony, &QTabWidget::currentChanged, this, [this](int page) {
        pageShown(Strony->widget(page));
        helpTopic_ = kPageHelp[std::clamp(page, 0, 5)];
        EksportCsv->setEnabled(page == 0 || page == 5);
        EksportXlsx->setEnabled(page == 0 || page == 5);
    });

    PcKoniec = review::button(this, "PcKoniec", "&Koniec");
    PcPomoc = review::button(this, "PcPomoc", "&Pomoc");
    EksportCsv = review::button(this, "EksportCsv", "Eksport do &CSV");
    EksportXlsx = review::button(this, "EksportXlsx", "Eksport do &XLSX");
    PcKoniec->setDefault(true);
    connect(PcKoniec, &QPushButton::clicked, this, &QDialog::reject);
    ConnectHelp(PcPomoc, this,
                [this] { return FindHelpContext(helpTopic_).value_or(HelpContext::SumyKart); });
    // Exports the table of the page shown: the balance table filtered by balance_, or otherwise
    // the loads table filtered by filter_.
    auto exportShown = [this](bool xlsx) {
        if (!mayAct()) return;
        review::ExportAsked(this,
                            Strony->currentWidget() == StrNadl ? loads_.BalanceTable(balance_)
                                                               : loads_.LoadsTable(filter_),
                            xlsx, prompter_);
    };
    connect(EksportCsv, &QPushButton::clicked, this, [exportShown] { exportShown(false); });
    connect(EksportXlsx, &QPushButton::clicked, this, [exportShown] { exportShown(true); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(EksportCsv);
    buttons->addWidget(EksportXlsx);
    buttons->addStretch();
    buttons->addWidget(PcKoniec);
    buttons->addWidget(PcPomoc);
    auto* column = new QVBoxLayout(this);
    column->addWidget(EtTytul);
    column->addWidget(Strony, 1);
    column->addLayout(buttons);

    // Puts the filter button, lists and panel in their off state with an empty filter. The loads
    // and charts are then drawn from that filter.
    SetFilterOn(false);
    showLoads();
    showCharts();
    resize(1000, 680);
}

TPrzegObc::~TPrzegObc() {
    loads_.Close();
}

void TPrzegObc::done(int result) {
    // closed_ records that the window has been closed through done.
    loads_.Close(); // the working tables go whichever way the window closes
    closed_ = true;
    QDialog::done(result);
}

// What a page shows beyond the loads is read when the page is first shown.
void TPrzegObc::pageShown(QWidget* page) {
    // The insert fails for a page already read, so each page's data is read at most once.
    if (!filled_.insert(page).second) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (page == StrSuma) fillClasses();
    // One read fills both statistics pages, so both are marked as read whichever page is opened
    // first.
    if (page == StrGrupa || page == StrPrac) {
        filled_.insert(StrGrupa);
        filled_.insert(StrPrac);
        fillStatistics();
    }
    if (page == StrNadl) showBalance();
    QApplication::restoreOverrideCursor();
}

bool TPrzegObc::mayAct() {
    return Access::SignedIn(session_, prompter_);
}

// ---- loads ----

QWidget* TPrzegObc::loadsPage() {
    auto* page = new QWidget(this);
    PcFiltr = review::button(page, "PcFiltr", "Zastosuj &Filtr");
    PcFiltr->setCheckable(true);
    // The lists are kept so that ChooseInFilter can map an order's text back to its id.
    lists_ = loads_.Lists();
    PanelFiltr = new QWidget(page);
    PanelFiltr->setObjectName("PanelFiltr");
    ListaSK = filterList(PanelFiltr, "ListaSK", lists_.costCentres);
    ListaODZ = filterList(PanelFiltr, "ListaODZ", lists_.departments);
    ListaZL = filterList(PanelFiltr, "ListaZL", lists_.orders);
    auto* filterRow = new QHBoxLayout(PanelFiltr);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->addWidget(new QLabel(QStringLiteral("Stanowisko kosztów = "), PanelFiltr));
    filterRow->addWidget(ListaSK);
    filterRow->addWidget(new QLabel(QStringLiteral("oraz"), PanelFiltr));
    filterRow->addWidget(new QLabel(QStringLiteral("oddział = "), PanelFiltr));
    filterRow->addWidget(ListaODZ);
    filterRow->addWidget(new QLabel(QStringLiteral("oraz"), PanelFiltr));
    filterRow->addWidget(new QLabel(QStringLiteral("zlecenie = "), PanelFiltr));
    filterRow->addWidget(ListaZL);
    filterRow->addStretch();
    connect(PcFiltr, &QPushButton::toggled, this, &TPrzegObc::SetFilterOn);
    for (QComboBox* list : {ListaSK, ListaODZ, ListaZL})
        connect(list, &QComboBox::activated, this,
                [this, list](int index) { ChooseInFilter(list, index); });

    SiatkaObc = grid(page, "SiatkaObc",
                     {"St. kosztów", "Nazwa stanowiska", "Oddział", "Nr zlecenia", "Nazwa zlecenia",
                      "Godzin", "Minut"},
                     4);
    SiatkaLud = grid(page, "SiatkaLud", {"Pracownik", "Nr ewid.", "Godzin", "Minut"});
    SiatkaKiedy = grid(page, "SiatkaKiedy", {"Dnia", "Godzin", "Minut"});
    EtNaSK = new QLabel(page);
    EtNaSK->setObjectName("EtNaSK");
    EtNaSK->setWordWrap(true);
    EtPrzepracowal = new QLabel(page);
    EtPrzepracowal->setObjectName("EtPrzepracowal");
    // Drill-down chain: the current load row picks the employees, and the current employee picks
    // the days.
    connect(SiatkaObc, &QTableWidget::currentCellChanged, this, [this] { showEmployees(); });
    connect(SiatkaLud, &QTableWidget::currentCellChanged, this, [this] { showDays(); });

    auto* top = new QHBoxLayout;
    top->addWidget(PcFiltr);
    top->addWidget(PanelFiltr, 1);
    auto* details = new QGridLayout;
    details->addWidget(EtNaSK, 0, 0);
    details->addWidget(EtPrzepracowal, 0, 1);
    details->addWidget(SiatkaLud, 1, 0);
    details->addWidget(SiatkaKiedy, 1, 1);
    auto* column = new QVBoxLayout(page);
    column->addLayout(top);
    column->addWidget(SiatkaObc, 3);
    column->addLayout(details, 2);
    return page;
}

void TPrzegObc::SetFilterOn(bool on) {
    // setChecked emits toggled, which calls SetFilterOn(on) again, and the body below then runs
    // once with the button in step.
    if (PcFiltr->isChecked() != on) {
        PcFiltr->setChecked(on); // comes back here through toggled
        return;
    }
    PcFiltr->setText(on ? QStringLiteral("Likwiduj &Filtr") : QStringLiteral("Zastosuj &Filtr"));
    colourButton(PcFiltr, on ? QColor(255, 203, 203) : QColor(192, 220, 192));
    // Turning the filter on or off clears filter_ and puts each list back on item 0. Turning it on
    // therefore changes nothing until a list is chosen.
    filter_ = {};
    for (QComboBox* list : {ListaSK, ListaODZ, ListaZL})
        list->setCurrentIndex(0);
    PanelFiltr->setVisible(on);
    applyFilter();
}

void TPrzegObc::ChooseInFilter(QComboBox* list, int index) {
    // This also selects the item when the method is called directly rather than from a list.
    list->setCurrentIndex(index);
    const std::string chosen = list->itemText(index).toStdString();
    if (list == ListaSK)
        filter_.costCentre = index > 0 ? std::optional(chosen) : std::nullopt;
    else if (list == ListaODZ)
        filter_.department = index > 0 ? std::optional(chosen) : std::nullopt;
    else
        filter_.order = index > 0 ? lists_.OrderId(chosen) : std::nullopt;
    applyFilter();
}

void TPrzegObc::applyFilter() {
    // The loads table is redrawn unless there are no loads and the table is already empty.
    if (!loads_.Loads().empty() || SiatkaObc->rowCount() > 0) showLoads();
    showCharts();
}

void TPrzegObc::showLoads() {
    // shownLoads_ is kept so that currentLoad can map a table row back to its load.
    shownLoads_ = loads_.Loads(filter_);
    // The blocker stops setCurrentCell from calling showEmployees. It is called once explicitly
    // below, which also clears the lists when no row is current.
    QSignalBlocker quiet(SiatkaObc);
    SiatkaObc->setRowCount(static_cast<int>(shownLoads_.size()));
    for (size_t r = 0; r < shownLoads_.size(); ++r) {
        const LoadRow& l = shownLoads_[r];
        setRow(SiatkaObc, static_cast<int>(r),
               {cell(q(l.costCentre)), cell(q(l.costCentreName)), cell(q(l.departmentText)),
                cell(q(l.orderNumber)), cell(q(l.orderName)), number(l.time.hours),
                number(l.time.minutes)});
    }
    if (!shownLoads_.empty()) SiatkaObc->setCurrentCell(0, 0);
    showEmployees();
}

const LoadRow* TPrzegObc::currentLoad() const {
    const int row = SiatkaObc->currentRow();
    // currentRow is -1 when no row is current, which gives nullptr.
    return row >= 0 && row < static_cast<int>(shownLoads_.size()) ? &shownLoads_[row] : nullptr;
}

void TPrzegObc::showEmployees() {
    const LoadRow* load = currentLoad();
    shownPeople_ = load ? loads_.Employees(*load) : std::vector<EmployeeTime>{};
    // The label uses the load's department field, while the table shows departmentText.
    EtNaSK->setText(load ? q("Na st. kosztów " + load->costCentre + " i  zleceniu " +
                             load->orderNumber + " oddziale " + load->department + " pracowali :")
                         : QString());
    // The blocker keeps showPeople from calling showDays; it is called once below.
    QSignalBlocker quiet(SiatkaLud);
    showPeople(SiatkaLud, shownPeople_);
    showDays();
}

void TPrzegObc::showDays() {
    const LoadRow* load = currentLoad();
    const int row = SiatkaLud->currentRow();
    // With no load or no current employee, the day list and its label are cleared.
    if (!load || row < 0 || row >= static_cast<int>(shownPeople_.size())) {
        SiatkaKiedy->setRowCount(0);
        EtPrzepracowal->clear();
        return;
    }
    const EmployeeTime& who = shownPeople_[row];
    EtPrzepracowal->setText(q(who.name + " " + WorkedVerb(who.name) + " :"));
    showDayList(SiatkaKiedy, session_, loads_.Days(*load, who.nrEw));
}

// ---- class totals ----

QWidget* TPrzegObc::sumsPage() {
    auto* page = new QWidget(this);
    // The totals grid stays empty until fillClasses adds one row per class.
    classGrid_ = new QGridLayout;
    EtKlasa = new QLabel(page);
    EtKlasa->setObjectName("EtKlasa");
    EtKlasa->setFont([this] {
        QFont f = font();
        f.setBold(true);
        return f;
    }());
    EtKto = new QLabel(page);
    EtKto->setObjectName("EtKto");
    SiatkaKto = grid(page, "SiatkaKto", {"Pracownik", "Nr ewid.", "Godzin", "Minut"});
    SiatkaGodKiedy = grid(page, "SiatkaGodKiedy", {"Dnia", "Godzin", "Minut"});
    connect(SiatkaKto, &QTableWidget::currentCellChanged, this, [this] { showClassDays(); });
    auto* lists = new QGridLayout;
    lists->addWidget(EtKlasa, 0, 0, 1, 2);
    lists->addWidget(EtKto, 1, 1);
    lists->addWidget(SiatkaKto, 2, 0);
    lists->addWidget(SiatkaGodKiedy, 2, 1);
    auto* row2 = new QHBoxLayout(page);
    row2->addLayout(classGrid_);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 1);
    row2->addLayout(lists, 1);
    return page;
}

// The class totals are read when the page is first shown; the lists start with work.
void TPrzegObc::fillClasses() {
    int row = 0;
    for (const HourClass& c : loads_.Classes()) {
        // The 50 % and 100 % rows count only the ordinary overtime outside the emergency
        // mode too; the emergency classes have rows of their own.
        auto* label = new QLabel(q(c.label), StrSuma);
        auto* total = new QLabel(hoursMinutes(c.total), StrSuma);
        // The object name drops the button name's first two characters; for example, "PcPRA" gives
        // "EtPRA".
        total->setObjectName(q("Et" + c.button.substr(2)));
        auto* b = review::button(StrSuma, c.button.c_str(), "...");
        b->setMaximumWidth(32);
        const bool shown = c.total.Total() != 0; // a class of 0 hides its row
        for (QWidget* w : std::initializer_list<QWidget*>{label, total, b})
            w->setVisible(shown);
        // The button name is captured by value, so each button chooses its own class.
        connect(b, &QPushButton::clicked, this, [this, name = c.button] { ChooseClass(name); });
        classGrid_->addWidget(label, row, 0, Qt::AlignRight);
        classGrid_->addWidget(total, row, 1);
        classGrid_->addWidget(b, row, 2);
        PcKlasy.push_back(b);
        EtKlasy.push_back(label);
        ++row;
    }
    // Stretching the row below the last class keeps the rows packed at the top.
    classGrid_->setRowStretch(row, 1);
    // The page opens on the PcPRA class.
    ChooseClass("PcPRA");
}

void TPrzegObc::ChooseClass(const std::string& button) {
    for (const HourClass& c : loads_.Classes())
        if (c.button == button) class_ = &c;
    if (!class_) return;
    EtKlasa->setText(q(class_->title));
    showClassEmployees();
}

void TPrzegObc::showClassEmployees() {
    // Uses the same blocker pattern as showEmployees: the employees are drawn quietly, then their
    // days are drawn once.
    shownClassPeople_ = loads_.ClassEmployees(*class_);
    QSignalBlocker quiet(SiatkaKto);
    showPeople(SiatkaKto, shownClassPeople_);
    showClassDays();
}

void TPrzegObc::showClassDays() {
    const int row = SiatkaKto->currentRow();
    // With no class or no current employee, the day list and name label are cleared.
    if (!class_ || row < 0 || row >= static_cast<int>(shownClassPeople_.size())) {
        SiatkaGodKiedy->setRowCount(0);
        EtKto->clear();
        return;
    }
    EtKto->setText(q(shownClassPeople_[row].name));
    showDayList(SiatkaGodKiedy, session_, loads_.ClassDays(*class_, shownClassPeople_[row].nrEw));
}

// ---- statistics ----

QWidget* TPrzegObc::statsPage(bool perEmployee) {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    auto* printButton =
        review::button(page, perEmployee ? "PcWydrukPrac" : "PcWydrukGrupy", "&Wydruk");
    if (perEmployee) {
        // ListaPrac exists only once the per-employee page is built. showEmployeeStats checks it
        // for null.
        ListaPrac = new QListWidget(page);
        ListaPrac->setObjectName("ListaPrac");
        ListaPrac->setMaximumWidth(260);
        connect(ListaPrac, &QListWidget::currentRowChanged, this, [this] { showEmployeeStats(); });
        WykresPrac = chartView(page, "WykresPrac");
        row->addWidget(ListaPrac);
        row->addWidget(WykresPrac, 1);
    } else {
        WykresGrupy = chartView(page, "WykresGrupy");
        row->addWidget(WykresGrupy, 1);
    }
    row->addWidget(printButton, 0, Qt::AlignBottom);
    connect(printButton, &QPushButton::clicked, this, [this, perEmployee] {
        if (!mayAct()) return;
        QChartView* view = perEmployee ? WykresPrac : WykresGrupy;
        // Prints the chart as currently drawn: the view's grab is turned into PNG bytes, and the
        // chart's title becomes the report's title.
        print(LoadsPrintout::Chart(session_, view->chart()->title().toStdString(),
                                   loadcharts::PngBytes(view->grab().toImage()), today_));
    });
    return page;
}

// The statistics table is made when a statistics page is first shown.
void TPrzegObc::fillStatistics() {
    // A two-line title with the group name and the period's first and last days.
    const QString title = q(session_.GroupName + " - suma zapisanych godzin\nw okresie od " +
                            LongDay(loads_.Period().PeriodFrom) + " r. do " +
                            LongDay(loads_.Period().PeriodTo) + " r.");
    setChart(WykresGrupy, loadcharts::Pie(PeriodLoads::Slices(loads_.GroupStatistics()), title));
    employeeStats_ = loads_.EmployeeStatistics();
    // Items are added quietly, and showEmployeeStats then selects row 0 itself.
    QSignalBlocker quiet(ListaPrac);
    for (const EmployeeStats& e : employeeStats_)
        ListaPrac->addItem(q(e.name));
    showEmployeeStats();
}

void TPrzegObc::showEmployeeStats() {
    if (!ListaPrac) return;
    // When no row is current, row 0 is chosen quietly so that the chart shows the first employee.
    if (ListaPrac->currentRow() < 0 && ListaPrac->count() > 0) {
        QSignalBlocker quiet(ListaPrac);
        ListaPrac->setCurrentRow(0);
    }
    const int row = ListaPrac->currentRow();
    if (row < 0 || row >= static_cast<int>(employeeStats_.size())) return;
    char from[16], to[16];
    const PeriodResult& p = loads_.Period();
    // The day is written unpadded and the month with two digits.
    std::snprintf(from, sizeof from, "%d.%02d.%d", p.PeriodFrom.day, p.PeriodFrom.month,
                  p.PeriodFrom.year);
    std::snprintf(to, sizeof to, "%d.%02d.%d", p.PeriodTo.day, p.PeriodTo.month, p.PeriodTo.year);
    const EmployeeStats& e = employeeStats_[static_cast<size_t>(row)];
    setChart(WykresPrac, loadcharts::Pie(PeriodLoads::Slices(e.values),
                                         q(e.name + " - suma godzin\nw okresie od " + from +
                                           " r. do " + to + " r.")));
}

// ---- charts of the loads ----

QWidget* TPrzegObc::chartsPage() {
    auto* page = new QWidget(this);
    RodzajSlupkow = new QComboBox(page);
    RodzajSlupkow->setObjectName("RodzajSlupkow");
    RodzajSlupkow->addItems(
        {QStringLiteral("według stanowisk kosztów"), QStringLiteral("według zleceń")});
    // Changing the bar kind redraws both charts with the current filter.
    connect(RodzajSlupkow, &QComboBox::currentIndexChanged, this, [this] { showCharts(); });
    WykresSlupki = chartView(page, "WykresSlupki");
    WykresMiesiace = chartView(page, "WykresMiesiace");
    PcZapiszPng = review::button(page, "PcZapiszPng", "Zapisz &PNG");
    PcWydrukObc = review::button(page, "PcWydrukObc", "&Wydruk");
    connect(PcZapiszPng, &QPushButton::clicked, this, [this] {
        if (!mayAct()) return;
        auto folder = prompter_.ChooseFolder("Zapis wykresów", session_.YearDir);
        // Two files are written in the chosen folder, named "obciazenia" plus the suffixes in
        // SaveCharts.
        if (folder) SaveCharts(*folder + "/obciazenia");
    });
    connect(PcWydrukObc, &QPushButton::clicked, this, [this] {
        if (mayAct()) print(LoadsReport());
    });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Godziny"), page));
    top->addWidget(RodzajSlupkow);
    top->addStretch();
    top->addWidget(PcZapiszPng);
    top->addWidget(PcWydrukObc);
    auto* column = new QVBoxLayout(page);
    column->addLayout(top);
    column->addWidget(WykresSlupki, 1);
    column->addWidget(WykresMiesiace, 1);
    return page;
}

void TPrzegObc::showCharts() {
    // Index 1 groups the bars by order, and index 0 by cost centre.
    const bool byOrder = RodzajSlupkow->currentIndex() == 1;
    const QString period = q(loads_.Period().PeriodTitle);
    setChart(
        WykresSlupki,
        byOrder
            ? loadcharts::Bars(loads_.ByOrder(filter_), QStringLiteral("Godziny zleceń ") + period)
            : loadcharts::Bars(loads_.ByCostCentre(filter_),
                               QStringLiteral("Godziny na stanowiskach kosztów ") + period));
    setChart(WykresMiesiace,
             loadcharts::Line(loads_.ByMonth(filter_),
                              QStringLiteral("Godziny w kolejnych miesiącach ") + period));
}

bool TPrzegObc::SaveCharts(const std::string& stem) {
    // New charts are built with the same bar kind and filter as the shown ones, then rendered at
    // 1200 × 700.
    const QSize size(1200, 700);
    const QString period = q(loads_.Period().PeriodTitle);
    const bool byOrder = RodzajSlupkow->currentIndex() == 1;
    QChart* bars =
        byOrder
            ? loadcharts::Bars(loads_.ByOrder(filter_), QStringLiteral("Godziny zleceń ") + period)
            : loadcharts::Bars(loads_.ByCostCentre(filter_),
                               QStringLiteral("Godziny na stanowiskach kosztów ") + period);
    QChart* months = loadcharts::Line(loads_.ByMonth(filter_),
                                      QStringLiteral("Godziny w kolejnych miesiącach ") + period);
    for (auto [chart, suffix] :
         {std::pair{bars, "-slupki.png"}, std::pair{months, "-miesiace.png"}}) {
        const std::string path = stem + suffix;
        // Stops at the first file that cannot be written, shows its path and returns false. A file
        // already written stays.
        if (!loadcharts::SavePng(loadcharts::Render(chart, size), q(path))) {
            prompter_.ShowMessage("Uwaga !", "Nie można zapisać pliku " + path + " !");
            return false;
        }
    }
    return true;
}

// ---- overtime balance ----

QWidget* TPrzegObc::balancePage() {
    auto* page = new QWidget(this);
    auto* box = new QLabel(
        QStringLiteral("  Suma godzin nadliczbowych i odbieranych przez pracowników : "), page);
    RbWszyscy = new QRadioButton(QStringLiteral("wszystkich"), page);
    RbNadliczbowe = new QRadioButton(QStringLiteral("z nadwyżką nadliczbowych"), page);
    RbOdbierane = new QRadioButton(QStringLiteral("z nadwyżką odbieranych"), page);
    RbWszyscy->setObjectName("RbWszyscy");
    RbNadliczbowe->setObjectName("RbNadliczbowe");
    RbOdbierane->setObjectName("RbOdbierane");
    RbWszyscy->setChecked(true);
    auto* group = new QButtonGroup(page);
    // The button ids are BalanceFilter values, so idClicked can cast the id straight back.
    group->addButton(RbWszyscy, static_cast<int>(BalanceFilter::All));
    group->addButton(RbNadliczbowe, static_cast<int>(BalanceFilter::MoreOvertime));
    group->addButton(RbOdbierane, static_cast<int>(BalanceFilter::MoreTimeOff));
    connect(group, &QButtonGroup::idClicked, this,
            [this](int id) { ChooseBalance(static_cast<BalanceFilter>(id)); });
    QStringList headings = {"Pracownik", "Nr ewid."};
    // Each measure gets an hours column and a minutes column, giving 2 + 8 × 2 = 18 columns.
    for (const char* h : {"Nadl. awaryjne", "Nadl. nieawaryjne", "Nadl. razem", "Odb. 1 za 1",
                          "Odb. 1,5 za 1", "Odb. razem", "Odb. za godzin", "Różnica"}) {
        headings << QStringLiteral("%1\ngodz.").arg(QString::fromUtf8(h));
        headings << QStringLiteral("%1\nmin.").arg(QString::fromUtf8(h));
    }
    SiatkaNadg = grid(page, "SiatkaNadg", headings);
    PcWydrukNadg = review::button(page, "PcWydrukNadg", "&Wydruk");
    connect(PcWydrukNadg, &QPushButton::clicked, this, [this] {
        if (mayAct()) print(BalanceReport());
    });
    auto* radios = new QHBoxLayout;
    radios->addWidget(box);
    for (QWidget* w : std::initializer_list<QWidget*>{RbWszyscy, RbNadliczbowe, RbOdbierane})
        radios->addWidget(w);
    radios->addStretch();
    radios->addWidget(PcWydrukNadg);
    auto* column = new QVBoxLayout(page);
    column->addLayout(radios);
    column->addWidget(SiatkaNadg, 1);
    return page;
}

void TPrzegObc::ChooseBalance(BalanceFilter filter) {
    // The radio button is also checked here, so a direct call leaves the buttons matching
    // balance_.
    balance_ = filter;
    (filter == BalanceFilter::All            ? RbWszyscy
     : filter == BalanceFilter::MoreOvertime ? RbNadliczbowe
                                             : RbOdbierane)
        ->setChecked(true);
    showBalance();
}

void TPrzegObc::showBalance() {
    // Outside emergency mode the balance page is never a tab, so nothing is drawn.
    if (!loads_.EmergencyMode()) return;
    const ReviewTable t = loads_.BalanceTable(balance_);
    SiatkaNadg->setRowCount(static_cast<int>(t.rows.size()));
    for (size_t r = 0; r < t.rows.size(); ++r)
        for (size_t c = 0; c < t.rows[r].size(); ++c) {
            const ReviewCell& v = t.rows[r][c];
            // A long long cell becomes a right-aligned number, and any other cell is taken as
            // text.
            SiatkaNadg->setItem(static_cast<int>(r), static_cast<int>(c),
                                std::holds_alternative<long long>(v)
                                    ? number(std::get<long long>(v))
                                    : cell(q(std::get<std::string>(v))));
        }
}

// ---- exports and printouts ----

bool TPrzegObc::Export(const std::string& path) {
    // Chooses the table as the export buttons do, but writes straight to path with no sign-in
    // check.
    return review::ExportTo(Strony->currentWidget() == StrNadl ? loads_.BalanceTable(balance_)
                                                               : loads_.LoadsTable(filter_),
                            path, prompter_);
}

Report TPrzegObc::LoadsReport() const {
    return LoadsPrintout::Loads(session_, loads_, filter_, today_);
}

Report TPrzegObc::BalanceReport() const {
    return LoadsPrintout::Balance(session_, loads_, balance_, today_);
}

void TPrzegObc::print(const Report& report) {
    // Opens the report in the report engine's preview, with this window as parent.
    ReportEngine::Preview(report, this);
}

} // namespace ewidor
