#pragma once
// The sums window: the group's cards of a period copied into the sum table and their
// lines into the load table (PeriodSums). In review mode the window then shows the period's
// totals per employee and per cost centre, with their export; in print mode it closes at
// once and leaves the wait box open for the printout.
#include "PeriodSums.h"
#include "ReviewTable.h"

#include <QDialog>

#include <optional>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class QTabWidget;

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
    const ReviewTable& ByEmployee() const { return byEmployee_; }
    const ReviewTable& ByCostCentre() const { return byCentre_; }
    // Exports the table on the current tab to `path` (".xlsx" or CSV).
    bool Export(const std::string& path);

    QLabel* EtNaglowek;
    QDateEdit *OdDn, *DoDn;
    QTabWidget* Zakladki;
    QTableWidget *SumyPrac, *SumySK;
    QPushButton *PcOblicz, *PcRezygnuj, *PcPomoc, *EksportCsv, *EksportXlsx;

private:
    void setEditable(bool on);
    void showTotals();
    const ReviewTable& shown() const;

    const Session& session_;
    SumsMode mode_;
    Prompter& prompter_;
    WaitIndicator& wait_;
    std::optional<PeriodResult> result_;
    ReviewTable byEmployee_, byCentre_;
};

} // namespace ewidor
