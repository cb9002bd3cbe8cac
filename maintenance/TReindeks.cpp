/*
 * Builds the renovation dialog over a Renovation object and keeps one row of labels per table in
 * step with it. The year list changes the Renovation's year and rebuilds the rows. The two buttons
 * run the maintenance or rescue form on this thread, while the row callback updates each row's
 * mark, count and note as the run goes. After a run, the counter and data results get their own
 * marks, the status bar shows the outcome and the cancel button becomes a close button.
 */
#include "TReindeks.h"

#include "Help.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace ewidor {

namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Waiting gets an empty style, so a row set back to Waiting loses the style of an earlier run.
QString markStyle(RowState state) {
    switch (state) {
    case RowState::Done:
        return "color: #1e7b1e; font-weight: bold;";
    case RowState::Failed:
        return "color: #c0392b; font-weight: bold;";
    case RowState::Working:
        return "color: #1f4e9b; font-weight: bold;";
    case RowState::Waiting:
        break;
    }
    return {};
}
} // namespace

QString TReindeks::Mark(RowState state) {
    switch (state) {
    case RowState::Working:
        return QStringLiteral("►");
    case RowState::Done:
        return QStringLiteral("✔");
    case RowState::Failed:
        return QStringLiteral("✘");
    case RowState::Waiting:
        break;
    }
    return QStringLiteral("·");
}

// renovation_ is initialised after progress_ and takes it as its indicator, so the class must keep
// progress_ declared first.
TReindeks::TReindeks(const Session& session, Prompter& prompter, WaitIndicator& waitBox,
                     QWidget* parent)
    : QDialog(parent), Stan(new QStatusBar(this)), Pasek(new QProgressBar(this)), session_(session),
      prompter_(prompter), progress_(Stan, Pasek, waitBox),
      renovation_(session.dirs.DataRoot, Renovation::PreselectedYear(session), prompter,
                  progress_) {
    setObjectName("Reindeks");
    setWindowTitle(QStringLiteral("Renowacja systemu ..."));
    Stan->setObjectName("Stan");
    Stan->setSizeGripEnabled(false);
    Pasek->setObjectName("Pasek");

    RokEd = new QComboBox(this);
    RokEd->setObjectName("RokEd");
    for (int year : Renovation::Years(session))
        RokEd->addItem(QString::number(year));
    // findText gives -1 when the year is absent, as with a preselected 0 and an empty list, which
    // leaves no item selected.
    RokEd->setCurrentIndex(RokEd->findText(QString::number(renovation_.Year())));
    // A single year offers no choice, so the list stays disabled; setRunning keeps that when it
    // enables controls again.
    yearListEnabled_ = RokEd->count() > 1;
    RokEd->setEnabled(yearListEnabled_);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(label(this, "EtRok", QStringLiteral("Karty z roku : ")));
    yearRow->addWidget(RokEd);
    yearRow->addStretch();

    Zbiory = new QGroupBox(QStringLiteral(" Indeksowane zbiory : "), this);
    Zbiory->setObjectName("Zbiory");
    rowsGrid_ = new QGridLayout(Zbiory);
    rowsGrid_->setColumnStretch(2, 1);
    buildRows();

    ZnLicznika = label(this, "ZnLicznika", Mark(RowState::Waiting));
    EtLicznika = label(this, "EtLicznika");
    ZnKontroli = label(this, "ZnKontroli", Mark(RowState::Waiting));
    EtKontroli = label(this, "EtKontroli");
    auto* results = new QGridLayout;
    results->addWidget(ZnLicznika, 0, 0);
    results->addWidget(EtLicznika, 0, 1);
    results->addWidget(ZnKontroli, 1, 0);
    results->addWidget(EtKontroli, 1, 1);
    results->setColumnStretch(1, 1);

    PcReind = button(this, "PcReind", QStringLiteral("&Konserwacja systemu"));
    PcOdtworz = button(this, "PcOdtworz", QStringLiteral("&Ratunek"));
    PcOdtworz->setToolTip(QStringLiteral(
        "Tę operację należy wykonać gdy wszyscy inni użytkownicy nie korzystają z systemu !"));
    PcRezyg = button(this, "PcRezyg", QStringLiteral("re&Zygnuj"));
    PcPomoc = button(this, "PcPomoc", QStringLiteral("&Pomoc"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {PcReind, PcOdtworz, PcRezyg, PcPomoc})
        buttons->addWidget(b);

    auto* column = new QVBoxLayout(this);
    column->addLayout(yearRow);
    column->addWidget(Zbiory);
    column->addLayout(results);
    column->addLayout(buttons);
    column->addWidget(Pasek);
    column->addWidget(Stan);
    setMinimumWidth(860);

    // Rows are redrawn by position, so rowLabels_ must line up with renovation_.Rows(); buildRows
    // restores this after each year change.
    renovation_.OnRowChanged([this](size_t index) { showRow(index); });
    connect(RokEd, &QComboBox::activated, this, [this](int index) {
        renovation_.SetYear(RokEd->itemText(index).toInt());
        buildRows();
    });
    connect(PcReind, &QPushButton::clicked, this, [this] { run(RenovationForm::Maintenance); });
    connect(PcOdtworz, &QPushButton::clicked, this, [this] { run(RenovationForm::Rescue); });
    connect(PcRezyg, &QPushButton::clicked, this, &QDialog::reject);
    ConnectHelp(PcPomoc, this, HelpContext::Renowacja);
}

// Old labels are deleted before new ones are made, because SetYear may change the number of rows
// (MAPA present or not).
void TReindeks::buildRows() {
    for (const RowLabels& labels : rowLabels_) {
        delete labels.mark;
        delete labels.text;
        delete labels.note;
    }
    rowLabels_.clear();
    const auto& rows = renovation_.Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        RowLabels labels{label(Zbiory, "Zn" + q(rows[i].name), Mark(rows[i].state)),
                         label(Zbiory, "Et" + q(rows[i].name), q(rows[i].description)),
                         label(Zbiory, "Uw" + q(rows[i].name))};
        labels.mark->setMinimumWidth(18);
        labels.note->setWordWrap(true);
        labels.note->setStyleSheet("color: #5a3d00;");
        int line = static_cast<int>(i);
        rowsGrid_->addWidget(labels.mark, line, 0, Qt::AlignTop);
        rowsGrid_->addWidget(labels.text, line, 1, Qt::AlignTop);
        rowsGrid_->addWidget(labels.note, line, 2, Qt::AlignTop);
        rowLabels_.push_back(labels);
    }
}

void TReindeks::showRow(size_t index) {
    const RenovationRow& row = renovation_.Rows()[index];
    const RowLabels& labels = rowLabels_[index];
    labels.mark->setText(Mark(row.state));
    labels.mark->setStyleSheet(markStyle(row.state));
    QString shown = q(row.description);
    // A count appears only once a run has set records, which only the card tables get; 1520 cards,
    // for example, shows " (kart: 1520)".
    if (row.records >= 0) shown += QStringLiteral(" (kart: %1)").arg(row.records);
    labels.text->setText(shown);
    labels.note->setText(q(row.note));
}

void TReindeks::setRunning(bool running) {
    PcReind->setEnabled(!running);
    PcOdtworz->setEnabled(!running);
    PcRezyg->setEnabled(!running);
    RokEd->setEnabled(!running && yearListEnabled_);
}

void TReindeks::showResult(QLabel* mark, QLabel* line, const std::string& text, bool good) {
    RowState state = good ? RowState::Done : RowState::Failed;
    mark->setText(Mark(state));
    mark->setStyleSheet(markStyle(state));
    line->setText(q(text));
}

void TReindeks::run(RenovationForm form) {
    if (!Renovation::MayRun(session_, prompter_)) return; // somebody signed in meanwhile
    setRunning(true);
    RenovationOutcome outcome = renovation_.Run(form);
    setRunning(false);
    // A run refused at the flag leaves the result lines, the bar and the buttons as they were.
    if (!outcome.ran) return;
    // Counters count as good only when Correct or Repaired. The data result counts as good
    // whenever it was checked at all, Corrected included.
    showResult(ZnLicznika, EtLicznika, CounterCheck::ResultLine(outcome.counters),
               outcome.counters == CounterResult::Correct ||
                   outcome.counters == CounterResult::Repaired);
    showResult(ZnKontroli, EtKontroli, DataCheck::ResultLine(outcome.data),
               outcome.data != DataResult::NotChecked);
    Stan->showMessage(q(outcome.status));
    // The bar is filled to its end whatever steps were actually taken.
    Pasek->setValue(Pasek->maximum());
    // After a run the cancel button reads close; it still rejects the dialog.
    PcRezyg->setText(QStringLiteral("&Zamknij"));
    adjustSize(); // notes of repaired tables may need more lines
}

} // namespace ewidor
