/*
 * Shows the group's monthly schedule as a coloured grid and passes each click and button on to
 * ScheduleEditor, which holds every rule. The constructor loads the editor before build, because
 * the grid's size, headers and names come from the editor's grid. After each change the dialog
 * calls Redraw, and often showDayPanel and updateActions. The day panel and the copy panel are
 * shown only while the editor has them open. While either panel is visible, saving is disabled.
 * While editing, only the Zapisz and Anuluj buttons close the dialog: they set done_, which
 * closeEvent and reject check.
 */
#include "THarmonogram.h"

#include "Help.h"
#include "TEdGodzMin.h"
#include "THarm4Bryg.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ewidor {
namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// The list starts on Monday because weekday() returns 0 for Monday.
const char* const kWeekdays[7] = {"pn", "wt", "śr", "cz", "pt", "so", "nd"};

// The legend's colours.
const QColor kFirst(198, 239, 206), kSecond(189, 215, 238), kNight(142, 124, 195),
    kDayOff(230, 230, 230), kHoliday(255, 199, 206), kNotEmployed(128, 128, 128), kCard(0, 0, 0),
    kNoCard(90, 90, 90), kUnsaved(192, 0, 0);

// The checks are in order of priority: not employed beats selected, selected beats day off, and a
// day off is coloured only as holiday or plain. A working day is coloured by its shift: 3 is
// night, 2 is second, and any other value is first.
QColor background(const ScheduleCell& c) {
    if (c.notEmployed) return kNotEmployed;
    if (c.selected) return QColor(255, 235, 156);
    if (c.dayOff) return c.holiday ? kHoliday : kDayOff;
    return c.shift == 3 ? kNight : c.shift == 2 ? kSecond : kFirst;
}

// Formats minutes as hours and two-digit minutes, e.g. 450 gives "7:30" and 65 gives "1:05".
QString normText(int minutes) {
    return QString::number(minutes / 60) + QLatin1Char(':') +
           QString::number(minutes % 60).rightJustified(2, '0');
}

int weekday(const xb::Date& d) {
    // 1 January 2001 was a Monday.
    long days = d.julianDay() - xb::Date{2001, 1, 1}.julianDay();
    // Adding 7 before the last modulo keeps days before 2001 in range: 31 Dec 2000 gives days =
    // -1, and -1 % 7 = -1, then +7 = 6, which is "nd".
    return static_cast<int>(((days % 7) + 7) % 7);
}

// Names the widget and returns the same pointer, so it can be created and named in one expression.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

THarmonogram::THarmonogram(Session& session, const TDaneGrupy& categories, Prompter& prompter,
                           WaitIndicator& wait, QWidget* parent)
    : QDialog(parent),
      editor_(session, categories, prompter, wait,
              [this](const std::string& name, const xb::Date& day) {
                  // The editor calls this later, when it needs a four-brigade phase. It opens the
                  // question with the generator's current variant and returns none if the user
                  // cancels.
                  return THarm4Bryg::Ask(editor_.Generator().variant(), name, day, this);
              }) {
    // Load must come first: build sizes the table from Grid() and the title comes from Caption().
    editor_.Load();
    setWindowTitle(q(editor_.Caption()));
    InstallHelpKey(this, HelpContext::Harmonogramy);
    build();
    // Applied after build, because both norm editors exist only from then on.
    const bool minutes = session.settings.ZapisWMinutach;
    ENormaOg->setMinutyWidoczne(minutes);
    EdNorma->setMinutyWidoczne(minutes);
    Redraw();
    updateActions();
}

void THarmonogram::build() {
    const ScheduleGrid& grid = editor_.Grid();
    // One column more than the grid has days: column 0 holds the employee names, so model column c
    // is table column c + 1 everywhere.
    G1 = named(new QTableWidget(static_cast<int>(grid.rows.size()),
                                static_cast<int>(grid.columns.size()) + 1, this),
               "G1");
    G1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G1->setSelectionMode(QAbstractItemView::NoSelection);
    G1->verticalHeader()->hide();
    QStringList headers{QStringLiteral("Pracownik")};
    for (const auto& d : grid.columns)
        headers << QString::number(d.day) + QLatin1Char('\n') +
                       QString::fromUtf8(kWeekdays[weekday(d)]);
    G1->setHorizontalHeaderLabels(headers);
    G1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    G1->horizontalHeader()->setDefaultSectionSize(38);
    G1->setColumnWidth(0, 170);
    for (int r = 0; r < G1->rowCount(); ++r)
        G1->setItem(r, 0, new QTableWidgetItem(q(grid.rows[static_cast<size_t>(r)].name)));
    // The filter sees the mouse press before cellClicked fires on release, so shiftPressed_ is
    // already current when onCellClicked reads it.
    G1->viewport()->installEventFilter(this);
    connect(G1, &QTableWidget::cellClicked, this, &THarmonogram::onCellClicked);
    connect(G1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &THarmonogram::onHeaderClicked);

    PanelNormyOg = named(new QWidget(this), "PanelNormyOg");
    auto* og = new QHBoxLayout(PanelNormyOg);
    og->addWidget(new QLabel(QStringLiteral("Dobowa norma czasu pracy:"), PanelNormyOg));
    ENormaOg = named(new tv::TEdGodzMin(PanelNormyOg), "ENormaOg");
    ENormaOg->setReadOnly(!editor_.Editing());
    ENormaOg->setMaxMinut(ScheduleEditor::kMaxDailyNorm);
    ENormaOg->setIleMinut(ScheduleEditor::kDefaultNorm);
    og->addWidget(ENormaOg);
    PcWypelnij = named(new QPushButton(QStringLiteral("&Wypełnij"), PanelNormyOg), "PcWypelnij");
    og->addWidget(PcWypelnij);
    og->addStretch();
    // Fills the schedule with the general daily norm typed in ENormaOg, then repaints, since Fill
    // changes the model only.
    connect(PcWypelnij, &QPushButton::clicked, this, [this] {
        editor_.Fill(ENormaOg->ileMinut());
        Redraw();
    });

    PanelOstrzez = named(new QLabel(this), "PanelOstrzez");
    PanelOstrzez->setWordWrap(true);
    PanelOstrzez->setFrameShape(QFrame::StyledPanel);
    if (editor_.Editing()) PanelOstrzez->setText(q(ScheduleEditor::Hint()));

    ZapiszAkc = named(new QPushButton(QStringLiteral("&Zapisz"), this), "ZapiszAkc");
    AnulujAkc =
        named(new QPushButton(
                  editor_.Editing() ? QStringLiteral("&Anuluj") : QStringLiteral("&Koniec"), this),
              "AnulujAkc");
    connect(ZapiszAkc, &QPushButton::clicked, this, &THarmonogram::onSave);
    // done_ is set before done(), so a close event that follows is not ignored by closeEvent.
    connect(AnulujAkc, &QPushButton::clicked, this, [this] {
        done_ = true;
        done(QDialog::Rejected);
    });

    auto* side = new QVBoxLayout;
    side->addWidget(buildDayPanel());
    side->addWidget(buildCopyPanel());
    side->addWidget(PanelOstrzez);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(G1, 1);
    middle->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PanelNormyOg);
    bottom->addStretch();
    bottom->addWidget(ZapiszAkc);
    bottom->addWidget(AnulujAkc);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addWidget(buildLegend());
    layout->addLayout(bottom);
    // The general norm panel and Zapisz exist only for editing. In view mode the only way out is
    // the Koniec button.
    PanelNormyOg->setVisible(editor_.Editing());
    ZapiszAkc->setVisible(editor_.Editing());
    resize(1500, 640);
}

QWidget* THarmonogram::buildLegend() {
    auto* legend = named(new QWidget(this), "Legenda");
    auto* row = new QHBoxLayout(legend);
    // The colours match those used by background() and drawCell, so the legend explains the grid.
    auto entry = [&](const QColor& back, const QColor& font, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), legend);
        l->setAutoFillBackground(true);
        l->setStyleSheet(
            QStringLiteral("background:%1; color:%2; padding:2px 6px; border:1px solid #999;")
                .arg(back.name(), font.name()));
        row->addWidget(l);
    };
    entry(kFirst, Qt::black, "I zmiana");
    entry(kSecond, Qt::black, "II zmiana");
    entry(kNight, Qt::white, "zmiana nocna");
    entry(kDayOff, Qt::black, "dzień wolny");
    entry(kHoliday, Qt::black, "niedziela, święto");
    entry(Qt::white, kCard, "▪ jest karta pracy");
    entry(Qt::white, kNoCard, "brak karty pracy");
    entry(kNotEmployed, Qt::white, "niezatrudniony");
    entry(Qt::white, kUnsaved, "harmonogram niezapisany");
    row->addStretch();
    return legend;
}

QWidget* THarmonogram::buildDayPanel() {
    PanelNormyDnia = named(new QGroupBox(this), "PanelNormyDnia");
    auto* v = new QVBoxLayout(PanelNormyDnia);
    EtPrac = named(new QLabel(PanelNormyDnia), "EtPrac");
    EtDnia = named(new QLabel(PanelNormyDnia), "EtDnia");
    EdNorma = named(new tv::TEdGodzMin(PanelNormyDnia), "EdNorma");
    EdNorma->setReadOnly(!editor_.Editing());
    EdNorma->setMaxMinut(ScheduleEditor::kMaxDayNorm);
    DnRobWol = named(new QGroupBox(PanelNormyDnia), "DnRobWol");
    // The button ids 0 to 2 are the values onDayOk reads back as choice and shift. The choices_
    // texts are set later, by onNotEmployedToggled.
    dnRobWolGroup_ = new QButtonGroup(this);
    auto* dv = new QVBoxLayout(DnRobWol);
    for (int i = 0; i < 3; ++i) {
        choices_[i] = new QRadioButton(DnRobWol);
        dnRobWolGroup_->addButton(choices_[i], i);
        dv->addWidget(choices_[i]);
    }
    Niezatrud =
        named(new QCheckBox(QStringLiteral("był &Niezatrudniony"), PanelNormyDnia), "Niezatrud");
    connect(Niezatrud, &QCheckBox::toggled, this, &THarmonogram::onNotEmployedToggled);
    Zmiana = named(new QGroupBox(QStringLiteral("Zmiana"), PanelNormyDnia), "Zmiana");
    zmianaGroup_ = new QButtonGroup(this);
    auto* zv = new QVBoxLayout(Zmiana);
    const char* shiftNames[3] = {"pierwszej", "drugiej", "nocnej"};
    for (int i = 0; i < 3; ++i) {
        shifts_[i] = new QRadioButton(QString::fromUtf8(shiftNames[i]), Zmiana);
        zmianaGroup_->addButton(shifts_[i], i);
        zv->addWidget(shifts_[i]);
    }
    PcWypDni = named(new QPushButton(QStringLiteral("O&K"), PanelNormyDnia), "PcWypDni");
    PcAnulDni = named(new QPushButton(QStringLiteral("&Rezygnuj"), PanelNormyDnia), "PcAnulDni");
    connect(PcWypDni, &QPushButton::clicked, this, &THarmonogram::onDayOk);
    // Cancels the day edit in the editor. showDayPanel then reads the closed state and hides the
    // panel, which enables saving again.
    connect(PcAnulDni, &QPushButton::clicked, this, [this] {
        editor_.Days().Cancel();
        showDayPanel();
        Redraw();
    });
    for (QWidget* w :
         std::initializer_list<QWidget*>{EtPrac, EtDnia, EdNorma, DnRobWol, Niezatrud, Zmiana})
        v->addWidget(w);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PcWypDni);
    buttons->addWidget(PcAnulDni);
    v->addLayout(buttons);
    // Hidden until a cell or header click opens a day edit.
    PanelNormyDnia->hide();
    return PanelNormyDnia;
}

QWidget* THarmonogram::buildCopyPanel() {
    PanelCiaglego =
        named(new QGroupBox(QStringLiteral("Kopiowanie harmonogramu dla:"), this), "PanelCiaglego");
    auto* v = new QVBoxLayout(PanelCiaglego);
    ListaCiaglych = named(new QListWidget(PanelCiaglego), "ListaCiaglych");
    PcKopiuj = named(new QPushButton(QStringLiteral("&Kopiuj"), PanelCiaglego), "PcKopiuj");
    PcRezKop = named(new QPushButton(QStringLiteral("&Rezygnuj"), PanelCiaglego), "PcRezKop");
    v->addWidget(ListaCiaglych);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PcKopiuj);
    buttons->addWidget(PcRezKop);
    v->addLayout(buttons);
    connect(PcKopiuj, &QPushButton::clicked, this, &THarmonogram::onCopy);
    // Only hides the panel. No copy is made, and saving is enabled again.
    connect(PcRezKop, &QPushButton::clicked, this, [this] {
        PanelCiaglego->hide();
        updateActions();
    });
    PanelCiaglego->hide();
    return PanelCiaglego;
}

// Takes row and column in model terms. It creates the table item lazily on the first draw and
// reuses it on later redraws.
void THarmonogram::drawCell(int row, int column) {
    const ScheduleRow& r = editor_.Grid().rows[static_cast<size_t>(row)];
    const ScheduleCell& c = r.cells[static_cast<size_t>(column)];
    auto* item = G1->item(row, column + 1);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        G1->setItem(row, column + 1, item);
    }
    // A working day always shows its norm, even 0:00. A day off shows one only when it is above
    // zero, so a free day with no hours stays blank.
    QString text = c.norm > 0 || !c.dayOff ? normText(c.norm) : QString();
    if (c.hasCard) text = QStringLiteral("▪") + text;
    item->setText(text);
    item->setBackground(background(c));
    // White text is used on the dark not-employed and night backgrounds. An unsaved row or a
    // changed cell turns the text red, over any of these.
    QColor font = c.notEmployed || c.shift == 3 ? Qt::white : (c.hasCard ? kCard : kNoCard);
    if (!r.saved || c.changed) font = kUnsaved;
    item->setForeground(font);
    // When a day has both a vacation and a sick leave, the tooltip says vacation.
    if (c.hasVacation || c.hasSickLeave)
        item->setToolTip(c.hasVacation ? QStringLiteral("urlop") : QStringLiteral("zwolnienie"));
}

void THarmonogram::Redraw() {
    const auto& rows = editor_.Grid().rows;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[static_cast<size_t>(r)].cells.size()); ++c)
            drawCell(r, c);
}

// Only works while editing. A click on the name column asks the editor for copy targets. A click
// on a day cell goes to the day editor together with the Shift state.
void THarmonogram::onCellClicked(int row, int column) {
    if (!editor_.Editing()) return;
    if (column == 0) {
        // ClickName returns the row indices this row may be copied to. If it returns none, no copy
        // panel opens, but the grid is still repainted, because the click may have changed the
        // selection.
        copyTargets_ = editor_.ClickName(static_cast<size_t>(row));
        if (!copyTargets_.empty()) {
            copySource_ = row;
            ListaCiaglych->clear();
            for (size_t t : copyTargets_)
                ListaCiaglych->addItem(q(editor_.Grid().rows[t].name));
            // The first target is preselected, so Kopiuj works without choosing.
            ListaCiaglych->setCurrentRow(0);
            PanelCiaglego->show();
        }
        Redraw();
        updateActions();
        return;
    }
    // The editor may return a warning text, which replaces the hint in PanelOstrzez.
    auto hint = editor_.Days().ClickCell(row, column - 1, shiftPressed_);
    if (hint) PanelOstrzez->setText(q(*hint));
    showDayPanel();
    Redraw();
}

void THarmonogram::onHeaderClicked(int column) {
    // Column 0 is the "Pracownik" header, which has no day.
    if (!editor_.Editing() || column == 0) return;
    editor_.Days().ClickHeader(column - 1);
    showDayPanel();
    Redraw();
}

void THarmonogram::showDayPanel() {
    const DayPanelState& p = editor_.Days().Panel();
    // The panel's visibility follows the model, and updateActions runs before the early return, so
    // Zapisz follows the panel both when it opens and when it closes.
    PanelNormyDnia->setVisible(p.open);
    updateActions();
    if (!p.open) return;
    EtPrac->setText(q(p.employee));
    EtDnia->setText(q(p.day));
    EdNorma->setIleMinut(p.norm);
    Niezatrud->setEnabled(p.notEmployedEnabled);
    {
        // The signal is blocked, so setting the checkbox does not run the handler a second time.
        // The handler is then called once directly, because toggled would not fire when the state
        // is unchanged.
        QSignalBlocker block(Niezatrud);
        Niezatrud->setChecked(p.notEmployed);
    }
    onNotEmployedToggled(p.notEmployed);
    // Clamped to 0..2, since there are only three radio buttons.
    choices_[std::clamp(p.choice, 0, 2)]->setChecked(true);
    shifts_[2]->setVisible(p.nightOffered);
    // A negative shift leaves the current shift selection untouched.
    if (p.shift >= 0) shifts_[p.shift]->setChecked(true);
    EdNorma->setFocus();
}

void THarmonogram::onNotEmployedToggled(bool on) {
    // Writes the state into the model first, because Choices() depends on it: it returns the
    // labels for the current not-employed state.
    editor_.Days().Panel().notEmployed = on;
    std::vector<std::string> labels = editor_.Days().Choices();
    for (int i = 0; i < 3; ++i) {
        choices_[i]->setVisible(i < static_cast<int>(labels.size()));
        if (i < static_cast<int>(labels.size()))
            choices_[i]->setText(q(labels[static_cast<size_t>(i)]));
    }
    // If the checked choice is now hidden because the list got shorter, the selection falls back
    // to the first choice.
    if (dnRobWolGroup_->checkedId() >= static_cast<int>(labels.size()))
        choices_[0]->setChecked(true);
    const bool shiftUsable = !on && editor_.Days().Panel().shiftEnabled;
    Zmiana->setEnabled(shiftUsable);
    if (on) {
        // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity
        // is turned off while every shift is cleared.
        zmianaGroup_->setExclusive(false);
        for (auto* s : shifts_)
            s->setChecked(false);
        zmianaGroup_->setExclusive(true);
    } else if (zmianaGroup_->checkedId() < 0) {
        shifts_[0]->setChecked(true);
    }
}

void THarmonogram::onDayOk() {
    // Starts from the model's panel state and overwrites only what the widgets edit. checkedId is
    // -1 when nothing is checked, so choice falls back to 0, while shift may stay -1.
    DayPanelState v = editor_.Days().Panel();
    v.norm = EdNorma->ileMinut();
    v.choice = std::max(dnRobWolGroup_->checkedId(), 0);
    v.notEmployed = Niezatrud->isChecked();
    v.shift = zmianaGroup_->checkedId();
    // Only an accepted day clears the warning and refreshes the panel. Either way the grid is
    // repainted to show the model.
    if (editor_.ApplyDay(v)) {
        PanelOstrzez->clear();
        showDayPanel();
    }
    Redraw();
}

void THarmonogram::onCopy() {
    int target = ListaCiaglych->currentRow();
    // Copies only when a source was recorded and the list row points into copyTargets_. The panel
    // closes in every case.
    if (copySource_ >= 0 && target >= 0 && target < static_cast<int>(copyTargets_.size()))
        editor_.Copy(static_cast<size_t>(copySource_), copyTargets_[static_cast<size_t>(target)]);
    PanelCiaglego->hide();
    Redraw();
    updateActions();
}

void THarmonogram::onSave() {
    // If saving fails, the dialog stays open with the edits kept.
    if (!editor_.Save()) return;
    done_ = true;
    accept();
}

void THarmonogram::updateActions() {
    ZapiszAkc->setEnabled(editor_.Editing() && !PanelNormyDnia->isVisible() &&
                          !PanelCiaglego->isVisible());
}

// While editing, the window's close button does nothing until a button has set done_.
void THarmonogram::closeEvent(QCloseEvent* event) {
    if (editor_.Editing() && !done_) event->ignore();
}

bool THarmonogram::eventFilter(QObject* watched, QEvent* event) {
    // Records Shift on every press in the grid, then passes the event on, so the table still
    // handles it.
    if (event->type() == QEvent::MouseButtonPress)
        shiftPressed_ = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier;
    return QDialog::eventFilter(watched, event);
}

void THarmonogram::reject() {
    // Escape is ignored while editing, unless a button has already ended the dialog.
    if (!editor_.Editing() || done_) QDialog::reject();
}

} // namespace ewidor
