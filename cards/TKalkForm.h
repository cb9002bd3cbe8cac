#pragma once
// The time calculator "Kalkulator": a start and an end time of day give the time that
// passed; "&Przepisz" hands it to the hours control of the card that called it. Lives as
// long as the daily card window; the times stay for the next use.
#include <QDialog>

#include <optional>

class QPushButton;

namespace tv {
class TEdGodzMin;
class TVQWynikGodzMin;
} // namespace tv

namespace ewidor {

class TKalkForm : public QDialog {
    Q_OBJECT
public:
    // `zapisWMinutach` off: whole hours only (the minutes parts are hidden).
    explicit TKalkForm(bool zapisWMinutach, QWidget* parent = nullptr);

    // Shows the calculator for the control with this hint; the duration when accepted.
    std::optional<int> Calculate(const QString& hint);
    int Result() const;

    tv::TEdGodzMin* OdGodz;
    tv::TEdGodzMin* DoGodz;
    tv::TVQWynikGodzMin* Wynik;
    QPushButton* PcPrzepisz;
    QPushButton* PcRezygnuj;

private:
    void recompute();
};

} // namespace ewidor
