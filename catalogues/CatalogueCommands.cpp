/*
 * Registers three commands on the main window. Each lambda builds its catalogue objects on the
 * stack from the window's session, data, prompter and wait indicator, runs them, and lets them go
 * when the command ends. The lambdas keep a raw pointer to the window, so the window must outlive
 * its commands.
 */
#include "CatalogueCommands.h"

#include "Clock.h"
#include "EmployeeCatalogue.h"
#include "OrderCarryOver.h"
#include "TGlowny.h"
#include "TSpisPracQ.h"
#include "TSpisZlecQ.h"

namespace ewidor {

void CatalogueCommands::AddTo(TGlowny& window) {
    TGlowny* w = &window;
    window.SetCommand("KatalogPracownikow", [w] {
        EmployeeCatalogue employees(w->CurrentSession(), w->Data(), w->Messages(), w->Wait());
        OrderCatalogue orders(w->CurrentSession(), w->Data(), w->Messages());
        // The order picker is built before the employee catalogue window because that window takes
        // it as a parameter.
        TSpisZlecQ picker(orders, w);
        TSpisPracQ catalogue(employees, picker, w);
        if (catalogue.Open()) catalogue.exec();
        w->UpdateMenus(); // the staff check of "Koniec" may have changed what may be edited
    });
    window.SetCommand("KatalogZlecen", [w] {
        OrderCatalogue orders(w->CurrentSession(), w->Data(), w->Messages());
        TSpisZlecQ catalogue(orders, w);
        if (catalogue.Open(OrderPickRequest{OrderMode::Catalogue})) catalogue.exec();
    });
    window.SetCommand("UzupelnienieZlecen", [w] {
        // The carry-over year comes from today's date, not from the session's selected year.
        OrderCarryOver(w->CurrentSession(), w->Data(), w->Messages(), w->Wait(),
                       static_cast<int>(Today().year()))
            .Run();
    });
}

} // namespace ewidor
