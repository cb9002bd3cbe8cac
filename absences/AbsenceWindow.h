#pragma once
// What the vacation and the sick-leave windows share: the grid of the package's
// documents, the package state, the month calendar of the marked days and the employee's
// working-day calendar, the six actions with their enabling rules, the review's showing
// of a document's days, and the refusal to close while a document is edited. A window
// adds its own edit controls and says how a row reads and how a draft is saved.
#include "AbsenceRegister.h"

#include <QDialog>
#include <QStringList>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tv {
class TKalendarZHarm;
}

namespace ewidor {

class AbsenceWindow : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        QString caption, stateCaption, hint, newAction;
        QStringList columns;
        bool daysOnlyInReview = true; // a row's days shown on Enter only in review
    };
    AbsenceWindow(AbsenceRegister& rules, const Texts& texts, QWidget* parent);

public slots:
    void reject() override;

protected:
    // Called by the window's constructor once its edit panel is built: lays the window
    // out with the panel and shows the rows.
    // `markCaption` titles the calendar of the marked days, `daysCaption` the employee's.
    void finish(QWidget* editControls, const QString& markCaption, const QString& daysCaption);

    // The rows (the register's documents) and how they read.
    virtual size_t rowCount() const = 0;
    virtual QStringList rowCells(size_t row) const = 0;
    virtual bool mayChangeRow(size_t row) const = 0;
    virtual int rowEmployee(size_t row) const = 0;
    // The controls from a row, or blank ones for none.
    virtual void loadRow(std::optional<size_t> row) = 0;
    // The register's actions on rows and on the draft the controls hold.
    virtual bool beginInsert() = 0;
    virtual bool beginEdit(size_t row) = 0;
    virtual void deleteRow(size_t row) = 0;
    // True when saved; the row the saved document has now, when it has one.
    virtual bool save(std::optional<size_t>& savedRow) = 0;
    virtual void cancelEdit() = 0;
    virtual std::optional<Message> calendarRefusal() const = 0;
    // The derived fields of the draft and, through showEmployeeMonth, its days.
    virtual void showDraft() = 0;
    // In review: the days of a row to mark in the employee's calendar.
    virtual std::vector<xb::Date> daysOfRow(size_t row) = 0;
    // The control to focus after a refused save.
    virtual QWidget* offendingControl() const = 0;
    virtual std::vector<QWidget*> editControls() const = 0;

    void showEmployeeMonth(int nrEw, const std::vector<xb::Date>& marked);
    std::optional<size_t> currentRow() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    AbsenceRegister& base_;
    QTableWidget* Siatka;
    tv::TKalendarZHarm *Kalend, *KalPracy;
    QLabel *EtStanPaczki, *Objasnienie, *EtKalPracy;
    QPushButton *NowyAkc, *EdytujAkc, *UsunAkc, *ZapiszAkc, *AnulujAkc, *KoniecAkc;

private:
    QWidget* buildButtons(const QString& newAction);
    void showRows(std::optional<size_t> select = std::nullopt);
    void updateButtons();
    void onCalendarChanged();
    void onNew();
    void onEdit();
    void onDelete();
    void onSave();
    void onCancel();
    void onShowDays();
    void onRowChanged();

    QString daysCaption_;
    bool daysOnlyInReview_;
};

} // namespace ewidor
