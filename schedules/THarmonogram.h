#pragma once
// THarmonogram: the month's schedules of the group. The grid G1 shows one row per
// employee and one column per day; the panels edit the daily norm ("&Wypełnij"), one or
// more days, and copy between employees in continuous operation. Every rule lives in
// ScheduleEditor; this class shows what it says.
#include "ScheduleEditor.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tv {
class TEdGodzMin;
}

namespace ewidor {

class THarmonogram : public QDialog {
    Q_OBJECT
public:
    THarmonogram(Session& session, const TDaneGrupy& categories, Prompter& prompter,
                 WaitIndicator& wait, QWidget* parent = nullptr);
    ScheduleEditor& Editor() { return editor_; }
    // Redraws every cell from the model.
    void Redraw();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildLegend();
    QWidget* buildDayPanel();
    QWidget* buildCopyPanel();
    void onCellClicked(int row, int column);
    void onHeaderClicked(int column);
    void showDayPanel();
    void onDayOk();
    void onNotEmployedToggled(bool on);
    void onCopy();
    void onSave();
    void updateActions();
    void drawCell(int row, int column);

    ScheduleEditor editor_;
    bool done_ = false;
    bool shiftPressed_ = false; // SHIFT held on the grid's last mouse press
    int copySource_ = -1;
    std::vector<size_t> copyTargets_;

public:
    QTableWidget* G1 = nullptr;
    QWidget* PanelNormyOg = nullptr;
    tv::TEdGodzMin* ENormaOg = nullptr;
    QPushButton* PcWypelnij = nullptr;
    QGroupBox* PanelNormyDnia = nullptr;
    QLabel* EtPrac = nullptr;
    QLabel* EtDnia = nullptr;
    tv::TEdGodzMin* EdNorma = nullptr;
    QGroupBox* DnRobWol = nullptr;
    QButtonGroup* dnRobWolGroup_ = nullptr;
    QRadioButton* choices_[3] = {};
    QCheckBox* Niezatrud = nullptr;
    QGroupBox* Zmiana = nullptr;
    QButtonGroup* zmianaGroup_ = nullptr;
    QRadioButton* shifts_[3] = {};
    QPushButton* PcWypDni = nullptr;
    QPushButton* PcAnulDni = nullptr;
    QGroupBox* PanelCiaglego = nullptr;
    QListWidget* ListaCiaglych = nullptr;
    QPushButton* PcKopiuj = nullptr;
    QPushButton* PcRezKop = nullptr;
    QLabel* PanelOstrzez = nullptr;
    QPushButton* ZapiszAkc = nullptr;
    QPushButton* AnulujAkc = nullptr;
};

} // namespace ewidor
