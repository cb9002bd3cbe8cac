#pragma once
// Pieces the review windows share: the card header and the six lines of the card views,
// the period's two date pickers, the export of a shown table to a file the clerk names.
#include "CardView.h"
#include "Field.h"
#include "Prompter.h"
#include "ReviewTable.h"

#include <QFrame>
#include <QString>

#include <string>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace ewidor::review {

inline QString q(const std::string& s) {
    return QString::fromStdString(s);
}
QPushButton* button(QWidget* parent, const char* name, const char* caption);
// "12 godz.  5 min." as the card view writes a duration.
QString duration(int minutes);

// The card's header: number, name, date and weekday on the day's colour.
class CardHeader : public QFrame {
    Q_OBJECT
public:
    explicit CardHeader(QWidget* parent);
    void Show(int nrEw, const std::string& name, const xb::Date& day, HeaderColour colour);
    // The texts and colours of another header (the supplementary view copies the card's).
    void CopyFrom(const CardHeader& other);
    HeaderColour Colour() const { return colour_; }
    QLabel *EtNrEw, *EtNazwisko, *EtData, *EtDzien;

private:
    void paint();
    HeaderColour colour_ = HeaderColour::Silver;
};

// The six lines of a card, read-only: cost centre, department, order and time.
QTableWidget* LinesTable(QWidget* parent);
void ShowLines(QTableWidget* table, const std::vector<ViewLine>& lines);

// The period pickers within `year`: a start after the end moves the end, an end before
// the start moves the start.
QDateEdit* DateEdit(QWidget* parent, const char* name, int year, const xb::Date& date);
void FollowEachOther(QObject* owner, QDateEdit* from, QDateEdit* to);
xb::Date DateOf(const QDateEdit* edit);

// Asks for the file (CSV or XLSX by `xlsx`) and writes the table; false when cancelled or
// not written (the prompter said why).
bool ExportAsked(QWidget* parent, const ReviewTable& table, bool xlsx, Prompter& prompter);
// Writes by the file's suffix: ".xlsx" a workbook, anything else CSV.
bool ExportTo(const ReviewTable& table, const std::string& path, Prompter& prompter);

} // namespace ewidor::review
