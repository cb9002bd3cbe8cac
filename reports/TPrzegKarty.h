#pragma once
// The card view "Dzienna karta pracy": a main card read-only, beside the review grid.
// The arrows (and their buttons) move the grid's current cell and the view follows;
// "Ka&rty uzup." opens the day's supplementary cards. CardView decides what is shown.
#include "CardView.h"
#include "Prompter.h"

#include <QDialog>

#include <map>

class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;

namespace ewidor {

namespace review {
class CardHeader;
}

class TPrzegKarty : public QDialog {
    Q_OBJECT
public:
    TPrzegKarty(const LineNames& names, std::string source, bool emergencyMode, Prompter& prompter,
                QWidget* parent = nullptr);

    void ShowCard(const xb::Record& card, HeaderColour colour);
    // Which moves the grid allows from its current cell.
    void SetMoves(bool left, bool right, bool up, bool down);
    // "Ka&rty uzup.": the day's supplementary cards, or the message that there are none.
    void ShowSupplementary();

    review::CardHeader* Panel1;
    QTableWidget* Linie;
    QLabel *EtOgolem, *EtWTym, *EtUsprawiedliwione;
    // Each class display (value label) by its name, with its caption label.
    std::map<std::string, std::pair<QLabel*, QLabel*>> Klasy;
    QFrame *PanelNadl, *PanelOdb;
    QAction *Prawo, *Lewo, *Gora, *Dol;
    QPushButton *KartyUzup, *PcKoniec, *PcPomoc;

signals:
    void Move(int columns, int rows);

private:
    QFrame* classPanel(const std::vector<ViewClass>& classes, const char* name, int columns);
    void showClasses(const std::vector<ViewClass>& classes);

    const LineNames& names_;
    std::string source_;
    bool emergencyMode_;
    Prompter& prompter_;
    xb::Record card_;
};

} // namespace ewidor
