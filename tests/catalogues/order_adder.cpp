// A second desktop adding orders: signs in to the site given, adds `count` orders
// numbered from `first` through the orders catalogue, retrying while the counter is
// held by another desktop, and prints each identifier it got.
#include "CatalogueSite.h"
#include "OrderCatalogue.h"

#include <chrono>
#include <iostream>
#include <thread>

using namespace ewidor;

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "order_adder ROOT YEARDIR FIRST COUNT\n";
        return 2;
    }
    Session session;
    cataloguetest::SignInClerk(session, argv[1], argv[2]);
    TDane data;
    data.OpenRootTables(argv[1]);
    data.PointToYear(argv[2]);
    ScriptedPrompter prompter;
    OrderCatalogue orders(session, data, prompter);
    if (!orders.OpenCatalogue()) return 3;
    const int first = std::atoi(argv[3]), count = std::atoi(argv[4]);
    for (int i = 0; i < count; ++i) {
        int attempts = 0;
        while (!orders.NewOrder()) {
            const auto& last = prompter.entries().back();
            if (last.text != "Operacja chwilowo niemożliwa - inny użytkownik blokuje licznik !" ||
                ++attempts > 5000) {
                std::cerr << last.title << ": " << last.text << "\n";
                return 4;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        orders.Form().number = std::to_string(first + i);
        orders.Form().name = "Zlecenie " + std::to_string(first + i);
        prompter.AnswerAsk(true);
        if (!orders.Save()) {
            std::cerr << prompter.entries().back().title << ": " << prompter.entries().back().text
                      << "\n";
            return 5;
        }
        std::cout << orders.CurrentRow()->id << "\n";
    }
    return 0;
}
