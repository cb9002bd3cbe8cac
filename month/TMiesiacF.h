#pragma once
// The month window: closing (mode 0), opening and the archive of daily cards. It asks
// "Czy na pewno chcesz ...", and on "&Tak" runs the operation of its service while showing
// what is done, the employee being processed and the gauge. It cannot be closed while the
// operation runs. The services decide; the window shows.
#include "Field.h"
#include "HelpTopics.h"
#include "Prompter.h"
#include "Session.h"
#include "TDaneGrupy.h"

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ewidor {

enum class MonthMode { Closing = 0, Opening = 1, Archive = 2 };

class TMiesiacF : public QDialog {
    Q_OBJECT
public:
    TMiesiacF(MonthMode mode, Session& session, const TDaneGrupy& categories, Prompter& prompter,
              QWidget* parent = nullptr);

    // True when the operation ran and did what it was asked.
    bool Done() const { return done_; }
    // Closing dates the header with this day (today unless a test sets it).
    std::function<xb::Date()> today;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void activate();
    void onYes();
    bool run();
    void refresh();
    HelpContext helpContext() const;

    MonthMode mode_;
    Session& session_;
    const TDaneGrupy& categories_;
    Prompter& prompter_;
    bool running_ = false;
    bool done_ = false;
    QLabel *Et1, *EtCo, *EtPrzetw, *EtArch, *Lupa;
    QProgressBar* Postep;
    QPushButton *PcTak, *PcNie, *PcHelp;
};

} // namespace ewidor
