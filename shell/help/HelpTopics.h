#pragma once
// The help contexts of the program's windows and reports, and the page each one opens.
// The enumeration and the table come from one list, so a window can only ask for a context
// that the table knows; the help check of the tests makes sure every page in it exists.
// Numbers of the windows' own modes keep the ranges of the menus they open from:
// 1xx the shell, 2xx "Edycja", 3xx "Przegląd", 4xx "wy&Druki" (a report's own topic), 5xx
// "&Miesiąc", 6xx "&Wysyłka", 7xx catalogues, 8xx "&System".
#include <optional>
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
    X(KonfiguracjaKatalogi, 161, "konfiguracja-katalogi.md")                                       \
    X(KonfiguracjaLokalne, 162, "konfiguracja-lokalne.md")                                         \
    X(KonfiguracjaPoczta, 163, "konfiguracja-poczta.md")                                           \
    X(KonfiguracjaFtp, 164, "konfiguracja-ftp.md")                                                 \
    X(KonfiguracjaAktualizacja, 165, "konfiguracja-aktualizacja.md")                               \
    X(KartaDzienna, 210, "karta-dzienna.md")                                                       \
    X(KartaUzupelniajaca, 212, "karta-uzupelniajaca.md")                                           \
    X(Kalkulator, 214, "kalkulator.md")                                                            \
    X(PowielanieKart, 216, "powielanie-kart.md")                                                   \
    X(UsuwanieKart, 218, "usuwanie-kart.md")                                                       \
    X(UzupelnianieKart, 220, "uzupelnianie-kart.md")                                               \
    X(PremieEdycja, 245, "premie.md")                                                              \
    X(UrlopyEdycja, 254, "urlopy.md")                                                              \
    X(ZwolnieniaEdycja, 272, "zwolnienia.md")                                                      \
    X(KwotyEdycja, 275, "kwoty.md")                                                                \
    X(NadpracowaniaEdycja, 292, "nadpracowania.md")                                                \
    X(PrzegladKart, 305, "przeglad-kart.md")                                                       \
    X(PrzegladKarty, 310, "przeglad-karty.md")                                                     \
    X(PrzegladKartUzup, 312, "przeglad-kart-uzupelniajacych.md")                                   \
    X(KartyMiesieczne, 315, "karty-miesieczne.md")                                                 \
    X(PremiePrzeglad, 320, "premie.md")                                                            \
    X(UrlopyPrzeglad, 340, "urlopy.md")                                                            \
    X(ZwolnieniaPrzeglad, 345, "zwolnienia.md")                                                    \
    X(KwotyPrzeglad, 352, "kwoty.md")                                                              \
    X(SumyKart, 363, "sumy-kart.md")                                                               \
    X(Obciazenia, 366, "obciazenia.md")                                                            \
    X(ObciazeniaWykresy, 367, "obciazenia-wykresy.md")                                             \
    X(SumaGodzin, 369, "suma-godzin.md")                                                           \
    X(StatystykaGrupy, 372, "statystyka-grupy.md")                                                 \
    X(StatystykaPracownikow, 375, "statystyka-pracownikow.md")                                     \
    X(BilansNadliczbowych, 378, "bilans-nadliczbowych.md")                                         \
    X(NadpracowaniaPrzeglad, 380, "nadpracowania.md")                                              \
    X(NadpracowaniaSuma, 385, "nadpracowania-suma.md")                                             \
    X(Wydruki, 400, "wydruki.md")                                                                  \
    X(WydrukUzytkownikow, 404, "wydruk-uzytkownikow.md")                                           \
    X(WydrukKartMiesiecznych, 410, "wydruk-kart-miesiecznych.md")                                  \
    X(WydrukKartDziennych, 420, "wydruk-kart-dziennych.md")                                        \
    X(WydrukPremii, 430, "wydruk-premii.md")                                                       \
    X(WydrukObciazen, 440, "wydruk-obciazen.md")                                                   \
    X(WydrukUrlopow, 450, "wydruk-urlopow.md")                                                     \
    X(WydrukZwolnien, 460, "wydruk-zwolnien.md")                                                   \
    X(WydrukHarmonogramow, 465, "wydruk-harmonogramow.md")                                         \
    X(WydrukPracownikow, 470, "wydruk-pracownikow.md")                                             \
    X(WydrukZlecen, 480, "wydruk-zlecen.md")                                                       \
    X(KwotyWydruk, 485, "kwoty.md")                                                                \
    X(WydrukDiagramow, 490, "wydruk-diagramow.md")                                                 \
    X(ZamkniecieMiesiaca, 520, "miesiac.md")                                                       \
    X(OtwarcieMiesiaca, 530, "miesiac.md")                                                         \
    X(ArchiwumMiesiaca, 540, "miesiac.md")                                                         \
    X(Harmonogramy, 550, "harmonogramy.md")                                                        \
    X(PaczkiUrlopowIZwolnien, 560, "paczki-urlopow-i-zwolnien.md")                                 \
    X(Wysylka, 610, "wysylka.md")                                                                  \
    X(KatalogPracownikow, 720, "katalog-pracownikow.md")                                           \
    X(PrzyjmowaniePracownika, 730, "katalog-pracownikow.md")                                       \
    X(KatalogZlecen, 763, "katalog-zlecen.md")                                                     \
    X(ZleceniaEdycja, 766, "katalog-zlecen.md")                                                    \
    X(Renowacja, 810, "renowacja.md")                                                              \
    X(OtwarcieRoku, 820, "otwarcie-roku.md")                                                       \
    X(PobranieZbiorow, 830, "pobranie-zbiorow.md")                                                 \
    X(WczytanieZbiorow, 835, "wczytanie-zbiorow.md")                                               \
    X(OtwarcieUrlopow, 840, "otwarcie-urlopow.md")                                                 \
    X(Aktualizacja, 851, "aktualizacja.md")                                                        \
    X(KorzystanieZPomocy, 9999, "korzystanie-z-pomocy.md")

enum class HelpContext : int {
#define EWIDOR_HELP_ENUM(name, number, page) name = number,
    EWIDOR_HELP_TOPICS(EWIDOR_HELP_ENUM)
#undef EWIDOR_HELP_ENUM
};

struct HelpTopic {
    HelpContext context;
    const char* name; // the context's name in the code, e.g. "Logowanie"
    const char* page; // file name of the page
};

// Every context with its page, in the order of the list.
const std::vector<HelpTopic>& HelpTopics();
// The page file of `context`.
std::string HelpPageOf(HelpContext context);
// The context of a topic number that a report or a page of a window carries; none when the
// list does not know the number.
std::optional<HelpContext> FindHelpContext(int number);

// Folder of the pages in the program's resources, ending in '/'.
inline constexpr const char* kHelpPagesRoot = ":/help/";

} // namespace ewidor
