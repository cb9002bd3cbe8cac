// Stands for another desktop holding daily cards until it is killed: the lock of one
// record (a card open for editing), or the table's append lock in the middle of a save.
//   card_holder KARTYDZ.DBF RECNO
//   card_holder KARTYDZ.DBF append
// or the package header, as a desktop does while it saves a card or closes the month:
//   card_holder --header YEAR_DIR NUMER
#include "PackageHeaderRecord.h"
#include "Table.h"
#include "Transaction.h"

#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--header") {
        ewidor::PackageHeaderHold hold(argv[2], std::stoi(argv[3]));
        std::cout << "ready" << std::endl;
        for (;;)
            pause();
    }
    if (argc != 3) return 2;
    auto table = xb::Table::open(argv[1]);
    const std::string what = argv[2];
    std::unique_ptr<xb::Transaction> saving;
    if (what == "append") {
        // An append inside a transaction keeps the append lock until the commit.
        saving = std::make_unique<xb::Transaction>();
        table->append(table->blankRecord());
    } else if (!table->tryLock(static_cast<uint32_t>(std::stoul(what)))) {
        return 3;
    }
    std::cout << "ready" << std::endl;
    for (;;)
        pause();
}
