// Sending by e-mail and FTP through the communication library (the real shared object, loaded
// by name), against real servers on loopback: the package arrives whole, and a refused login, a
// closed port and a server that never answers each give their message and leave it unsent.
#include "PackageFile.h"
#include "RemoteSending.h"

#include "Paths.h"

#include "SendSite.h"
#include "Servers.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sendtest {
namespace {

namespace fs = std::filesystem;
using ewidor::RemoteSending;
using ewidor::ScriptedPrompter;
using ewidor::SendKind;
using ewidor::SendWay;

// Used as the SMTP login, the text of the password prompt and the server's accepted user.
constexpr const char* kMailbox = "zaklad7@ewidor.test";
// The password both loopback servers accept; cases pass other passwords to provoke a refused
// login.
constexpr const char* kPassword = "Tajne-Haslo";

// The site set up for e-mail and FTP to loopback.
struct RemoteSite : SendSite {
    // The Internet directory lies two levels above the data root, beside it and not inside it.
    RemoteSite() {
        const fs::path top = fs::path(root).parent_path().parent_path();
        fs::create_directories(top / "INTER");
        session.dirs.InterDir = (top / "INTER").string() + "/";
        ewidor::Settings& s = session.settings;
        s.Internet = true;
        s.EMailSkrzynki = kMailbox;
        s.SerwerPocztyWychodzacej = s.SerwerPocztyPrzychodzacej = "127.0.0.1";
        s.SMTPAutoryzacja = true;
        s.TimeOutSMTP = s.TimeOutPOP3 = s.TimeOutFTP = 1500;
        s.FTP = true;
        s.Serwer = "127.0.0.1";
        s.User = "jan";
        s.Katalog = "/paczki";
        auto& rights = session.Users.front().rights;
        rights.InterDost = rights.FtpDost = true;
        // The bonus package header starts in state Z with no signer, the unsent state that the
        // failure test expects to find again.
        setAbsenceHeader("Nag_prem.dbf", "Z", 1);
        addBonus(11, 300);
    }
    // A fresh sender per call, so no state carries over between sends on the same site.
    bool send(SendKind kind, SendWay way, std::string password = kPassword) {
        RemoteSending sending(session, prompter);
        sending.libraryDir = COMM_LIBRARY_DIR;
        // Records each prompt so tests can check whether, and with which text, the password was
        // asked.
        sending.askPassword = [&](const std::string& prompt) {
            prompts.push_back(prompt);
            return std::optional<std::string>(password);
        };
        return sending.Send(kind, way, now);
    }
    std::vector<std::string> prompts;
};

std::string lastMessage(const ScriptedPrompter& p) {
    // Empty when nothing was shown; otherwise the last message as "title|text", the same form the
    // expected strings use.
    return p.entries().empty() ? "" : p.entries().back().title + "|" + p.entries().back().text;
}

// The attachment of a message as Python's email package reads it, into `target`.
std::string attachmentOf(const std::string& message, const std::string& target) {
    // Writes each attachment's decoded body to the target path and prints its name; with several
    // attachments the last one overwrites the file.
    const std::string script = "import email, email.policy, sys\n"
                               "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), "
                               "policy=email.policy.default)\n"
                               "for p in m.iter_attachments():\n"
                               "    open(sys.argv[2], 'wb').write(p.get_payload(decode=True))\n"
                               "    print(p.get_filename())\n";
    std::string name;
    testsupport::runCommand("/usr/bin/python3 -c " + testsupport::shellQuote(script) + " " +
                                testsupport::shellQuote(message) + " " +
                                testsupport::shellQuote(target),
                            &name);
    // `print` adds a newline that would otherwise spoil the file-name comparison.
    while (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

TEST(RemoteSendingTest, AMonthSentByMailArrivesWithItsPackageAttached) {
    RemoteSite site;
    testsupport::TempDir mail;
    LoopbackServer smtp("smtp", mail.path().string(), kMailbox, kPassword);
    ASSERT_TRUE(smtp.ready());
    site.session.settings.PortSMTP = smtp.port();
    ASSERT_TRUE(site.send(SendKind::Monthly, SendWay::Mail));
    EXPECT_EQ(site.prompts,
              std::vector<std::string>{"Hasło skrzynki pocztowej zaklad7@ewidor.test:"});
    EXPECT_EQ(lastMessage(site.prompter),
              "Wydział siódmy|Pomyślnie wysłano paczki za Kwiecień 2026 r. pocztą elektroniczną !");
    // The file in which the loopback SMTP server stored the received message.
    ASSERT_TRUE(fs::exists(mail.path() / "0.eml"));
    testsupport::TempDir unpacked;
    const std::string file = unpacked.file("paczka.zvq");
    EXPECT_EQ(attachmentOf((mail.path() / "0.eml").string(), file), "paczki_007_2026_04.zvq");
    const auto manifest = ewidor::PackageFile::Read(file, unpacked.path().string());
    EXPECT_EQ(manifest.about.at("NUMER"), "704");
    const auto fields = FieldsOf("PACZKI");
    // The package's table must match the site's own rows field for field.
    EXPECT_EQ(site.read(unpacked.path().string(), "Paczki.dbf", fields),
              site.read(site.year, "PACZKI.DBF", fields));
    const auto vacations = FieldsOf("URLOPY");
    EXPECT_EQ(site.read(unpacked.path().string(), "Urlopy.dbf", vacations).size(), 2u);
}

TEST(RemoteSendingTest, BonusesAndOvertimeSentByFtpLandInTheDirectoryAndAreMarkedSent) {
    RemoteSite site;
    site.addOvertime(7, 11, 2, 1, 120);
    site.addOvertime(12, 21, 2, 1, 90);
    testsupport::TempDir home;
    LoopbackServer ftp("ftp", home.path().string(), "jan", kPassword);
    ASSERT_TRUE(ftp.ready());
    site.session.settings.PortFTP = ftp.port();
    ASSERT_TRUE(site.send(SendKind::Bonuses, SendWay::Ftp));
    EXPECT_EQ(lastMessage(site.prompter),
              "Wydział siódmy|Pomyślnie wysłano paczkę premii za Kwiecień 2026 r. na serwer FTP !");
    // Sending marks the bonus header W and stamps it with the signer and the time passed as `now`.
    EXPECT_EQ(site.bonusHeader(), "W|Kadrowa Krystyna  04.05.2026 10:15:30");
    // The second transfer goes over active mode, so both FTP modes are tested.
    site.session.settings.PassiveMode = false; // active mode works too
    ASSERT_TRUE(site.send(SendKind::Overtime, SendWay::Ftp));
    std::vector<std::string> landed;
    for (const auto& entry : fs::directory_iterator(home.path() / "paczki"))
        landed.push_back(entry.path().filename().string());
    // `directory_iterator` gives no fixed order, so the names are sorted before comparing.
    std::sort(landed.begin(), landed.end());
    EXPECT_EQ(landed, (std::vector<std::string>{"nadpracowania_007_2026_04.zvq",
                                                "premie_007_2026_04.zvq"}));
    testsupport::TempDir unpacked;
    ewidor::PackageFile::Read((home.path() / "paczki" / "nadpracowania_007_2026_04.zvq").string(),
                              unpacked.path().string());
    // Only the row added for JEDN 7 and NR_EW 11 is in the package; the row added with 12 and 21
    // stays out.
    EXPECT_EQ(site.read(unpacked.path().string(), "Godziny.dbf", {"NR_EW", "JEDN"}, 0),
              std::vector<std::string>{"[\"11\", \"7\"]"});
    // The group's row is marked sent; the other group's is not.
    EXPECT_EQ(site.read(site.root, "Godziny.dbf", {"NR_EW"}, 260704),
              std::vector<std::string>{"[\"11\"]"});
}

TEST(RemoteSendingTest, ARefusedOrFailedTransferSaysWhyAndLeavesThePackageUnsent) {
    struct Case {
        const char* name;
        SendWay way;
        // An empty name leaves `port` at `ClosedPort()`, so the connection is refused.
        const char* server; // "" for nothing listening
        const char* password;
        std::string says;
    };
    const Case cases[] = {
        {"wrong password", SendWay::Mail, "smtp", "zle-haslo",
         "odrzucił nazwę użytkownika lub hasło !"},
        {"wrong FTP password", SendWay::Ftp, "ftp", "zle-haslo",
         "odrzucił nazwę użytkownika lub hasło !"},
        {"closed port", SendWay::Ftp, "", kPassword, "Brak połączenia z serwerem 127.0.0.1:"},
        {"no answer", SendWay::Mail, "silent", kPassword,
         "nie odpowiedział w wyznaczonym czasie !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteSite site;
        site.addOvertime(7, 11, 2, 1, 120);
        testsupport::TempDir store;
        std::unique_ptr<LoopbackServer> server;
        int port = ClosedPort();
        if (*c.server) {
            server = std::make_unique<LoopbackServer>(c.server, store.path().string(),
                                                      c.way == SendWay::Mail ? kMailbox : "jan",
                                                      kPassword);
            ASSERT_TRUE(server->ready());
            port = server->port();
        }
        // Both ports are set, so the case reaches its server whichever way it sends.
        site.session.settings.PortSMTP = site.session.settings.PortFTP = port;
        for (SendKind kind : {SendKind::Bonuses, SendKind::Overtime}) {
            // A new prompter per kind, so `lastMessage` shows this attempt and not the earlier
            // one.
            site.prompter = ScriptedPrompter();
            EXPECT_FALSE(site.send(kind, c.way, c.password));
            const std::string shown = lastMessage(site.prompter);
            // `rfind` from position 0 is a starts-with test: the title must name the package kind
            // that failed.
            EXPECT_EQ(shown.rfind(kind == SendKind::Bonuses
                                      ? "Nie wysłano premii !|"
                                      : "Nie wysłano godzin nadpracowanych !|",
                                  0),
                      0u)
                << shown;
            EXPECT_NE(shown.find(c.says), std::string::npos) << shown;
            EXPECT_NE(shown.find("\n\nWysyłanie anulowano."), std::string::npos) << shown;
        }
        // After both failures nothing is marked sent: the bonus header is still Z, one overtime
        // row is still unsent, and the server stored nothing.
        EXPECT_EQ(site.bonusHeader(), "Z|");
        EXPECT_EQ(ewidor::SendingRules::UnsentOvertime(site.root, 7), 1);
        EXPECT_TRUE(fs::is_empty(store.path()));
    }
}

TEST(RemoteSendingTest, EveryCheckComesBeforeThePasswordIsAsked) {
    struct Case {
        const char* name;
        SendKind kind;
        SendWay way;
        std::function<void(RemoteSite&)> change;
        std::string message;
    };
    const Case cases[] = {
        {"no Internet directory", SendKind::Monthly, SendWay::Mail,
         [](RemoteSite& s) { s.session.dirs.InterDir.clear(); },
         "Wysłanie miesięcznych paczek niemożliwe !|Brak dostępu do sieci Internet !\nWysyłanie "
         "anulowano."},
        {"no FTP directory", SendKind::Bonuses, SendWay::Ftp,
         [](RemoteSite& s) { s.session.dirs.InterDir.clear(); },
         "Wysłanie premii niemożliwe !|Brak możliwości wykorzystania protokołu ftp ! \nWysyłanie "
         "anulowano."},
        {"no outgoing server", SendKind::Monthly, SendWay::Mail,
         [](RemoteSite& s) { s.session.settings.SerwerPocztyWychodzacej.clear(); },
         "Wysyłka przez Internet niemożliwa !|Nie określono serwera poczty wychodzącej !"},
        {"no overtime", SendKind::Overtime, SendWay::Ftp, [](RemoteSite&) {},
         "Uwaga !|Nie ma żadnych godzin nadpracowanych do wysłania  !"},
        {"old year", SendKind::Monthly, SendWay::Ftp,
         [](RemoteSite& s) {
             // Sending date moved into the following year, past January, so the April package no
             // longer counts as current.
             s.now.today = {2027, 3, 1};
         },
         "Wysyłka niemożliwa !|Można wysyłać jedynie paczki miesięcznych paczek z bieżącego roku "
         "!\n\n"
         "Dozwolone jest również wysłanie w styczniu\npaczek za grudzień roku poprzedniego."},
        {"bonuses open", SendKind::Bonuses, SendWay::Mail,
         [](RemoteSite& s) { s.setAbsenceHeader("Nag_prem.dbf", "O", 0); },
         "Wydział siódmy|Najpierw należy zamknąć paczkę premii za Kwiecień 2026 r. !\nWysyłanie "
         "anulowano."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteSite site;
        c.change(site);
        EXPECT_FALSE(site.send(c.kind, c.way));
        EXPECT_EQ(lastMessage(site.prompter), c.message);
        // No prompt recorded proves each refusal came before the password was asked.
        EXPECT_TRUE(site.prompts.empty());
    }
}

} // namespace
} // namespace sendtest
