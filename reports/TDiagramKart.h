#pragma once
// The month review grid: one row per employee with main cards in the month's package,
// one column per day, each cell drawn as a small bar chart of the day's hours. Enter,
// Space or a click opens the cell: the card view beside the grid, or the warning for a
// day without a card. MonthReview reads and computes; the window draws.
#include "FHarmMca.h"
#include "HolidayTable.h"
#include "MonthReview.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;

namespace ewidor {

class LineNames;
class TPrzegKarty;

struct GridSetup {
    std::string source;     // the month's card table, re-read when a cell opens
    int numer = 0;          // the package number
    int month = 1;          // SelectedMonth
    std::string monthLabel; // MonthLabel
    std::string yearDir;
    bool emergencyMode = false;
    const FHarmMca* schedule = nullptr; // the month schedule, loaded for the month's state
    const HolidayTable* holidays = nullptr;
};

class TDiagramKart : public QDialog {
    Q_OBJECT
public:
    TDiagramKart(MonthGrid grid, GridSetup setup, Prompter& prompter, QWidget* parent = nullptr);
    ~TDiagramKart() override;

    // Table column 0 holds the names, columns 1.. the days; rows are the employees.
    QTableWidget* Siatka;
    QLabel* PanelOstrzez;
    QWidget* LegAwar;
    QLabel* EtAwar;
    QPushButton *EksportCsv, *EksportXlsx, *PcKoniec, *PcPomoc;

    // Acts on the current cell as a click does.
    void OpenCell();
    // Moves the current cell (the card view's arrows) and opens it.
    void MoveBy(int columns, int rows);
    // The table as exported, and its export to `path` (".xlsx" or CSV).
    ReviewTable Table() const { return MonthReview::Table(grid_); }
    bool Export(const std::string& path);
    TPrzegKarty* View() const { return view_; }
    const MonthGrid& Grid() const { return grid_; }
    // The bars of the cell at a table position, for its height in pixels.
    std::vector<Bar> BarsAt(int row, int column, int height) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void fill();
    QWidget* legend();
    void fitColumns();
    void fitDayNames(int columnWidth);
    void updateMoves();
    void gone();

    MonthGrid grid_;
    GridSetup setup_;
    Prompter& prompter_;
    std::unique_ptr<LineNames> names_;
    TPrzegKarty* view_;
};

} // namespace ewidor
