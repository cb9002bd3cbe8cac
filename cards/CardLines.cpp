/*
 * Builds the grid of a card's split lines: for each line, an hours control bound to the record
 * through a RecordFieldPair, plus cost-centre, department and order fields that write into the
 * record as they change. Show copies the record into the controls, and SetEditable and SetCanClear
 * switch them. SetChoices attaches the completer lists. Key and mouse events on the code fields
 * pass through eventFilter, which drops a list down or emits OrderWanted. The owner answers that
 * signal with ChooseOrder or SetOrder, which write the order id and show its number.
 */
#include "CardLines.h"

#include "CardEntry.h"
#include "CardLayout.h"
#include "TDBGodzMinRozdzNowy.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QCompleter>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace ewidor {

// Binds a class pair: stem "UB_U" reads and writes GUB_U and MUB_U.
RecordFieldPair::RecordFieldPair(xb::Record& card, const CardMode& mode, std::string stem)
    : card_(card), mode_(mode), hours_("G" + stem), minutes_("M" + stem) {}

RecordFieldPair::RecordFieldPair(xb::Record& card, const CardMode& mode, int line)
    : card_(card), mode_(mode), hours_(CardLayout::LineField("GODZ", line)),
      minutes_(CardLayout::LineField("MIN", line)) {}

// Never empty: the record's number is returned truncated, so a blank field reads as whatever
// number() gives for it.
std::optional<int> RecordFieldPair::hours() const {
    return static_cast<int>(card_.number(hours_));
}
std::optional<int> RecordFieldPair::minutes() const {
    return static_cast<int>(card_.number(minutes_));
}
bool RecordFieldPair::editing() const {
    return mode_ == CardMode::Editing || mode_ == CardMode::Inserting;
}
void RecordFieldPair::write(int hours, int minutes) {
    card_.set(minutes_, static_cast<double>(minutes));
    card_.set(hours_, static_cast<double>(hours));
}
// Only fields the control names are touched; an empty name leaves that field as it is, and the
// order is cleared to 0, meaning no order.
void RecordFieldPair::clearLine(const tv::SplitLineFields& f) {
    if (!f.costCentre.empty()) card_.set(f.costCentre, std::string());
    if (!f.department.empty()) card_.set(f.department, std::string());
    if (!f.order.empty()) card_.set(f.order, 0.0);
}

// Row 0 holds the titles and line n sits on grid row n + 1. The hours control keeps a raw pointer
// to its binding, so the bindings live in bindings_ for the widget's lifetime.
CardLines::CardLines(xb::Record& card, const CardMode& mode, const CardReferences& references,
                     bool minutesVisible, QWidget* parent)
    : QWidget(parent), card_(card), references_(references) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    int column = 0;
    for (const char* title : {"Godziny", "Stanowisko", "Oddział", "Zlecenie"})
        grid->addWidget(new QLabel(QString::fromUtf8(title), this), 0, column++);
    for (int line = 0; line < CardLayout::kLines; ++line) {
        auto* hours = new tv::TDBGodzMinRozdzNowy(this);
        hours->setObjectName(QString("Linia%1").arg(line));
        hours->setMinutyWidoczne(minutesVisible);
        hours->setPoleStanowiska(QString::fromStdString(CardLayout::LineField("ST_KOSZT", line)));
        hours->setPoleOddzialu(QString::fromStdString(CardLayout::LineField("ODDZIAL", line)));
        hours->setPoleZlecenia(QString::fromStdString(CardLayout::LineField("ZL_ID", line)));
        bindings_.push_back(std::make_unique<RecordFieldPair>(card_, mode, line));
        hours->setBinding(bindings_.back().get());
        Linie[line] = hours;
        connect(hours, &tv::TDBGodzMinRozdzNowy::PrzyZmianie, this,
                [this, line] { emit LineChanged(line); });
        grid->addWidget(hours, line + 1, 0);
        grid->addWidget(codeEdit(StKoszt, "StKoszt", line, 5, "ST_KOSZT"), line + 1, 1);
        grid->addWidget(codeEdit(Oddzial, "Oddzial", line, 3, "ODDZIAL"), line + 1, 2);
        grid->addWidget(codeEdit(NrZlec, "NrZlec", line, 6, "ZL_ID"), line + 1, 3);
        // The filter turns F4 or a click on an order field into OrderWanted, through the loop in
        // eventFilter.
        NrZlec[line]->installEventFilter(this);
        NrZlec[line]->setToolTip(QStringLiteral("F4 - wybór zlecenia z katalogu"));
        // OrderWanted fires only when the upper-cased code differs from shownCostCentre_: with
        // "AB12" shown, typing "ab12" and leaving emits nothing, while "AB13" emits and becomes
        // the shown code.
        connect(StKoszt[line], &QLineEdit::editingFinished, this, [this, line] {
            QLineEdit* e = StKoszt[static_cast<size_t>(line)];
            QString code = e->text().trimmed().toUpper();
            QString& shown = shownCostCentre_[static_cast<size_t>(line)];
            if (e->isReadOnly() || code.isEmpty() || code == shown) return;
            shown = code;
            emit OrderWanted(line);
        });
    }
}

void CardLines::SetChoices(const LineChoices& choices) {
    // Unchanged choices skip rebuilding every completer on each call.
    if (choices == shownChoices_) return;
    shownChoices_ = choices;
    for (int line = 0; line < CardLayout::kLines; ++line) {
        attachList(StKoszt[static_cast<size_t>(line)], choices.costCentres);
        attachList(Oddzial[static_cast<size_t>(line)], choices.departments);
    }
}

void CardLines::attachList(QLineEdit* edit, const std::vector<LineChoice>& choices) {
    QStringList texts;
    for (const LineChoice& c : choices)
        texts << QString::fromStdString(c.text);
    // deleteLater defers the old completer's deletion to the event loop, so it still exists while
    // setCompleter replaces it.
    if (auto* old = edit->completer()) old->deleteLater();
    auto* completer = new QCompleter(texts, edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    edit->setCompleter(completer);
    // The field is as narrow as a code; its list is as wide as the names need.
    int wide = 0;
    for (const QString& text : texts)
        wide = std::max(wide, completer->popup()->fontMetrics().horizontalAdvance(text));
    // The popup is widened to the widest "code - name" entry plus a margin, while the field stays
    // the width of a code.
    completer->popup()->setMinimumWidth(wide + 40);
    // The list shows "code - name"; the field, as long as a code, keeps the code (see codeEdit).
    edit->installEventFilter(this);
}

void CardLines::ShowList(QLineEdit* edit) {
    if (!edit || !edit->completer() || edit->isReadOnly()) return;
    // An empty prefix makes the popup list every entry, not only those matching the text already
    // typed.
    edit->completer()->setCompletionPrefix(QString());
    edit->completer()->complete();
}

bool CardLines::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Only cost-centre and department fields get completers, so this branch never catches order
    // fields; F4 or Alt+Down on them is consumed after the list drops down.
    if (edit && edit->completer() && !edit->isReadOnly() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F4 ||
            (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier)) {
            ShowList(edit);
            return true;
        }
    }
    // Read-only order fields fall through, so no picker is asked for on a locked line.
    for (int line = 0; line < CardLayout::kLines; ++line) {
        if (watched != NrZlec[static_cast<size_t>(line)] ||
            NrZlec[static_cast<size_t>(line)]->isReadOnly())
            continue;
        const bool f4 = event->type() == QEvent::KeyPress &&
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4;
        if (f4 || event->type() == QEvent::MouseButtonPress) {
            emit OrderWanted(line);
            // F4 is consumed; a click is passed on so the field still takes focus.
            return f4;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CardLines::ChooseOrder(int line, int homeOrder, bool homeOrders, const OrderPickerFn& picker) {
    CardLineFields l = ReadLine(card_, line);
    LineOrderStep step = LineOrderFor(references_, l.costCentre, l.order, homeOrder, homeOrders);
    std::optional<int> order;
    // A clear step sets order 0; a pick step asks the picker and OrderAfterPick turns its answer
    // into an id; with no picker, or neither step, the line keeps its order.
    if (step.clear)
        order = 0;
    else if (step.pick && picker)
        order = OrderAfterPick(picker(*step.pick));
    if (order) SetOrder(line, *order);
}

void CardLines::SetOrder(int line, int orderId) {
    card_.set(CardLayout::LineField("ZL_ID", line), static_cast<double>(orderId));
    NrZlec[static_cast<size_t>(line)]->setText(
        QString::fromStdString(references_.OrderNumber(orderId)));
}

// Members are destroyed before QWidget deletes the child controls, so the controls are detached
// here to keep them from holding freed bindings.
CardLines::~CardLines() {
    for (auto* line : Linie)
        line->setBinding(nullptr);
}

QLineEdit* CardLines::codeEdit(std::array<QLineEdit*, 6>& set, const char* name, int line,
                               int width, const char* field) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString("%1%2").arg(name).arg(line));
    e->setMaxLength(width);
    // The fixed width fits width + 1 zeros plus padding, e.g. room for six digits in a
    // five-character cost-centre field.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(width + 1, u'0')) + 12);
    std::string f = CardLayout::LineField(field, line);
    // Order fields react to textEdited only, so a number shown by SetOrder or Show is not looked
    // up again; a typed unknown number writes 0.
    if (f.rfind("ZL_ID", 0) == 0) {
        connect(e, &QLineEdit::textEdited, this, [this, f](const QString& t) {
            auto id = references_.OrderId(t.trimmed().toStdString());
            card_.set(f, static_cast<double>(id.value_or(0)));
        });
    } else {
        // Typed or picked from the list (which puts the code in without an edit signal).
        connect(e, &QLineEdit::textChanged, this,
                [this, f](const QString& t) { card_.set(f, t.trimmed().toUpper().toStdString()); });
    }
    set[static_cast<size_t>(line)] = e;
    return e;
}

void CardLines::Show() {
    for (int line = 0; line < CardLayout::kLines; ++line) {
        CardLineFields l = ReadLine(card_, line);
        StKoszt[line]->setText(QString::fromStdString(l.costCentre));
        // Resetting the shown code here keeps editingFinished from treating a freshly shown card
        // as a new choice.
        shownCostCentre_[static_cast<size_t>(line)] = StKoszt[line]->text().trimmed().toUpper();
        Oddzial[line]->setText(QString::fromStdString(l.department));
        // An order id of 0, or an unknown one, shows an empty field.
        NrZlec[line]->setText(QString::fromStdString(references_.OrderNumber(l.order)));
        Linie[line]->refresh();
    }
}

void CardLines::SetEditable(bool on, bool singleCostCentre, bool departmentsEnabled) {
    for (int line = 0; line < CardLayout::kLines; ++line) {
        bool lineOn = on && !(singleCostCentre && line > 0);
        Linie[line]->setReadOnly(!lineOn);
        StKoszt[line]->setReadOnly(!lineOn || singleCostCentre);
        NrZlec[line]->setReadOnly(!lineOn || singleCostCentre);
        Oddzial[line]->setReadOnly(!lineOn || singleCostCentre || !departmentsEnabled);
    }
}

void CardLines::SetCanClear(bool on) {
    for (auto* line : Linie)
        line->setMoznaUsuwac(on);
}

// Five widgets per line: hours, minutes, cost centre, department, order.
std::vector<QWidget*> CardLines::EntryOrder() const {
    std::vector<QWidget*> order;
    for (int line = 0; line < CardLayout::kLines; ++line)
        order.insert(order.end(), {Linie[line]->hoursEdit(), Linie[line]->minutesEdit(),
                                   StKoszt[line], Oddzial[line], NrZlec[line]});
    return order;
}

} // namespace ewidor
