/*
 * Runs the users-and-rights window over UsersAdmin. The chooser lists UsersAdmin's users, and
 * choosing one loads its draft into the fields, check boxes, dates and the two group lists;
 * draft() reads all of them back for Save. The window has a browse mode and an edit mode, and
 * setEditing decides which widgets and buttons are usable in each. Nowy and z&Mień enter edit
 * mode, while Zapisz and Anuluj leave it. index_ names the user being shown or edited, with -1 for
 * a new one, and passwordChanged_ travels with the draft in both directions.
 */
#include "TUsersF.h"

#include "Access.h"
#include "Help.h"
#include "PolishDateEdit.h"

#include "Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ewidor {

namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

QLineEdit* edit(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}
} // namespace

namespace {
// Object names of the rights check boxes, matched by position: entry i belongs to
// Access::Rights()[i], and both showDraft and draft() find each box by this name.
const char* const kRightNames[] = {"Centrala",   "EdycjaZbior", "OtworzRok",    "Konfig",
                                   "Kontrup",    "DoCentr",     "InterDost",    "MozePremie",
                                   "MozeUrlopy", "FtpDost",     "Aktualizacja", "EdycjaKwotBox"};
}

TUsersF::TUsersF(UsersAdmin& rules, QWidget* parent) : QDialog(parent), rules_(rules) {
    setObjectName("UsersF");
    setWindowTitle(QStringLiteral("Kontrola uprawnień użytkowników systemu"));
    InstallHelpKey(this, HelpContext::Uzytkownicy);
    Lista = new QComboBox(this);
    Lista->setObjectName("Lista");
    connect(Lista, &QComboBox::currentIndexChanged, this, [this](int i) {
        // clear() during refilling sends index -1, and the chooser is disabled while editing; both
        // cases are ignored so that a half-edited draft is not replaced.
        if (!editing_ && i >= 0) showUser(i);
    });
    auto* column = new QVBoxLayout(this);
    column->addWidget(Lista);
    column->addWidget(buildFields());
    column->addWidget(buildGroups());
    column->addWidget(buildButtons());
}

QWidget* TUsersF::buildFields() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    auto* form = new QFormLayout;
    EdImie = edit(box, "EdImie", 15);
    EdNazw = edit(box, "EdNazw", 30);
    EdZnak = edit(box, "EdZnak", 3);
    EdHaslo = edit(box, "EdHaslo", 8);
    EdHaslo->setEchoMode(QLineEdit::Password);
    EdHaslo->setStyleSheet("lineedit-password-character: 42");
    // textEdited fires only for typing, not for setText in showDraft, so loading a user does not
    // by itself mark the password as changed.
    connect(EdHaslo, &QLineEdit::textEdited, this, [this] { passwordChanged_ = true; });
    form->addRow(QStringLiteral("Imię :"), EdImie);
    form->addRow(QStringLiteral("Nazwisko :"), EdNazw);
    form->addRow(QStringLiteral("Znak :"), EdZnak);
    form->addRow(QStringLiteral("Hasło :"), EdHaslo);
    OdDnia = tv::PolishDateEdit(QDate::currentDate(), box, "OdDnia");
    OdDnia->setCalendarPopup(true);
    DoDniaZnacznik = new QCheckBox(QStringLiteral("do dnia :"), box);
    DoDniaZnacznik->setObjectName("DoDniaZnacznik");
    DoDnia = tv::PolishDateEdit(QDate::currentDate(), box, "DoDnia");
    DoDnia->setCalendarPopup(true);
    connect(DoDniaZnacznik, &QCheckBox::toggled, DoDnia,
            [this](bool on) { DoDnia->setEnabled(on && editing_); });
    form->addRow(QStringLiteral("Uprawnienia od dnia :"), OdDnia);
    form->addRow(DoDniaZnacznik, DoDnia);
    grid->addLayout(form, 0, 0);
    auto* rights = new QVBoxLayout;
    // Each right gets one check box, kept in rights_ under its name so that setEditing can single
    // out "Kontrup".
    for (size_t i = 0; i < Access::Rights().size(); ++i) {
        auto* check = new QCheckBox(QString::fromUtf8(Access::Rights()[i].caption), box);
        check->setObjectName(kRightNames[i]);
        rights_[kRightNames[i]] = check;
        rights->addWidget(check);
    }
    grid->addLayout(rights, 0, 1);
    return box;
}

QWidget* TUsersF::buildGroups() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    L1 = new QListWidget(box);
    L1->setObjectName("L1");
    L2 = new QListWidget(box);
    L2->setObjectName("L2");
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Uprawniony do grup : "), box));
    left->addWidget(L1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Grupy niedostępne : "), box));
    right->addWidget(L2);
    auto* moves = new QVBoxLayout;
    struct Move {
        const char *name, *caption;
        bool toL1, all;
    } const kMoves[] = {{"PcDoL1", "<", true, false},
                        {"PcWszystkieDoL1", "<<", true, true},
                        {"PcDoL2", ">", false, false},
                        {"PcWszystkieDoL2", ">>", false, true}};
    // Each arrow button moves groups between L1 (allowed) and L2 (unavailable); "all" decides
    // whether it moves the selection or the whole list.
    for (const Move& m : kMoves) {
        auto* b = new QPushButton(m.caption, box);
        b->setObjectName(m.name);
        buttons_[m.name] = b;
        connect(b, &QPushButton::clicked, this,
                [this, m] { m.toL1 ? moveGroups(L2, L1, m.all) : moveGroups(L1, L2, m.all); });
        moves->addWidget(b);
    }
    // Double-clicking moves a group only in edit mode; the arrow buttons need no such check,
    // because setEditing disables them in browse mode.
    connect(L1, &QListWidget::itemDoubleClicked, this, [this] {
        if (editing_) moveGroups(L1, L2, false);
    });
    connect(L2, &QListWidget::itemDoubleClicked, this, [this] {
        if (editing_) moveGroups(L2, L1, false);
    });
    row->addLayout(left);
    row->addLayout(moves);
    row->addLayout(right);
    return box;
}

QWidget* TUsersF::buildButtons() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    const std::pair<const char*, const char*> kButtons[] = {
        {"PcNowy", "&Nowy"},     {"PcZmien", "z&Mień"},   {"PcUsun", "&Usuń"},
        {"PcZapisz", "&Zapisz"}, {"PcAnuluj", "&Anuluj"}, {"PcKoniec", "&Koniec"}};
    for (auto [name, caption] : kButtons) {
        auto* b = new QPushButton(QString::fromUtf8(caption), box);
        b->setObjectName(name);
        // Keeps these buttons from acting as auto-default buttons, so pressing Enter in a field
        // does not trigger one of them.
        b->setAutoDefault(false);
        buttons_[name] = b;
        row->addWidget(b);
    }
    connect(buttons_["PcNowy"], &QPushButton::clicked, this, &TUsersF::onNew);
    connect(buttons_["PcZmien"], &QPushButton::clicked, this, &TUsersF::onChange);
    connect(buttons_["PcUsun"], &QPushButton::clicked, this, &TUsersF::onDelete);
    connect(buttons_["PcZapisz"], &QPushButton::clicked, this, &TUsersF::onSave);
    // Anuluj drops the typed values by reloading the chooser's current user; after Nowy this is
    // the user shown before, because onNew does not move the chooser.
    connect(buttons_["PcAnuluj"], &QPushButton::clicked, this, [this] {
        setEditing(false);
        showUser(Lista->currentIndex());
    });
    connect(buttons_["PcKoniec"], &QPushButton::clicked, this, &TUsersF::reject);
    return box;
}

bool TUsersF::Open() {
    // When UsersAdmin refuses to open, nothing is filled in and the caller does not show the
    // window.
    if (!rules_.Open(Today())) return false;
    fillChooser(0);
    setEditing(false);
    return true;
}

void TUsersF::fillChooser(int select) {
    // The blocker keeps clear and addItem from calling showUser through currentIndexChanged; the
    // chosen user is shown once, explicitly, at the end.
    QSignalBlocker block(Lista);
    Lista->clear();
    for (const UserRecord& u : rules_.Users())
        Lista->addItem(q(u.FullName()));
    // An empty list leaves no selection; otherwise a negative select is raised to 0, so -1 selects
    // the first user.
    Lista->setCurrentIndex(rules_.Users().empty() ? -1 : std::max(0, select));
    if (Lista->currentIndex() >= 0) showUser(Lista->currentIndex());
}

void TUsersF::showDraft(const UserDraft& d) {
    EdImie->setText(q(d.user.FirstName));
    EdNazw->setText(q(d.user.Surname));
    EdZnak->setText(q(d.user.Sign));
    EdHaslo->setText(q(d.user.Password));
    for (size_t i = 0; i < Access::Rights().size(); ++i)
        rights_[kRightNames[i]]->setChecked(d.user.rights.*Access::Rights()[i].right);
    OdDnia->setDate(ToQDate(d.user.ValidFrom));
    DoDniaZnacznik->setChecked(d.user.HasEndDate);
    DoDnia->setDate(ToQDate(d.user.ValidTo));
    // The allowed group numbers are joined into the slash-separated text that UsersAdmin::Split
    // takes; Split returns the groups found in it, listed in L1, and the rest, listed in L2.
    std::string allowed;
    for (int g : d.allowed)
        allowed += "/" + GroupEntry{g, {}}.Three();
    auto [inside, outside] = rules_.Split(allowed);
    L1->clear();
    L2->clear();
    auto add = [](QListWidget* list, const GroupEntry& g) {
        auto* item = new QListWidgetItem(q(g.name), list);
        // The group number rides in the item's UserRole, which draft() reads back to build the
        // allowed list.
        item->setData(Qt::UserRole, g.number);
    };
    for (const auto& g : inside)
        add(L1, g);
    for (const auto& g : outside)
        add(L2, g);
    // Set last, after EdHaslo's setText, so the draft's flag is what the window keeps.
    passwordChanged_ = d.passwordChanged;
}

void TUsersF::showUser(int index) {
    // An index out of range, including -1 from an empty chooser, leaves the fields as they are.
    if (index < 0 || index >= static_cast<int>(rules_.Users().size())) return;
    index_ = index;
    showDraft(rules_.EditDraft(index));
}

UserDraft TUsersF::draft() const {
    UserDraft d;
    // Names and the sign are trimmed, while the password is taken exactly as typed.
    d.user.FirstName = EdImie->text().trimmed().toStdString();
    d.user.Surname = EdNazw->text().trimmed().toStdString();
    d.user.Sign = EdZnak->text().trimmed().toStdString();
    d.user.Password = EdHaslo->text().toStdString();
    for (size_t i = 0; i < Access::Rights().size(); ++i)
        d.user.rights.*Access::Rights()[i].right = rights_.at(kRightNames[i])->isChecked();
    d.user.ValidFrom = FromQDate(OdDnia->date());
    d.user.HasEndDate = DoDniaZnacznik->isChecked();
    d.user.ValidTo = FromQDate(DoDnia->date());
    // L1's order, which follows the moves made, becomes the order of the allowed list.
    for (int i = 0; i < L1->count(); ++i)
        d.allowed.push_back(L1->item(i)->data(Qt::UserRole).toInt());
    d.passwordChanged = passwordChanged_;
    return d;
}

void TUsersF::setEditing(bool on) {
    editing_ = on;
    Lista->setEnabled(!on);
    for (QLineEdit* e : {EdImie, EdNazw, EdZnak, EdHaslo})
        e->setReadOnly(!on);
    // KontrupLocked is asked only when entering edit mode; when it holds, the Kontrup box and the
    // validity dates stay disabled and the rest is editable.
    bool locked = on && rules_.KontrupLocked(index_);
    for (auto& [name, check] : rights_)
        check->setEnabled(on && !(locked && name == "Kontrup"));
    OdDnia->setEnabled(on && !locked);
    DoDniaZnacznik->setEnabled(on && !locked);
    DoDnia->setEnabled(on && !locked && DoDniaZnacznik->isChecked());
    // These two loops set the plain browse and edit states; the lines after them also require at
    // least one user for z&Mień and &Usuń.
    for (const char* name : {"PcNowy", "PcZmien", "PcUsun", "PcKoniec"})
        buttons_[name]->setEnabled(!on);
    for (const char* name :
         {"PcZapisz", "PcAnuluj", "PcDoL1", "PcWszystkieDoL1", "PcDoL2", "PcWszystkieDoL2"})
        buttons_[name]->setEnabled(on);
    bool any = !rules_.Users().empty();
    buttons_["PcZmien"]->setEnabled(!on && any);
    buttons_["PcUsun"]->setEnabled(!on && any);
}

void TUsersF::moveGroups(QListWidget* from, QListWidget* to, bool all) {
    QList<QListWidgetItem*> items =
        all ? from->findItems("*", Qt::MatchWildcard) : from->selectedItems();
    // With nothing selected, the current item is moved instead, so a single click followed by an
    // arrow works.
    if (!all && items.isEmpty() && from->currentItem()) items << from->currentItem();
    for (QListWidgetItem* item : items)
        to->addItem(from->takeItem(from->row(item)));
}

void TUsersF::onNew() {
    // -1 marks the draft as new, both for Save and for the setEditing call that follows.
    index_ = -1;
    showDraft(rules_.NewDraft(Today()));
    setEditing(true);
    EdImie->setFocus();
}

void TUsersF::onChange() {
    // With no user shown there is nothing to change.
    if (index_ < 0) return;
    setEditing(true);
    EdImie->setFocus();
}

void TUsersF::onDelete() {
    int index = Lista->currentIndex();
    if (index < 0) return;
    rules_.Delete(index, Today());
    // The selection stays on the same row or falls back to the new last one: deleting row 2 of 3
    // users selects row 1, and deleting the only user gives -1, which leaves the chooser empty.
    fillChooser(std::min(index, static_cast<int>(rules_.Users().size()) - 1));
    setEditing(false);
}

void TUsersF::onSave() {
    UserDraft d = draft();
    // A new user always counts as having a changed password, whatever was typed.
    if (index_ < 0) d.passwordChanged = true;
    int saved = rules_.Save(index_, d, Today());
    // A negative result keeps edit mode and the typed values.
    if (saved < 0) return;
    setEditing(false);
    // Refilling selects and shows the saved user at the index that Save returned.
    fillChooser(saved);
}

// Koniec, Escape and the window's close button all arrive here.
void TUsersF::reject() {
    if (editing_) return; // the window closes only in browse mode
    QDialog::reject();
}

} // namespace ewidor
