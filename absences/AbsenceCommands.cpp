#include "AbsenceCommands.h"

#include "AbsencePackageClosing.h"
#include "Clock.h"
#include "Error.h"
#include "TGlowny.h"
#include "VacationLimits.h"

#include <QApplication>

namespace ewidor {
namespace {

xb::Date today() {
    auto d = Today();
    return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day()))};
}

// Runs one command; what no rule turned into a message is shown with its number.
template <class Work> void guarded(TGlowny& main, Work&& work) {
    try {
        work();
    } catch (const xb::Error& e) {
        main.Wait().Close();
        main.Messages().ShowMessage("Błąd !", std::string(e.what()) + "\n  Błąd numer " +
                                                  std::to_string(e.number()));
    }
}

} // namespace

void AddAbsenceCommands(TGlowny& window) {
    window.SetCommand("UrlopyZamknij", [&window] {
        guarded(window, [&] {
            AbsencePackageClosing(window.CurrentSession(), window.Messages()).Close(today());
        });
    });
    window.SetCommand("UrlopyOtworz", [&window] {
        guarded(window, [&] {
            AbsencePackageClosing(window.CurrentSession(), window.Messages()).Open(today());
        });
    });
    window.SetCommand("OtwarcieUrlopow", [&window] {
        guarded(window, [&] {
            VacationLimits(window.CurrentSession(), window.Messages(), &window.Wait(), [] {
                QApplication::beep();
            }).Open();
        });
    });
}

} // namespace ewidor
