/*
 * A modal dialog that asks which phase of the four-brigade rotation an employee is in on a given
 * day. It reads as one sentence: an ordinal, the day "on" or "after", the shift, and work or free.
 * Ask builds and runs it and turns the three combo indices into a phase through
 * FourBrigade::PhaseFromAnswer; it gives nothing when the dialog is not accepted. update keeps the
 * choices consistent after every change of shift or work/free. A close request is ignored until
 * one of the two buttons is pressed.
 */
#include "THarm4Bryg.h"

#include "DayEditing.h"
#include "DayTexts.h"
#include "FourBrigade.h"
#include "Help.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ewidor {
namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}
const char* const kOrdinals[4] = {"pierwszy", "drugi", "trzeci", "czwarty"};
} // namespace

THarm4Bryg::THarm4Bryg(int variant, const std::string& employee, const xb::Date& day,
                       QWidget* parent)
    : QDialog(parent),
      variant_(FourBrigade::ValidVariant(variant) ? variant : FourBrigade::kDefaultVariant) {
    setWindowTitle(QStringLiteral("Proszę określić ..."));
    InstallHelpKey(this, HelpContext::Harmonogramy);
    // The helper sets the object name and returns the widget, so each widget is created and named
    // in one expression.
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    EtPrac = named(new QLabel(q(employee), this), "EtPrac");
    EtDnia = named(new QLabel(q(LongDay(day) + " r. jest dniem :"), this), "EtDnia");
    ListaDni = named(new QComboBox(this), "ListaDni");
    EtPracowal = named(new QLabel(this), "EtPracowal");
    ListaZmian = named(new QComboBox(this), "ListaZmian");
    ListaZmian->addItems(
        {QStringLiteral("pierwszej"), QStringLiteral("drugiej"), QStringLiteral("trzeciej")});
    ListaWolne = named(new QComboBox(this), "ListaWolne");
    ListaWolne->addItems({QStringLiteral("pracy"), QStringLiteral("wolnym")});
    PcOK = named(new QPushButton(QStringLiteral("&Zatwierdź"), this), "PcOK");
    PcRezyg = named(new QPushButton(QStringLiteral("&Rezygnuj"), this), "PcRezyg");
    PcOK->setDefault(true);

    auto* sentence = new QHBoxLayout;
    sentence->addWidget(ListaDni);
    sentence->addWidget(EtPracowal);
    sentence->addWidget(ListaZmian);
    sentence->addWidget(new QLabel(QStringLiteral("zmianie"), this));
    sentence->addWidget(new QLabel(QStringLiteral("jako"), this));
    sentence->addWidget(ListaWolne);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PcOK);
    buttons->addWidget(PcRezyg);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EtPrac);
    layout->addWidget(EtDnia);
    layout->addLayout(sentence);
    layout->addLayout(buttons);

    // ListaDni's own index changes are not connected, because update rebuilds that list itself.
    connect(ListaWolne, &QComboBox::currentIndexChanged, this, [this] { update(); });
    connect(ListaZmian, &QComboBox::currentIndexChanged, this, [this] { update(); });
    connect(PcOK, &QPushButton::clicked, this, [this] {
        // closing_ is set before leaving, so closeEvent stops ignoring the close.
        closing_ = true;
        accept();
    });
    connect(PcRezyg, &QPushButton::clicked, this, [this] {
        closing_ = true;
        done(QDialog::Rejected);
    });
    update();
}

void THarm4Bryg::closeEvent(QCloseEvent* event) {
    // Until a button sets closing_, a close from the title bar is ignored.
    if (!closing_) event->ignore();
}

void THarm4Bryg::update() {
    const bool free = ListaWolne->currentIndex() == 1;
    EtPracowal->setText(free ? QStringLiteral(" dzień po ") : QStringLiteral(" dzień na "));
    const bool shiftFree = FourBrigade::ShiftChoiceFree(variant_, free);
    // When the shift is not a free choice, it is forced to the third (index 2). Signals are
    // blocked so this call does not run update again through currentIndexChanged.
    if (!shiftFree && ListaZmian->currentIndex() != 2) {
        QSignalBlocker block(ListaZmian);
        ListaZmian->setCurrentIndex(2);
    }
    ListaZmian->setEnabled(shiftFree);
    const int count = FourBrigade::OrdinalCount(variant_, ListaZmian->currentIndex(), free);
    // The previous ordinal is kept while it is still in range, e.g. index 3 with count 2 becomes
    // 1. The empty list's index -1 is turned into 0 by the max below.
    const int keep = std::min(ListaDni->currentIndex(), count - 1);
    // Blocking ListaDni stops clear and the refill from emitting index changes.
    QSignalBlocker block(ListaDni);
    ListaDni->clear();
    for (int i = 0; i < count; ++i)
        ListaDni->addItem(QString::fromUtf8(kOrdinals[i]));
    ListaDni->setCurrentIndex(std::max(keep, 0));
    // With a single ordinal, the list is shown but disabled.
    ListaDni->setEnabled(count > 1);
}

int THarm4Bryg::Phase() const {
    return FourBrigade::PhaseFromAnswer(variant_, ListaZmian->currentIndex(),
                                        ListaDni->currentIndex(), ListaWolne->currentIndex() == 1);
}

std::optional<int> THarm4Bryg::Ask(int variant, const std::string& employee, const xb::Date& day,
                                   QWidget* parent) {
    THarm4Bryg dialog(variant, employee, day, parent);
    // Any result other than Accepted gives no phase.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Phase();
}

} // namespace ewidor
