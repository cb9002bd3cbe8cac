#pragma once
// The sums window: the group's cards of a period copied into the sum table and their
// lines into the load table (PeriodSums). After a successful computation it closes at once
// and leaves the wait box open for what follows: the loads window in review mode, the
// printout in print mode.
#include "PeriodSums.h"

#include <QDialog>

#include <optional>

class QDateEdit;
class QLabel;
class QPushButton;

namespace ewidor {

enum class SumsMode { Review, Print };

class TPrzegSum : public QDialog {
    Q_OBJECT
public:
    // `today` chooses the first period offered.
    TPrzegSum(const Session& session, SumsMode mode, Prompter& prompter, WaitIndicator& wait,
              const xb::Date& today, QWidget* parent = nullptr);

    // "&Oblicz": the computation; on success Result() is set.
    void Oblicz();
    // PeriodSumTable and the rest; none until a computation succeeded.
    const std::optional<PeriodResult>& Result() const { return result_; }

    QLabel* EtNaglowek;
    QDateEdit *OdDn, *DoDn;
    QPushButton *PcOblicz, *PcRezygnuj, *PcPomoc;

private:
    void setEditable(bool on);

    const Session& session_;
    Prompter& prompter_;
    WaitIndicator& wait_;
    std::optional<PeriodResult> result_;
};

} // namespace ewidor
