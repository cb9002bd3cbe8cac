#pragma once
// The six split lines of a card on screen (hours, cost centre, department, order), bound
// to the card record in memory; the daily card window and the supplementary card window
// show them the same way.
#include "CardReferences.h"
#include "CardWindowState.h"
#include "FieldPairBinding.h"
#include "LineOrder.h"
#include "Record.h"

#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;

namespace tv {
class TDBGodzMinRozdzNowy;
}

namespace ewidor {

// A G/M field pair of the card being edited, for the hours controls.
class RecordFieldPair : public tv::FieldPairBinding {
public:
    RecordFieldPair(xb::Record& card, const CardMode& mode, std::string stem);
    RecordFieldPair(xb::Record& card, const CardMode& mode, int line);
    std::optional<int> hours() const override;
    std::optional<int> minutes() const override;
    bool editing() const override;
    void write(int hours, int minutes) override;
    void clearLine(const tv::SplitLineFields& f) override;

private:
    xb::Record& card_;
    const CardMode& mode_;
    std::string hours_, minutes_;
};

class CardLines : public QWidget {
    Q_OBJECT
public:
    CardLines(xb::Record& card, const CardMode& mode, const CardReferences& references,
              bool minutesVisible, QWidget* parent);
    ~CardLines() override;

    // Controls, named "Linia<n>", "StKoszt<n>", "Oddzial<n>", "NrZlec<n>".
    std::array<tv::TDBGodzMinRozdzNowy*, 6> Linie{};
    std::array<QLineEdit*, 6> StKoszt{}, Oddzial{}, NrZlec{};

    // Shows the card's lines (after the record changed).
    void Show();
    // Lines editable or read-only; a single-cost-centre category edits line 0 only and
    // none of the codes; the department only when the department list is enabled.
    void SetEditable(bool on, bool singleCostCentre, bool departmentsEnabled);
    // Whether each line may be cleared to zero (not while supplementary cards exist).
    void SetCanClear(bool on);
    // The fields in entry order, line by line.
    std::vector<QWidget*> EntryOrder() const;

    // The lists the cost-centre and department fields offer while typing, or all of them on
    // F4 or Alt+Down: "code - name"; a choice puts its code in the field.
    void SetChoices(const LineChoices& choices);
    // Drops down the whole list of a cost-centre or department field (as F4 does).
    void ShowList(QLineEdit* edit);
    // Sets a line's order (0 for none) and shows its number.
    void SetOrder(int line, int orderId);
    // The order of a line after its cost centre was chosen (see LineOrderFor): cleared, or
    // what the picker answered; without a picker nothing changes.
    void ChooseOrder(int line, int homeOrder, bool homeOrders, const OrderPickerFn& picker);

signals:
    // A line's hours were changed by the clerk.
    void LineChanged(int line);
    // The clerk chose another cost centre on a line, or asked for the order picker on its
    // order (F4, or a click on it) while the line is editable.
    void OrderWanted(int line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* codeEdit(std::array<QLineEdit*, 6>& set, const char* name, int line, int width,
                        const char* field);
    void attachList(QLineEdit* edit, const std::vector<LineChoice>& choices);

    xb::Record& card_;
    const CardReferences& references_;
    std::vector<std::unique_ptr<RecordFieldPair>> bindings_;
    std::array<QString, 6> shownCostCentre_; // as last shown or chosen, per line
    LineChoices shownChoices_;
};

} // namespace ewidor
