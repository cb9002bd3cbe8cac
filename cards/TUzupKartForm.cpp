/*
 * Runs CardFill for the staff categories the clerk ticks, showing its progress in the window. Each
 * list item keeps its category's status in Qt::UserRole and starts ticked as CardFill reports.
 * uzupelnij collects the ticked statuses, disables the controls, and runs the fill with a
 * FormProgress and two callbacks that write into the status labels. It closes the window when the
 * fill ran or reported a month state. FormProgress moves the window's own bar and also passes
 * every call on to the main window's wait box when one was given.
 */
#include "TUzupKartForm.h"

#include "Help.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace ewidor {
namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// The window's own progress bar, and the main window's wait box when there is one.
class FormProgress : public WaitIndicator {
public:
    // bar_ is a reference, so the bar must outlive this object; uzupelnij creates it as a local
    // while Pasek lives on.
    FormProgress(QProgressBar& bar, WaitIndicator* wait) : bar_(bar), wait_(wait) {}
    // Text goes only to the wait box; the window shows its texts through the label callbacks
    // instead.
    void SetText(const std::string& text) override {
        if (wait_) wait_->SetText(text);
    }
    void SetMaximum(int maximum) override {
        // The value is reset to 0 so that a second run starts from an empty bar.
        bar_.setMaximum(maximum);
        bar_.setValue(0);
        if (wait_) wait_->SetMaximum(maximum);
    }
    void Step(int by) override {
        // Clamped at the maximum: with a maximum of 10 and a value of 9, Step(3) gives 10.
        bar_.setValue(std::min(bar_.maximum(), bar_.value() + by));
        // Without a wait box, processEvents repaints the bar but ignores user input, so the clerk
        // cannot click during the run.
        if (wait_)
            wait_->Step(by);
        else
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void Show() override {
        if (wait_) wait_->Show();
    }
    void Close() override {
        if (wait_) wait_->Close();
    }

private:
    QProgressBar& bar_;
    WaitIndicator* wait_;
};

} // namespace

TUzupKartForm::TUzupKartForm(CardFill& fill, const std::string& groupName,
                             const std::string& monthLabel, Prompter& prompter, WaitIndicator* wait,
                             QWidget* parent)
    : QDialog(parent), fill_(fill), prompter_(prompter), wait_(wait) {
    setObjectName("TUzupKartForm");
    setWindowTitle(q(groupName));
    EtNaglowek = new QLabel(q("Uzupełnianie standardowych kart pracy za " + monthLabel + " r."));
    EtNaglowek->setObjectName("EtNaglowek");
    QFont bold = EtNaglowek->font();
    bold.setBold(true);
    EtNaglowek->setFont(bold);
    EtOpis = new QLabel(QString::fromUtf8(
        "Wciśnięcie przycisku \"Uzupełnij\" spowoduje wypełnienie wszystkich niewypełnionych "
        "dotąd dni roboczych według harmonogramu, kartami pracy z przewidzianą normą czasu "
        "pracy, przepracowaną na macierzystym stanowisku kosztów i macierzystym oddziale, "
        "wszystkim pracownikom należącym do kategorii zaznaczonych poniżej:"));
    EtOpis->setObjectName("EtOpis");
    EtOpis->setWordWrap(true);

    ListaKat = new QListWidget;
    ListaKat->setObjectName("ListaKat");
    for (const FillCategory& c : fill_.Categories()) {
        auto* item = new QListWidgetItem(q(c.name), ListaKat);
        // The status stored here is read back by uzupelnij to build the set passed to Run.
        item->setData(Qt::UserRole, c.status);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(c.ticked ? Qt::Checked : Qt::Unchecked);
    }
    if (ListaKat->count() > 0) ListaKat->setCurrentRow(0);

    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setObjectName(name);
        // Turning auto-default off leaves UzupelnijAkc as the only default button, so Enter runs
        // the fill.
        b->setAutoDefault(false);
        return b;
    };
    UzupelnijAkc = button("UzupelnijAkc", "&Uzupełnij");
    UzupelnijAkc->setDefault(true);
    RezygnujAkc = button("RezygnujAkc", "&Rezygnuj");
    PomocAkc = button("PomocAkc", "&Pomoc");
    connect(UzupelnijAkc, &QPushButton::clicked, this, &TUzupKartForm::uzupelnij);
    connect(RezygnujAkc, &QPushButton::clicked, this, &TUzupKartForm::reject);
    ConnectHelp(PomocAkc, this, HelpContext::UzupelnianieKart);

    Pasek = new QProgressBar;
    Pasek->setObjectName("Pasek");
    Pasek->setValue(0);
    EtPrac = new QLabel;
    EtPrac->setObjectName("EtPrac");
    EtDnia = new QLabel;
    EtDnia->setObjectName("EtDnia");
    EtPrac->setFrameShape(QFrame::StyledPanel);
    EtDnia->setFrameShape(QFrame::StyledPanel);
    EtDnia->setMinimumWidth(90);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (auto* b : {UzupelnijAkc, RezygnujAkc, PomocAkc})
        buttons->addWidget(b);
    auto* statusBar = new QHBoxLayout;
    statusBar->addWidget(EtPrac, 1);
    statusBar->addWidget(EtDnia);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EtNaglowek);
    layout->addWidget(EtOpis);
    layout->addWidget(ListaKat, 1);
    layout->addLayout(buttons);
    layout->addWidget(Pasek);
    layout->addLayout(statusBar);
    resize(520, 420);
    ListaKat->setFocus();
}

// Only the list and the three buttons are disabled; the bar and the status labels stay enabled
// while they update. Together with reject, this keeps the window open during the run.
void TUzupKartForm::setRunning(bool on) {
    running_ = on;
    for (QWidget* w :
         std::initializer_list<QWidget*>{ListaKat, UzupelnijAkc, RezygnujAkc, PomocAkc})
        w->setEnabled(!on);
}

void TUzupKartForm::uzupelnij() {
    // A std::set keeps each status once, even if two categories share a status.
    std::set<int> ticked;
    for (int i = 0; i < ListaKat->count(); ++i)
        if (ListaKat->item(i)->checkState() == Qt::Checked)
            ticked.insert(ListaKat->item(i)->data(Qt::UserRole).toInt());
    // Run still gets the empty set but no progress, and the window stays open with focus back on
    // the list.
    if (ticked.empty()) {
        fill_.Run(ticked); // tells the clerk that nothing is ticked
        ListaKat->setFocus();
        return;
    }
    setRunning(true);
    // Makes one callback per label; processEvents lets each new text paint before the next step of
    // the run.
    auto panel = [](QLabel* label) {
        return [label](const std::string& text) {
            label->setText(q(text));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    };
    FormProgress progress(*Pasek, wait_);
    FillOutcome out = fill_.Run(ticked, &progress, {panel(EtPrac), panel(EtDnia)});
    // Re-enables the controls before deciding below whether the window stays open.
    setRunning(false);
    if (out.monthState) closedState_ = out.monthState;
    // With no run and no month state, the window stays open for another choice of categories.
    if (out.ran || out.monthState) accept();
}

void TUzupKartForm::reject() {
    if (!running_) QDialog::reject();
}

} // namespace ewidor
