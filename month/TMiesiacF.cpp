/*
 * A modal dialog that confirms and then runs the closing, opening or archiving of the selected
 * month. activate writes the question for the mode and, for archiving, the direction of the move.
 * The Yes button checks the flag files, hides the buttons, runs the chosen operation on this
 * thread through a MonthProgress whose callbacks update the labels and the progress bar, keeps the
 * result in done_ and accepts. While running_ is set, close and reject are ignored, and refresh
 * repaints without taking user input.
 */
#include "TMiesiacF.h"

#include "CardArchive.h"
#include "Clock.h"
#include "FlagFile.h"
#include "Help.h"
#include "MonthClosing.h"
#include "MonthOpening.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ewidor {
namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

QLabel* label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

xb::Date todayDate() {
    auto d = Today();
    // The month and day are converted through unsigned before int.
    return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day()))};
}

} // namespace

TMiesiacF::TMiesiacF(MonthMode mode, Session& session, const TDaneGrupy& categories,
                     Prompter& prompter, QWidget* parent)
    : QDialog(parent), today(todayDate), mode_(mode), session_(session), categories_(categories),
      prompter_(prompter) {
    setObjectName("TMiesiacF");
    setWindowTitle(q(session.GroupName));
    setModal(true);
    Et1 = label(this, "Et1");
    EtCo = label(this, "EtCo");
    EtPrzetw = label(this, "EtPrzetw");
    EtArch = label(this, "EtArch");
    Lupa = label(this, "Lupa");
    Lupa->setText(QStringLiteral("\U0001F50D"));
    QFont big = Et1->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    Et1->setFont(big);
    EtCo->setFont(big);
    Postep = new QProgressBar(this);
    Postep->setObjectName("Postep");
    PcTak = button(this, "PcTak", QStringLiteral("&Tak"));
    PcNie = button(this, "PcNie", QStringLiteral("&Nie"));
    PcHelp = button(this, "PcHelp", QStringLiteral("&Pomoc"));
    // No is the default button and takes the focus, so Enter declines. Yes is not autoDefault and
    // never takes over Enter.
    PcNie->setDefault(true);
    PcNie->setAutoDefault(true);
    PcTak->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {PcTak, PcNie, PcHelp})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(Et1), static_cast<QWidget*>(EtCo),
                       static_cast<QWidget*>(Lupa), static_cast<QWidget*>(EtPrzetw),
                       static_cast<QWidget*>(EtArch), static_cast<QWidget*>(Postep)})
        layout->addWidget(w);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    connect(PcTak, &QPushButton::clicked, this, &TMiesiacF::onYes);
    connect(PcNie, &QPushButton::clicked, this, &QDialog::reject);
    ConnectHelp(PcHelp, this, [this] { return helpContext(); });
    // activate is also called again when a flag file reports busy, which puts the question back.
    activate();
    PcNie->setFocus();
}

HelpContext TMiesiacF::helpContext() const {
    return mode_ == MonthMode::Closing   ? HelpContext::ZamkniecieMiesiaca
           : mode_ == MonthMode::Opening ? HelpContext::OtwarcieMiesiaca
                                         : HelpContext::ArchiwumMiesiaca;
}

void TMiesiacF::activate() {
    const std::string& label = session_.MonthLabel;
    // An archived month turns the archive mode into un-archiving, with the move going from the
    // archive to the current cards.
    const bool archived = session_.MonthStates.at(session_.SelectedMonth) == MonthStates::kArchived;
    Et1->setText(QStringLiteral("Czy na pewno chcesz"));
    std::string what = mode_ == MonthMode::Closing   ? "zamknąć "
                       : mode_ == MonthMode::Opening ? "otworzyć "
                       : archived                    ? "odarchiwować "
                                                     : "archiwować ";
    EtCo->setText(q(what + label + " r. ?"));
    EtArch->setVisible(mode_ == MonthMode::Archive);
    const std::string move = "Spowoduje to przeniesienie wszystkich dziennych kart pracy za " +
                             label + " r. z kartoteki ";
    EtArch->setText(q(archived ? move + "archiwalnej do bieżącej.  W konsekwencji spowolni to "
                                        "działanie systemu !!!"
                               : move + "bieżącej do archiwalnej.  W konsekwencji przyspieszy to "
                                        "działanie systemu."));
    Lupa->hide();
    Postep->hide();
    EtPrzetw->clear();
}

void TMiesiacF::refresh() {
    // Everything runs on this thread: let the labels and the gauge paint, nothing else.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TMiesiacF::onYes() {
    // A second Yes while an operation runs does nothing.
    if (running_) return;
    Et1->setText(QStringLiteral("Proszę czekać ..."));
    refresh();
    // The Renovation flag is checked first, then HqLoad. Busy on either restores the question and
    // keeps the dialog open with its buttons.
    for (FlagKind kind : {FlagKind::Renovation, FlagKind::HqLoad})
        if (FlagFile::Check(session_.dirs.DataRoot, kind, prompter_,
                            [] { QApplication::beep(); }) == FlagState::Busy) {
            activate();
            return;
        }
    // running_ is set only after both flags pass, so Cancel and close still work while the flags
    // are being checked.
    running_ = true;
    for (QPushButton* b : {PcTak, PcNie, PcHelp})
        b->hide();
    if (mode_ == MonthMode::Archive) {
        EtArch->hide();
    } else {
        EtCo->setText(QStringLiteral("Trwa sprawdzanie kart pracy ..."));
        Lupa->show();
    }
    Postep->setValue(0);
    Postep->show();
    refresh();
    // run blocks until the operation ends. The dialog accepts whether or not it succeeded, and
    // done_ tells which.
    done_ = run();
    running_ = false;
    accept();
}

bool TMiesiacF::run() {
    MonthProgress progress;
    progress.status = [this](const std::string& text) {
        EtCo->setText(q(text));
        refresh();
    };
    progress.employee = [this](const std::string& name) {
        EtPrzetw->setText(q(name));
        refresh();
    };
    progress.maximum = [this](int maximum) {
        // A range of at least 0..1 keeps a maximum of 0 from making the bar a busy indicator.
        Postep->setRange(0, std::max(maximum, 1));
        Postep->setValue(0);
    };
    progress.step = [this](int by) {
        // The value is clamped at the maximum, so extra steps leave the bar full.
        Postep->setValue(std::min(Postep->value() + by, Postep->maximum()));
        refresh();
    };
    switch (mode_) {
    case MonthMode::Closing:
        return MonthClosing(session_, categories_, prompter_, progress).Run(today());
    case MonthMode::Opening:
        return MonthOpening(session_, prompter_, progress).Run();
    case MonthMode::Archive:
        return CardArchive(session_, prompter_, progress).Run();
    }
    // A mode outside the three cases returns false.
    return false;
}

void TMiesiacF::closeEvent(QCloseEvent* event) {
    // Closing the window during a run is ignored.
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TMiesiacF::reject() {
    // No and Escape are ignored while an operation runs.
    if (!running_) QDialog::reject();
}

} // namespace ewidor
