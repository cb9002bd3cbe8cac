/*
 * Builds the main window's menus from MainMenu items, keeps their actions by item name and sends
 * every triggered item through onCommand. Session changes go through SessionControl, and
 * UpdateMenus then applies UserMenuRules and refreshes the caption, group labels and month panel.
 * The owner and group names are pairs of labels placed by hand on every resize, one colour under
 * white. Closing asks for confirmation unless closeConfirmed_ is set, then closes the data queries
 * and records the sign-out.
 */
#include "TGlowny.h"

#include "Access.h"
#include "Clock.h"
#include "Error.h"
#include "Help.h"
#include "ProgramUpdate.h"
#include "TDane.h"
#include "TKonfig.h"
#include "TLogAdmF.h"
#include "TLoguj.h"
#include "TUsersF.h"
#include "TWybJedQ.h"
#include "TZmianaHasla.h"
#include "UserMenuRules.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace ewidor {


namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }

QLabel* label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}
} // namespace

// Czekaj is declared before control_ in the class, so it exists when control_ takes a reference to
// it. buildCentre must run before ShowSession and UpdateMenus, which use its labels.
TGlowny::TGlowny(Session& session, TDane& data, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), session_(session), data_(data), prompter_(prompter), Czekaj(new TCzekaj(this)),
      control_(session, data, prompter, *Czekaj, [] { QApplication::beep(); }) {
    setObjectName("Glowny");
    statusBar()->setObjectName("PasekStanu");
    buildMenu();
    buildCentre();
    // activated fires only on a user's choice, so the setCurrentIndex calls in ShowSession and
    // ApplyGroup do not trigger SelectYear or SelectMonth.
    connect(ListaLat, &QComboBox::activated, this, &TGlowny::onYearChosen);
    connect(ListaMiesiecy, &QComboBox::activated, this, &TGlowny::onMonthChosen);
    SetCommand("ZawartoscPomocy", [this] { ShowHelp(this, HelpContext::SpisTresci); });
    SetCommand("KorzystaniePomocy", [this] { ShowHelp(this, HelpContext::KorzystanieZPomocy); });
    InstallHelpKey(this, HelpContext::OknoGlowne);
    resize(900, 620);
    ShowSession();
    UpdateMenus();  // nobody is signed in yet
}

void TGlowny::buildMenu() {
    menuBar()->setObjectName("MenuG");
    addItems(menuBar(), MainMenu::Items());
}

// Recursive: items without children become actions wired to onCommand, and items with children
// become submenus whose menu action is stored under the item's name. A repeated name replaces the
// earlier map entry.
void TGlowny::addItems(QWidget* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        QAction* action = nullptr;
        if (item.children.empty()) {
            action = new QAction(q(item.caption), this);
            connect(action, &QAction::triggered, this, [this, &item] { onCommand(item); });
        } else {
            auto* sub = new QMenu(q(item.caption), menu);
            sub->setObjectName(q(item.name));
            addItems(sub, item.children);
            action = sub->menuAction();
        }
        action->setObjectName(q(item.name));
        action->setStatusTip(q(item.hint));  // the status bar shows it while the item is hovered
        menu->addAction(action);
        actions_[item.name] = action;
    }
}

QWidget* TGlowny::buildMonthPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName("PanelMies");
    panel->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(panel);
    row->addWidget(label(panel, "EtWybranyMiesiac", QStringLiteral("Wybrany miesiąc : ")));
    ListaMiesiecy = new QComboBox(panel);
    ListaMiesiecy->setObjectName("ListaMiesiecy");
    for (const char* month : SessionControl::kMonths) ListaMiesiecy->addItem(QString::fromUtf8(month));
    row->addWidget(ListaMiesiecy);
    ListaLat = new QComboBox(panel);
    ListaLat->setObjectName("ListaLat");
    row->addWidget(ListaLat);
    row->addWidget(label(panel, "EtR", QStringLiteral(" r.")));
    row->addSpacing(24);
    row->addWidget(label(panel, "EtStanMiesiaca", QStringLiteral("stan miesiąca : ")));
    EtStanMies = label(panel, "EtStanMies");
    EtStanMies->setMinimumWidth(110);
    row->addWidget(EtStanMies);
    row->addStretch();
    // UpdateMenus enables it once GroupNumber is non-zero.
    panel->setEnabled(false);  // until a group is selected
    return panel;
}

void TGlowny::buildCentre() {
    auto* centre = new QWidget(this);
    centre->setObjectName("Tlo");
    centre->setStyleSheet("#Tlo { background-color: #2f5f7f; } #PanelMies { background-color: #c9d6df; }");
    PanelMies = buildMonthPanel();
    EtKogoP = label(centre, "EtKogoP");
    EtKogoT = label(centre, "EtKogoT");
    EtJedn1 = label(centre, "EtJedn1");
    EtJedn2 = label(centre, "EtJedn2");
    for (QLabel* l : {EtKogoP, EtKogoT, EtJedn1, EtJedn2}) {
        QFont f = l->font();
        f.setPointSize(l == EtKogoP || l == EtKogoT ? 20 : 16);
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
    }
    EtKogoT->setStyleSheet("color: white;");
    EtKogoP->setStyleSheet("color: #3cb043;");
    EtJedn2->setStyleSheet("color: white;");
    EtJedn1->setStyleSheet("color: #ffd34d;");
    EtWer = label(centre, "EtWer");
    EtWer->setStyleSheet("color: white;");
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    EtWer->setContentsMargins(0, 0, 8, 4);
    column->addWidget(PanelMies);
    column->addStretch();
    column->addWidget(EtWer, 0, Qt::AlignRight);
    setCentralWidget(centre);
}

// The labels are outside the layout and placed by the centre's height: with height 500, middle is
// 250, so the owner name sits at y 190/191 and the group at 250/251. lower() puts the coloured
// copy under the white one.
void TGlowny::placeOwnerLabels() {
    QWidget* centre = centralWidget();
    if (!centre) return;
    int width = centre->width();
    int middle = centre->height() / 2;
    // The white text lies one pixel above and left of the green one, which shows as its edge.
    EtKogoP->setGeometry(1, middle - 59, width, 40);
    EtKogoT->setGeometry(0, middle - 60, width, 40);
    EtJedn1->setGeometry(1, middle + 1, width, 32);
    EtJedn2->setGeometry(0, middle, width, 32);
    EtKogoP->lower();
    EtJedn1->lower();
}

void TGlowny::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeOwnerLabels();
}

void TGlowny::ShowSession() {
    setWindowTitle(q(session_.Caption));
    EtKogoT->setText(q(session_.params.Wlasciciel));
    EtKogoP->setText(q(session_.params.Wlasciciel));
    EtWer->setText("ver. " + q(session_.ProductVersion));
    ListaLat->clear();
    for (int year : session_.Years) ListaLat->addItem(QString::number(year));
    // A preselected year missing from the list gives findText -1, which leaves no year selected,
    // as does no preselection.
    ListaLat->setCurrentIndex(session_.PreselectedYear
                                  ? ListaLat->findText(QString::number(*session_.PreselectedYear))
                                  : -1);
    ListaLat->setEnabled(session_.YearListEnabled);
    // Months 1..12 map to rows 0..11; SelectedMonth 0 gives -1, which leaves no month selected.
    ListaMiesiecy->setCurrentIndex(session_.SelectedMonth - 1);
}

void TGlowny::ApplyMenuState(const MenuState& state) {
    for (auto& [name, action] : actions_) {
        action->setVisible(state.hidden.count(name) == 0);
        action->setEnabled(state.disabled.count(name) == 0);
    }
}

// A menu item's associated objects include its QMenu, so the check climbs through each menu's own
// action until it reaches one on the menu bar. The first QMenu found decides.
bool TGlowny::CanChoose(const QAction* action) const {
    if (!action->isEnabled() || !action->isVisible()) return false;
    for (QObject* holder : action->associatedObjects())
        if (const auto* menu = qobject_cast<const QMenu*>(holder)) return CanChoose(menu->menuAction());
    return true;  // on the menu bar
}

QAction* TGlowny::Command(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

void TGlowny::onCommand(const MenuItem& item) {
    // A command runs only while its item can be chosen, however it was triggered.
    if (QAction* action = Command(item.name); action && !CanChoose(action)) return;
    if (item.name == "KoniecPracy") {
        close();
        return;
    }
    if (item.name == "Informacje") {
        showAbout();
        return;
    }
    // Built-in windows are looked up before commands_, so SetCommand cannot replace them.
    const std::map<std::string, void (TGlowny::*)()> windows = {{"Wejscie", &TGlowny::SignInWindow},
                                                                {"ZmianaHasla", &TGlowny::changePassword},
                                                                {"Uprawnienia", &TGlowny::usersWindow},
                                                                {"LogAdministracja", &TGlowny::logWindow},
                                                                {"Konfiguracja", &TGlowny::configurationWindow},
                                                                {"WyborGrupy", &TGlowny::ChooseGroup},
                                                                {"Aktualizacja", &TGlowny::programUpdate}};
    if (auto it = windows.find(item.name); it != windows.end()) {
        (this->*it->second)();
        return;
    }
    if (auto it = commands_.find(item.name); it != commands_.end()) {
        it->second();
        return;
    }
    // Neither built in nor registered: a notice with the caption shown without its accelerator
    // sign.
    prompter_.ShowMessage("Uwaga !", "Polecenie \"" + MainMenu::PlainCaption(item.caption) +
                                         "\" nie jest jeszcze dostępne w tej wersji programu.");
}

void TGlowny::UpdateMenus() {
    ApplyMenuState(UserMenuRules::Evaluate(session_));
    setWindowTitle(q(session_.Caption));
    EtJedn1->setText(q(session_.GroupName));
    EtJedn2->setText(q(session_.GroupName));
    PanelMies->setEnabled(session_.GroupNumber != 0);
    showMonth();
}

// fromList false: the start-up year selection does not trigger the list's staff check.
void TGlowny::StartSession() {
    if (session_.State == InstallState::Configured && session_.SelectedYear != 0)
        control_.SelectYear(session_.SelectedYear, false);
    ShowSession();
    showMonth();
}

void TGlowny::ChooseGroup() {
    std::vector<GroupEntry> groups;
    try {
        groups = control_.Groups();
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd !", e.what());
        return;
    }
    TWybJedQ window(std::move(groups), session_.GroupNumber, this);
    // Cancel, or acceptance with nothing chosen, keeps the current group.
    if (window.exec() != QDialog::Accepted || !window.Chosen()) return;
    ApplyGroup(*window.Chosen());
}

void TGlowny::ApplyGroup(const GroupEntry& group) {
    // Taken before SelectGroup changes GroupNumber. The day-card query is closed whenever the
    // requested number differs, whether or not SelectGroup took the group over.
    bool changed = group.number != session_.GroupNumber;
    control_.SelectGroup(group);
    UpdateMenus();
    ListaMiesiecy->setCurrentIndex(session_.SelectedMonth - 1);
    if (changed) data_.QKartDz.close();
}

// After sign-in with one group the group is chosen at once; without a group the
// group's values of the previous user go.
void TGlowny::afterSignIn() {
    // When signed out or without a group, the previous user's group values are dropped. A group is
    // chosen at once only when the user has exactly one group and Groups returns exactly one.
    if (!session_.SignedIn() || session_.GroupNumber == 0) {
        control_.SignedOut();
        return;
    }
    if (session_.GroupCount != 1) return;
    try {
        std::vector<GroupEntry> groups = control_.Groups();
        if (groups.size() == 1) control_.SelectGroup(groups.front());
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd !", e.what());
    }
}

void TGlowny::onYearChosen(int index) {
    if (index < 0) return;
    // A refused year puts the list back on the session's selected year.
    if (!control_.SelectYear(ListaLat->itemText(index).toInt(), true))
        ListaLat->setCurrentIndex(ListaLat->findText(QString::number(session_.SelectedYear)));
    UpdateMenus();
}

void TGlowny::onMonthChosen(int index) {
    if (index < 0) return;
    control_.SelectMonth(index + 1, true);
    UpdateMenus();
}

void TGlowny::showMonth() {
    // Without a group the month state label stays empty.
    EtStanMies->setText(session_.GroupNumber != 0 ? q(control_.MonthStateLabel()) : QString());
}

void TGlowny::SignInWindow() {
    TLoguj window(signIn_, passwords_, session_, this);
    window.Open();
    // The menus during sign-in come from WhileSigningIn, which replaces the state UpdateMenus has
    // just applied.
    session_.GroupName.clear();  // the group labels are cleared while the window is open
    UpdateMenus();
    ApplyMenuState(UserMenuRules::WhileSigningIn(session_));
    // kStop ends the program with exit code 1; any other result continues with the group logic and
    // refreshes the menus.
    if (window.exec() == TLoguj::kStop) {
        stopProgram();
        return;
    }
    afterSignIn();
    UpdateMenus();
}

void TGlowny::changePassword() {
    if (!Access::SignedIn(session_, prompter_)) return;
    TZmianaHasla(passwords_, *session_.User(), false, this).exec();
}

void TGlowny::usersWindow() {
    UsersAdmin rules(session_, prompter_);
    TUsersF window(rules, this);
    if (window.Open()) window.exec();
}

void TGlowny::configurationWindow() {
    KonfigRules rules(session_, prompter_);
    TKonfig window(rules, this);
    if (!window.Open()) return;
    window.exec();
    UpdateMenus();  // the overtime menu follows the saved settings
}

void TGlowny::logWindow() {
    LogAdmin rules(session_, prompter_);
    TLogAdmF window(rules, prompter_, this);
    // The wait indicator stays up while the log window loads its data.
    Czekaj->Show();
    try {
        bool opened = window.Open();
        Czekaj->Close();
        if (!opened) return;
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd !", e.what());
        return;
    }
    window.exec();
}

// The updater replaces the program's executable: the program ends without the question, and
// whatever other window is open.
void TGlowny::programUpdate() {
    if (!ProgramUpdate(session_, prompter_, session_.dirs.ExeDir).Run()) return;
    // Setting closeConfirmed_ first keeps closeEvent from asking. Exit code 0 here differs from
    // stopProgram's 1.
    closeConfirmed_ = true;
    close();
    QCoreApplication::exit(0);
}

void TGlowny::stopProgram() {
    closeConfirmed_ = true;
    close();
    QCoreApplication::exit(1);
}

void TGlowny::showAbout() {
    prompter_.ShowMessage("Informacje", "System ewidencji czasu pracy\n\nWersja " + session_.ProductVersion +
                                            "\nWersja pliku " + session_.FileVersion);
}

void TGlowny::closeEvent(QCloseEvent* event) {
    if (!closeConfirmed_ &&
        !prompter_.Ask(" System ewidencji czasu pracy", "Czy na pewno zakończyć pracę systemu ?", true)) {
        event->ignore();
        return;
    }
    // Set so that the exit call after close() does not ask again; the queries close before the
    // sign-out event is written.
    closeConfirmed_ = true;
    data_.QPracJed.close();
    data_.QStKoszt.close();
    data_.QOddzialy.close();
    data_.TabMapy.close();
    signIn_.WriteSignOutEvent(Now());
    event->accept();
}

} // namespace ewidor
