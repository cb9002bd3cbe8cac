#pragma once
// The renovation window "Renowacja systemu ...": the year (RokEd), one row per table
// with its state mark, the counter and data result lines, "&Konserwacja systemu",
// "&Ratunek", "re&Zygnuj" ("&Zamknij" after a run) and "&Pomoc", a status bar and a
// progress bar. What the run does is Renovation's; the window shows it.
#include "Renovation.h"
#include "StatusProgress.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace ewidor {

class TReindeks : public QDialog {
    Q_OBJECT
public:
    TReindeks(const Session& session, Prompter& prompter, WaitIndicator& waitBox,
              QWidget* parent = nullptr);

    const Renovation& Rules() const { return renovation_; }
    // The mark a row shows for its state.
    static QString Mark(RowState state);

private:
    void buildRows();
    void showRow(size_t index);
    void run(RenovationForm form);
    void setRunning(bool running);
    void showResult(QLabel* mark, QLabel* line, const std::string& text, bool good);

    QComboBox* RokEd;
    QGroupBox* Zbiory;
    QGridLayout* rowsGrid_;
    QLabel* ZnLicznika;
    QLabel* EtLicznika;
    QLabel* ZnKontroli;
    QLabel* EtKontroli;
    QPushButton* PcReind;
    QPushButton* PcOdtworz;
    QPushButton* PcRezyg;
    QPushButton* PcPomoc;
    QStatusBar* Stan;
    QProgressBar* Pasek;
    const Session& session_;
    Prompter& prompter_;
    StatusProgress progress_;
    Renovation renovation_;
    struct RowLabels {
        QLabel* mark;
        QLabel* text; // the description, with the cards counted after the run
        QLabel* note; // what was found and repaired
    };
    std::vector<RowLabels> rowLabels_;
    bool yearListEnabled_ = false;
};

} // namespace ewidor
