#pragma once
// The help contexts of the program's windows and reports, and the page each one opens.
// The enumeration and the table come from one list, so a window can only ask for a context
// that the table knows; the help check of the tests makes sure every page in it exists.
// Numbers of the windows' own modes keep the ranges of the menus they open from:
// 1xx the shell, 2xx "Edycja", 3xx "Przegląd", 4xx "wy&Druki", 5xx "&Miesiąc",
// 7xx catalogues, 8xx "&System".
#include <string>
#include <vector>

namespace ewidor {

// X(name, number, page file under the help pages' folder)
#define EWIDOR_HELP_TOPICS(X)                                                                      \
    X(SpisTresci, 1, "spis-tresci.md")                                                             \
    X(OknoGlowne, 100, "okno-glowne.md")                                                           \
    X(Logowanie, 110, "logowanie.md")                                                              \
    X(ZmianaHasla, 120, "zmiana-hasla.md")                                                         \
    X(WyborGrupy, 130, "wybor-grupy.md")                                                           \
    X(Uzytkownicy, 140, "uzytkownicy.md")                                                          \
    X(LogAdministracja, 150, "log-administracja.md")                                               \
    X(Konfiguracja, 160, "konfiguracja.md")                                                        \
    X(Wydruki, 400, "wydruki.md")                                                                  \
    X(KorzystanieZPomocy, 9999, "korzystanie-z-pomocy.md")

enum class HelpContext : int {
#define EWIDOR_HELP_ENUM(name, number, page) name = number,
    EWIDOR_HELP_TOPICS(EWIDOR_HELP_ENUM)
#undef EWIDOR_HELP_ENUM
};

struct HelpTopic {
    HelpContext context;
    const char* page; // file name of the page
};

// Every context with its page, in the order of the list.
const std::vector<HelpTopic>& HelpTopics();
// The page file of `context`.
std::string HelpPageOf(HelpContext context);

// Folder of the pages in the program's resources, ending in '/'.
inline constexpr const char* kHelpPagesRoot = ":/help/";

} // namespace ewidor
