/*
 * Shows the time that passed between a start and an end time of day. Every typed or rewritten
 * change in either time's hours or minutes part recomputes the result through ElapsedMinutes.
 * Calculate shows the dialog modally and returns the result only when the clerk accepts. The
 * dialog and its times persist between calls.
 */
#include "TKalkForm.h"

#include "ElapsedTime.h"
#include "Help.h"
#include "TEdGodzMin.h"
#include "TVQWynikGodzMin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ewidor {
namespace {
// 23:59 in minutes after midnight, the highest start or end time.
constexpr int kLastMinuteOfDay = 1439;
}

TKalkForm::TKalkForm(bool zapisWMinutach, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Kalkulator"));
    InstallHelpKey(this, HelpContext::Kalkulator);
    OdGodz = new tv::TEdGodzMin(this);
    DoGodz = new tv::TEdGodzMin(this);
    Wynik = new tv::TVQWynikGodzMin(this);
    OdGodz->setObjectName(QStringLiteral("OdGodz"));
    DoGodz->setObjectName(QStringLiteral("DoGodz"));
    Wynik->setObjectName(QStringLiteral("Wynik"));
    for (tv::TEdGodzMin* edit : {OdGodz, DoGodz}) {
        edit->setReadOnly(false);
        edit->setMaxMinut(kLastMinuteOfDay);
        edit->setMinutyWidoczne(zapisWMinutach);
        // The free edit fires no change event: follow what is typed into its parts.
        // (textEdited reaches this after the control's own rules ran; textChanged covers
        // what the rules write back).
        for (QLineEdit* part : {edit->hoursEdit(), edit->minutesEdit()}) {
            // Both signals lead to recompute, which only sets the result from the two times. A
            // second call for the same text therefore gives the same value.
            connect(part, &QLineEdit::textEdited, this, [this] { recompute(); });
            connect(part, &QLineEdit::textChanged, this, [this] { recompute(); });
        }
    }
    Wynik->setMinutyWidoczne(zapisWMinutach);
    PcPrzepisz = new QPushButton(QStringLiteral("&Przepisz"), this);
    PcRezygnuj = new QPushButton(QStringLiteral("&Rezygnuj"), this);
    PcPrzepisz->setObjectName(QStringLiteral("PcPrzepisz"));
    PcRezygnuj->setObjectName(QStringLiteral("PcRezygnuj"));
    // Przepisz is the default button, so Enter accepts the shown duration.
    PcPrzepisz->setDefault(true);
    connect(PcPrzepisz, &QPushButton::clicked, this, &QDialog::accept);
    connect(PcRezygnuj, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Od godziny "), this), 0, 0);
    grid->addWidget(OdGodz, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("do godziny "), this), 1, 0);
    grid->addWidget(DoGodz, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("upłynęło"), this), 2, 0);
    grid->addWidget(Wynik, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PcPrzepisz);
    buttons->addWidget(PcRezygnuj);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Sets the result once, so it matches the initial times before any edit.
    recompute();
}

void TKalkForm::recompute() {
    Wynik->setIleMinut(ElapsedMinutes(OdGodz->ileMinut(), DoGodz->ileMinut()));
}

int TKalkForm::Result() const {
    return Wynik->ileMinut();
}

std::optional<int> TKalkForm::Calculate(const QString& hint) {
    setWindowTitle(QStringLiteral("    ") + hint);
    recompute();
    OdGodz->setFocus();
    bool accepted = exec() == QDialog::Accepted;
    // Focus returns to the start time after exec too. The next Calculate keeps the earlier times
    // and opens on the start time.
    OdGodz->setFocus(); // the next use starts at the start time
    if (!accepted) return std::nullopt;
    return Result();
}

} // namespace ewidor
