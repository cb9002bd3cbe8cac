// Stands for another desktop in the middle of saving a month's schedules: holds the
// package's save lock (or one record's lock) of a Harmon table until it is killed.
//   harmon_holder HARMON.DBF NUMER package
//   harmon_holder HARMON.DBF NUMER NR_EW
#include "Dataset.h"
#include "HarmonTable.h"

#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const int numer = std::stoi(argv[2]);
    const std::string what = argv[3];
    ewidor::HarmonTable table(argv[1]);
    xb::Dataset record(argv[1]);
    if (what == "package") {
        if (!table.TryLockPackage(numer)) return 3;
    } else {
        auto row = table.Find(numer, std::stoi(what));
        if (!row) return 4;
        record.open();
        record.go(row->recno);
        record.edit();
    }
    std::cout << "ready" << std::endl;
    for (;;)
        pause();
}
