/*
 * Shows and edits the supplementary cards of one employee's day, one card at a time, with
 * SupplementaryEntry doing the listing, locking, checking and saving. The card on screen is held
 * in card_ and shown through CardLines; mode_ decides whether the lines are editable, and together
 * with the list it feeds ActionsOf, which enables the buttons. Each action handler first re-checks
 * its own button, so keys and clicks follow the same rules. After a save, cancel or delete the
 * list is reloaded, and the card is found again by its KTORA number. changed_ and closedState_
 * record for the caller whether anything was saved or deleted, and what month state a save or
 * delete reported.
 */
#include "TKartaUzup.h"

#include "CardLayout.h"
#include "CardLines.h"
#include "DayTexts.h"
#include "Help.h"
#include "TDBGodzMinRozdzNowy.h"
#include "TKalkForm.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ewidor {
namespace {

// Indexed by QDate::dayOfWeek() % 7; Qt numbers Monday 1 to Sunday 7, so Sunday becomes 0 and
// Monday stays 1.
const char* const kWeekdays[7] = {"Niedziela", "Poniedziałek", "Wtorek", "Środa",
                                  "Czwartek",  "Piątek",       "Sobota"};

// Both Inserting and Editing unlock the lines and the Save and Cancel buttons; Browsing does not.
bool editingMode(CardMode m) {
    return m == CardMode::Editing || m == CardMode::Inserting;
}

// KTORA tells the day's supplementary cards apart; reload, edit, save and delete all find a card
// by it.
int ktoraOf(const xb::Record& r) {
    return static_cast<int>(r.number("KTORA"));
}

// A card is full only when every one of the kLines lines has minutes; a single empty line makes it
// not full.
bool allLinesInUse(const xb::Record& card) {
    for (int line = 0; line < CardLayout::kLines; ++line)
        if (CardLayout::LineMinutes(card, line) == 0) return false;
    return true;
}

} // namespace

TKartaUzup::TKartaUzup(SupplementaryEntry& entry, SupplementarySetup setup, TKalkForm& calculator,
                       Prompter& prompter, QWidget* parent)
    : QDialog(parent), entry_(entry), setup_(std::move(setup)), calculator_(calculator),
      prompter_(prompter), card_(entry.BlankCard()) {
    setWindowTitle(QString::fromStdString(setup_.caption));
    InstallHelpKey(this, HelpContext::KartaUzupelniajaca);
    EtPracownik = new QLabel(this);
    EtPracownik->setObjectName("EtPracownik");
    EtDnia = new QLabel(this);
    EtDnia->setObjectName("EtDnia");
    EtDnia->setAutoFillBackground(true);
    QPalette p = EtDnia->palette();
    // The header takes the colour chosen by the caller: red, green, or grey for anything else.
    p.setColor(QPalette::Window, setup_.header == HeaderColour::Red     ? QColor(220, 60, 60)
                                 : setup_.header == HeaderColour::Green ? QColor(90, 180, 90)
                                                                        : QColor(200, 200, 200));
    EtDnia->setPalette(p);
    auto* header = new QHBoxLayout;
    header->addWidget(EtPracownik, 1);
    header->addWidget(EtDnia);

    Linie = new CardLines(card_, mode_, entry_.Entry().references(), setup_.minutes, this);
    connect(Linie, &CardLines::LineChanged, this, [this](int line) { lineChanged(line); });
    connect(Linie, &CardLines::OrderWanted, this, [this](int line) {
        Linie->ChooseOrder(line, entry_.Employee().homeOrder,
                           entry_.Entry().context().jestMacierzysteZlecenie, setup_.orderPicker);
    });
    // Both halves of every line are filtered, so K typed in either the hours or the minutes
    // reaches eventFilter.
    for (auto* line : Linie->Linie)
        for (QLineEdit* part : {line->hoursEdit(), line->minutesEdit()})
            part->installEventFilter(this);
    std::vector<QWidget*> order = Linie->EntryOrder();

    // autoDefault is off so that no button takes Enter as default; keyPressEvent decides instead
    // between clicking the focused button and moving to the next field.
    auto button = [this](const char* name, const char* caption, void (TKartaUzup::*slot)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    NowaAkc = button("NowaAkc", "&Nowa", &TKartaUzup::nowa);
    EdytujAkc = button("EdytujAkc", "&Edytuj", &TKartaUzup::edytuj);
    UsunAkc = button("UsunAkc", "&Usuń", &TKartaUzup::usun);
    ZapiszAkc = button("ZapiszAkc", "&Zapisz", &TKartaUzup::zapisz);
    AnulujAkc = button("AnulujAkc", "&Anuluj", &TKartaUzup::anuluj);
    PowrotAkc = button("PowrotAkc", "Po&wrót", &TKartaUzup::reject);
    auto* buttons = new QHBoxLayout;
    for (auto* b : {NowaAkc, EdytujAkc, UsunAkc, ZapiszAkc, AnulujAkc, PowrotAkc}) {
        buttons->addWidget(b);
        order.push_back(b);
    }
    // Tab runs through the lines' entry order, then through the buttons left to right.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(Linie);
    layout->addLayout(buttons);
    reload();
}

TKartaUzup::~TKartaUzup() {
    // Any edit still open ends with the window.
    entry_.CancelEdit();
}

// The list is re-read and the card whose KTORA equals keepKtora becomes current. Example: KTORA 1,
// 2, 3 with keepKtora 2 gives current_ 1. With no match the first card is used; with an empty list
// current_ is -1 and a blank card with recno 0 is shown.
void TKartaUzup::reload(int keepKtora) {
    list_ = entry_.List();
    current_ = list_.empty() ? -1 : 0;
    for (size_t i = 0; i < list_.size(); ++i)
        if (ktoraOf(list_[i].record) == keepKtora) current_ = static_cast<int>(i);
    mode_ = CardMode::Browsing;
    if (current_ >= 0) {
        card_ = list_[static_cast<size_t>(current_)].record;
        recno_ = list_[static_cast<size_t>(current_)].recno;
    } else {
        card_ = entry_.BlankCard();
        recno_ = 0;
    }
    showCard();
}

void TKartaUzup::showCard() {
    // The employee and the day show only when there is a card to show them for.
    bool shown = !list_.empty() || mode_ == CardMode::Inserting;
    const xb::Date& day = entry_.Day();
    EtPracownik->setText(shown ? QString::fromStdString(entry_.Employee().name + ", " +
                                                        LongDay(day) + " r. (" +
                                                        std::to_string(ktoraOf(card_)) + ")")
                               : QString());
    EtDnia->setText(
        shown ? QString::fromUtf8(kWeekdays[QDate(day.year, day.month, day.day).dayOfWeek() % 7])
              : QString());
    Linie->Show();
    Linie->SetEditable(editingMode(mode_), false, entry_.Entry().context().departmentListEnabled);
    if (editingMode(mode_))
        Linie->SetChoices(LineChoicesFor(entry_.Entry(), entry_.Employee().status));
    updateActions();
}

void TKartaUzup::updateActions() {
    SupplementaryFacts f;
    f.mainEditing = setup_.mainEditing;
    f.editing = editingMode(mode_);
    f.count = list_.size();
    // With no current card this is false even though the blank card has no minutes.
    f.currentFull = current_ >= 0 && allLinesInUse(card_);
    SupplementaryActions a = ActionsOf(f);
    NowaAkc->setEnabled(a.nowa);
    EdytujAkc->setEnabled(a.edytuj);
    UsunAkc->setEnabled(a.usun);
    ZapiszAkc->setEnabled(a.zapisz);
    AnulujAkc->setEnabled(a.anuluj);
    PowrotAkc->setEnabled(a.powrot);
}

void TKartaUzup::nowa() {
    if (!NowaAkc->isEnabled()) return;
    auto card = entry_.New(prompter_);
    if (!card) return;
    card_ = *card;
    recno_ = 0;
    // A new card had no minutes before, while edytuj passes the card's own total. Example: editing
    // a 30-minute card with main lines of 480 and listed cards of 60 and 30 gives Save 30 and 570.
    previousTotal_ = 0;
    mode_ = CardMode::Inserting;
    showCard();
    Linie->Linie[0]->hoursEdit()->setFocus();
}

void TKartaUzup::edytuj() {
    if (!EdytujAkc->isEnabled()) return;
    Card card;
    // When the edit cannot begin, the window goes back to browsing from the first card.
    if (!entry_.BeginEdit(ktoraOf(card_), prompter_, card)) {
        reload();
        return;
    }
    card_ = card.record;
    recno_ = card.recno;
    previousTotal_ = CardLayout::LinesMinutes(card_);
    mode_ = CardMode::Editing;
    showCard();
    Linie->Linie[0]->hoursEdit()->setFocus();
}

void TKartaUzup::zapisz() {
    if (!ZapiszAkc->isEnabled()) return;
    int supplementary = 0;
    for (const auto& c : list_)
        supplementary += CardLayout::LinesMinutes(c.record);
    SaveOutcome out =
        entry_.Save(card_, recno_, previousTotal_, setup_.mainLines + supplementary, prompter_);
    // A save or a cancelled edit ends editing: changed_ stays set once anything was saved, and the
    // card is reshown by its KTORA. Otherwise editing goes on and the focus moves to the line Save
    // names.
    if (out.saved || out.editCancelled) {
        if (out.monthState) closedState_ = out.monthState;
        changed_ = changed_ || out.saved;
        reload(ktoraOf(card_));
        PowrotAkc->setFocus();
        return;
    }
    showCard();
    if (out.focus) Linie->Linie[static_cast<size_t>(out.focus->line)]->hoursEdit()->setFocus();
}

void TKartaUzup::anuluj() {
    if (!AnulujAkc->isEnabled()) return;
    entry_.CancelEdit();
    reload(ktoraOf(card_));
}

void TKartaUzup::usun() {
    if (!UsunAkc->isEnabled()) return;
    std::optional<char> state;
    // changed_ is set only on a successful delete, but a reported month state is kept either way.
    if (entry_.Delete(ktoraOf(card_), prompter_, &state)) changed_ = true;
    if (state) closedState_ = state;
    reload();
}

void TKartaUzup::move(int step) {
    // Paging is allowed only while Powrót is enabled, so PgUp and PgDn do nothing during an edit;
    // a step past either end is ignored.
    if (!PowrotAkc->isEnabled()) return;
    int next = current_ + step;
    if (next < 0 || next >= static_cast<int>(list_.size())) return;
    current_ = next;
    card_ = list_[static_cast<size_t>(current_)].record;
    recno_ = list_[static_cast<size_t>(current_)].recno;
    showCard();
}

void TKartaUzup::lineChanged(int line) {
    if (!editingMode(mode_)) return;
    // A line with time takes the employee's home department and, as a proposal, his home
    // cost centre; no order is proposed on a supplementary card.
    const CardEmployee& who = entry_.Employee();
    // Only lines with time are filled in, and only empty department and cost-centre fields get a
    // value.
    if (CardLayout::LineMinutes(card_, line) > 0) {
        if (card_.text(CardLayout::LineField("ODDZIAL", line)).empty())
            card_.set(CardLayout::LineField("ODDZIAL", line), who.homeDepartment);
        if (card_.text(CardLayout::LineField("ST_KOSZT", line)).empty())
            card_.set(CardLayout::LineField("ST_KOSZT", line), who.homeCostCentre);
    }
    // The lines are shown again so the filled fields appear, and the actions are rechecked because
    // the card may now be full.
    Linie->Show();
    updateActions();
}

bool TKartaUzup::eventFilter(QObject* watched, QEvent* event) {
    // K is consumed even when the line cannot be edited, so the letter never reaches the field. A
    // calculator that returns no minutes leaves the line as it was.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_K) {
        for (auto* line : Linie->Linie)
            if (watched == line->hoursEdit() || watched == line->minutesEdit()) {
                if (editingMode(mode_) && line->editable())
                    if (auto minutes = calculator_.Calculate(line->objectName()))
                        line->setIleMinut(*minutes);
                line->hoursEdit()->setFocus();
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void TKartaUzup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
        move(-1);
        return;
    case Qt::Key_PageDown:
        move(1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter clicks the focused button; in any other control it moves on to the next field.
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

void TKartaUzup::reject() {
    // Closing is refused while a card is being edited: only "&Anuluj" discards it.
    if (PowrotAkc->isEnabled()) QDialog::reject();
}

} // namespace ewidor
