#pragma once
// The data-aware date and duration controls bound to a field of a draft the window
// holds (a record not yet written, or one being changed), as they are bound to a
// record's field elsewhere. The draft is written only while `editing` is true.
#include "DateFieldBinding.h"
#include "Field.h"
#include "FieldPairBinding.h"

#include <QDate>

#include <functional>
#include <optional>

namespace ewidor {

class DraftDate : public tv::DateFieldBinding {
public:
    DraftDate(std::optional<xb::Date>& date, const bool& editing)
        : date_(date), editing_(editing) {}
    std::optional<QDate> read() const override {
        if (!date_) return std::nullopt;
        return QDate(date_->year, date_->month, date_->day);
    }
    bool editing() const override { return editing_; }
    bool canModify() const override { return editing_; }
    void edit() override {}
    void write(std::optional<QDate> date) override {
        date_ = date ? std::optional<xb::Date>(xb::Date{date->year(), date->month(), date->day()})
                     : std::nullopt;
    }

private:
    std::optional<xb::Date>& date_;
    const bool& editing_;
};

// A duration of the draft in minutes; `changed` receives what was typed, so the window
// can apply its rules (a balance that follows) and show the result.
class DraftMinutes : public tv::FieldPairBinding {
public:
    DraftMinutes(const int& minutes, const bool& editing, std::function<void(int)> changed)
        : minutes_(minutes), editing_(editing), changed_(std::move(changed)) {}
    std::optional<int> hours() const override { return minutes_ / 60; }
    std::optional<int> minutes() const override { return minutes_ % 60; }
    bool editing() const override { return editing_; }
    void write(int hours, int minutes) override { changed_(60 * hours + minutes); }
    void clearLine(const tv::SplitLineFields&) override {}

private:
    const int& minutes_;
    const bool& editing_;
    std::function<void(int)> changed_;
};

} // namespace ewidor
