#pragma once
// The rules of the sick-leave register TZwolnieniaF: as the vacations register, for the
// medical certificates of the selected group and month, with the data the payroll needs
// (kind, additional information, days in hospital, days reported late, a non-standard
// allowance percentage), the sickness hours on the cards of the working days, and the
// continuity of illness told after a save. No widgets.
//
// A save or a delete is one engine transaction (cards and document) run under the
// package header's lock, like a vacation's.
#include "AbsenceRegister.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ewidor {

struct SickKind {
    std::string kod, znaczenie;
};

// One Zwoln record of the package.
struct SickLeave {
    uint32_t recno = 0;
    double idZw = 0;
    int nrEw = 0;
    std::string kod, nrStat, opis, proc;
    xb::Date from, to;
    int dni = 0, szpital = 0, dni25 = 0;
};

// What the window holds while a sick leave is entered or changed. The day counts are
// texts as typed (empty counts as 0); `percent` is none while "Nor&malny" is chosen.
struct SickLeaveDraft {
    int nrEw = 0;
    std::string kod, nrStat = " ";
    xb::Date from, to;
    std::string szpital, dni25;
    std::optional<std::string> percent;
};

class SickLeaveRegister : public AbsenceRegister {
public:
    using Counter = std::function<int()>; // the next number of the counter ZWOLNIENIA

    SickLeaveRegister(const Session& session, Prompter& prompter, const TDaneGrupy& categories,
                      Counter counter, WaitIndicator* wait = nullptr);
    ~SickLeaveRegister() override;

    bool MayOpen(RegisterMode mode) const;
    bool Open(RegisterMode mode);
    std::string Caption() const;
    // ProcentChorobowego: the allowance percentage can be entered.
    bool PercentShown() const { return session_.settings.ProcentChorobowego; }
    const std::vector<SickLeave>& SickLeaves() const { return leaves_; }
    void Reload();
    const std::vector<SickKind>& OfferedKinds() const { return offered_; }
    const SickKind* Kind(const std::string& kod) const;
    // The items of "Dodatkowe": "Brak" first (value " "), then every RodZW record.
    const std::vector<std::pair<std::string, std::string>>& Information() const { return info_; }
    std::string InformationText(const std::string& nrStat) const;
    // The percentage as the edit keeps it: digits only, above 100 becomes "100".
    static std::string ClampPercent(const std::string& typed);
    std::optional<Message> CalendarRefusal(const SickLeaveDraft& draft) const;

    bool MayChange() const { return !ReadOnly(); }
    bool BeginInsert();
    bool BeginEdit(const SickLeave& leave);
    void Cancel();
    bool Save(const SickLeaveDraft& draft);
    bool Delete(const SickLeave& leave);

    // The days of a leave whose card of the employee carries sickness hours (review).
    std::vector<xb::Date> DaysWithSickness(const SickLeave& leave);

private:
    bool validate(const SickLeaveDraft& draft, const CardEmployee& who, int& szpital, int& dni25);
    void writeCards(const SickLeaveDraft& draft, const CardEmployee& who);
    void writeDocument(const SickLeaveDraft& draft, const CardEmployee& who, int szpital,
                       int dni25);
    void tellContinuity(const SickLeaveDraft& draft, const CardEmployee& who, uint32_t own);
    void finishEdit();

    Counter counter_;
    std::vector<SickKind> offered_;
    std::vector<std::pair<std::string, std::string>> info_; // value, item text
    std::vector<SickLeave> leaves_;
    std::optional<SickLeave> editing_; // the record being changed, as it was
};

} // namespace ewidor
