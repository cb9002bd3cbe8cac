/*
 * Builds the context table from the topic list once, in list order, and looks up pages and
 * contexts in it by linear search.
 */
#include "HelpTopics.h"

namespace ewidor {

const std::vector<HelpTopic>& HelpTopics() {
    static const std::vector<HelpTopic> topics = {
#define EWIDOR_HELP_ROW(name, number, page) {HelpContext::name, #name, page},
        EWIDOR_HELP_TOPICS(EWIDOR_HELP_ROW)
#undef EWIDOR_HELP_ROW
    };
    return topics;
}

std::string HelpPageOf(HelpContext context) {
    for (const HelpTopic& t : HelpTopics())
        if (t.context == context) return t.page;
    return HelpTopics().front().page; // the contents page
}

std::optional<HelpContext> FindHelpContext(int number) {
    for (const HelpTopic& t : HelpTopics())
        if (static_cast<int>(t.context) == number) return t.context;
    return std::nullopt;
}

} // namespace ewidor
