#pragma once
// "Ot&warcie urlopów": adds the standard yearly entitlement (ceil(ETAT * 0.26) days of
// 480 minutes) to the remaining entitlement (KOS.G_URLOP/M_URLOP) of every employee of
// the selected group. No widgets.
//
// The employees are changed in one engine transaction: either every one of them gets
// the new year's days or none does, so a run stopped by another desktop's lock can
// simply be repeated (a half-opened group could not be told from an opened one).
#include "Prompter.h"
#include "Session.h"
#include "WaitIndicator.h"

#include <functional>

namespace ewidor {

class VacationLimits {
public:
    VacationLimits(const Session& session, Prompter& prompter, WaitIndicator* wait = nullptr,
                   std::function<void()> beep = {})
        : session_(session), prompter_(prompter), wait_(wait), beep_(std::move(beep)) {}

    // The whole command; true when the entitlements were opened.
    bool Open();

private:
    struct Employee {
        uint32_t recno = 0;
        int remaining = 0; // minutes
        double etat = 0;
    };
    std::vector<Employee> staff() const;
    bool confirmed() const;
    // The scan of step 3: false when the year is (or, on No, seems) opened already.
    bool notOpenedYet(const std::vector<Employee>& staff) const;
    void write(const std::vector<Employee>& staff) const;

    const Session& session_;
    Prompter& prompter_;
    WaitIndicator* wait_;
    std::function<void()> beep_;
};

} // namespace ewidor
