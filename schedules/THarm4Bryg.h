#pragma once
// THarm4Bryg: asks the phase of the four-brigade rotation on a day. The sentence reads
// "<ordinal> dzień na|po <shift> zmianie jako pracy|wolnym"; the lists follow the
// rotation's variant (FourBrigade::OrdinalCount, ShiftChoiceFree). Closes only through
// its buttons.
#include "Field.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace ewidor {

class THarm4Bryg : public QDialog {
    Q_OBJECT
public:
    THarm4Bryg(int variant, const std::string& employee, const xb::Date& day,
               QWidget* parent = nullptr);
    // The phase of the answer; none when cancelled.
    static std::optional<int> Ask(int variant, const std::string& employee, const xb::Date& day,
                                  QWidget* parent);
    int Phase() const;

protected:
    void reject() override {} // Escape does not close it
    void closeEvent(QCloseEvent* event) override;

private:
    void update();
    int variant_;
    bool closing_ = false;
    QLabel* EtPrac;
    QLabel* EtDnia;
    QComboBox* ListaDni;
    QLabel* EtPracowal;
    QComboBox* ListaZmian;
    QComboBox* ListaWolne;
    QPushButton* PcOK;
    QPushButton* PcRezyg;
};

} // namespace ewidor
