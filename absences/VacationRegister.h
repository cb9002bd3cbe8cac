#pragma once
// The rules of the vacations register TUrlopyForm (editing and review of the selected
// group's vacations in the selected month): the opening checks, the kinds offered, the
// derived days and time, the checks of a save in their fixed order, the save that keeps
// the daily cards and the employee's remaining entitlement in step, and the delete.
// No widgets: the window shows what this class says.
//
// A save or a delete is one engine transaction (cards, entitlement, document) run under
// the package header's lock: either all of it is written or nothing is, and a closing of
// the package on another desktop cannot fall between the state check and the write.
// The session's month schedule (HarmMca) must be loaded for the session's group and month.
#include "AbsenceRegister.h"
#include "EntitlementRules.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ewidor {

struct VacationKind {
    std::string kod, znaczenie, zus, nazPola;
    bool active = false;
};

// One Urlopy record of the package.
struct Vacation {
    uint32_t recno = 0;
    double idUr = 0;
    int nrEw = 0;
    std::string kod, opis;
    xb::Date from, to;
    int dni = 0, minutes = 0;
};

// What the window holds while a vacation is entered or changed.
struct VacationDraft {
    int nrEw = 0; // 0: no employee chosen
    std::string kod;
    xb::Date from, to; // the first and last selected day
};

class VacationRegister : public AbsenceRegister {
public:
    using Counter = std::function<int()>; // the next number of the counter URLOPY

    VacationRegister(const Session& session, Prompter& prompter, const TDaneGrupy& categories,
                     Counter counter, WaitIndicator* wait = nullptr);
    ~VacationRegister() override;

    // The command's checks: right, reference files, month state, staff, schedules.
    // The flag files and the schedule load are the command's own.
    bool MayOpen(RegisterMode mode) const;
    // The window's opening: kinds present, a closed package turns editing into review,
    // a review of an empty package does not open. False: the window does not open.
    bool Open(RegisterMode mode);

    std::string Caption() const;
    const std::vector<Vacation>& Vacations() const { return vacations_; }
    void Reload();
    const std::vector<VacationKind>& OfferedKinds() const { return offered_; }
    const VacationKind* Kind(const std::string& kod) const;

    // DNI and GODZIN/MINUT of the draft (nothing without employee, kind or days).
    VacationSize Size(const VacationDraft& draft) const;
    bool RecordOnly(const std::string& kod) const;
    // "10" and "0G" belong to the overtime register: never changed here.
    static bool OwnedElsewhere(const std::string& kod) { return kod == "10" || kod == "0G"; }
    bool MayChange(const Vacation& v) const { return !readOnly_ && !OwnedElsewhere(v.kod); }
    // The refusal of a calendar click before the employee or the kind is chosen.
    std::optional<Message> CalendarRefusal(const VacationDraft& draft) const;

    // NowyAkc: the new document's number from the counter; false with the message shown.
    bool BeginInsert();
    // EdytujAkc: the record locked until the save or the cancel.
    bool BeginEdit(const Vacation& v);
    void Cancel();
    // ZapiszAkc: checks, then the write; true when saved (the edit is over).
    bool Save(const VacationDraft& draft);
    // UsunAkc: asks, then deletes the vacation with its cards.
    bool Delete(const Vacation& v);

    // The days of a vacation that carry a daily card of its employee (review).
    std::vector<xb::Date> DaysWithCards(const Vacation& v);

private:
    bool validate(const VacationDraft& draft, const CardEmployee& who, VacationSize size);
    bool entitlementAccepted(const VacationDraft& draft, const CardEmployee& who, int time) const;
    void writeCards(const VacationDraft& draft, const CardEmployee& who);
    void writeEntitlement(int nrEw, const std::function<std::optional<int>(int)>& change);
    void writeDocument(const VacationDraft& draft, const CardEmployee& who, VacationSize size);
    void finishEdit();

    Counter counter_;
    std::vector<VacationKind> kinds_, offered_;
    std::vector<Vacation> vacations_;
    std::optional<Vacation> editing_; // the record being changed, as it was
};

} // namespace ewidor
