#pragma once
// A demo installation in a temporary directory for the maintenance tests, with the
// session a desktop holds when nobody is signed in, daily cards to renovate and the
// kinds of damage a crash or a long life leaves behind.
#include "Session.h"
#include "TempDir.h"
#include "../support/RecordingWait.h"

#include <ctime>
#include <string>
#include <vector>

namespace ewidor::test {

// The shared test wait box, with a look-up of the texts it was given.
struct RecordingWait : testsupport::RecordingWait {
    bool Said(const std::string& text) const;
};

class MaintenanceSite {
public:
    static constexpr int kYear = 2026;

    explicit MaintenanceSite(int employees = 12);

    Session session;
    std::string root() const { return session.dirs.DataRoot; }
    std::string yearDir(int year = kYear) const;
    std::string path(const std::string& file, int year = kYear) const; // a year table
    // The site's employees: number, group and the name as cards store it.
    struct Employee {
        int number;
        int group;
        std::string name;
    };
    std::vector<Employee> Employees() const;

    // Appends `perEmployee` cards of January for every employee to KARTYDZ of the year.
    void AddCards(int perEmployee, int year = kYear);
    // Appends records straight into a table, as another program would.
    void Append(const std::string& tablePath,
                const std::vector<std::vector<std::pair<std::string, double>>>& rows);
    // Signs in the first user (every right) for the year opening.
    void SignInAdministrator();

    // Damage: a record the structural index does not list (a writer killed between the
    // record and its keys).
    void AppendBehindIndex(const std::string& tablePath);
    // Damage: the header counts `by` records fewer than were written (an append killed
    // before it wrote the new count).
    void CutCount(const std::string& tablePath, uint32_t by);
    // Damage: the index file overwritten with junk.
    void GarbleIndex(const std::string& tablePath);
    // A file's modification time.
    static void Touch(const std::string& path, std::time_t when);

    // Every problem `xbtool check` reports for every table of the root and the years.
    std::vector<std::string> CheckAll() const;
    double Counter(const std::string& field, int year = kYear) const;
    void SetCounter(const std::string& field, double value, int year = kYear);

private:
    testsupport::TempDir dir_;
};

} // namespace ewidor::test
