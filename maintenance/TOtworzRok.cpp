/*
 * Builds the year-opening dialog around a YearOpening whose progress goes to the dialog's status
 * bar and the wait box. Pressing the open button runs the opening on this thread. The dialog is
 * accepted only when the opening succeeds; otherwise it stays open for another try or for
 * cancelling.
 */
#include "TOtworzRok.h"

#include "Help.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace ewidor {

namespace {
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}
} // namespace

// Stan must exist before progress_, and progress_ before opening_, because each takes the one
// before it; the member order in the class keeps this. progress_ gets no progress bar, only the
// status bar and wait box.
TOtworzRok::TOtworzRok(Session& session, int year, Prompter& prompter, WaitIndicator& waitBox,
                       QWidget* parent)
    : QDialog(parent), Stan(new QStatusBar(this)), progress_(Stan, nullptr, waitBox),
      opening_(session, year, prompter, progress_) {
    setObjectName("OtworzRok");
    setWindowTitle(QStringLiteral("Otwarcie roku ..."));
    Stan->setObjectName("Stan");
    Stan->setSizeGripEnabled(false);
    RokEt = new QLabel(QString::fromStdString(opening_.Label()), this);
    RokEt->setObjectName("RokEt");
    QFont font = RokEt->font();
    font.setPointSize(font.pointSize() + 3);
    font.setBold(true);
    RokEt->setFont(font);
    RokEt->setAlignment(Qt::AlignCenter);
    PcOtworz = button(this, "PcOtworz", QStringLiteral("&Otwórz rok"));
    PcRezygnuj = button(this, "PcRezygnuj", QStringLiteral("&Rezygnuj"));
    PcHelp = button(this, "PcHelp", QStringLiteral("&Pomoc"));
    PcOtworz->setDefault(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {PcOtworz, PcRezygnuj, PcHelp})
        buttons->addWidget(b);
    auto* column = new QVBoxLayout(this);
    column->addSpacing(12);
    column->addWidget(RokEt);
    column->addSpacing(12);
    column->addLayout(buttons);
    column->addWidget(Stan);
    setMinimumWidth(420);

    connect(PcOtworz, &QPushButton::clicked, this, &TOtworzRok::open);
    connect(PcRezygnuj, &QPushButton::clicked, this, &QDialog::reject);
    ConnectHelp(PcHelp, this, HelpContext::OtwarcieRoku);
}

void TOtworzRok::open() {
    // Both buttons are disabled during the opening, so it cannot be started twice or the dialog
    // rejected midway. They are enabled again whatever the result.
    PcOtworz->setEnabled(false);
    PcRezygnuj->setEnabled(false);
    bool opened = opening_.Open();
    progress_.Close();
    PcOtworz->setEnabled(true);
    PcRezygnuj->setEnabled(true);
    Stan->clearMessage();
    if (opened) accept();
}

} // namespace ewidor
