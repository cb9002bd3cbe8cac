// The rules of the configuration dialog: the checks of saving with their messages
// and fields, what Konfig holds afterwards (read back by an independent reader),
// the automatic changes, the directory questions and the session's update.
#include "KonfigRules.h"
#include "KonfigSite.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace ewidor;
using namespace konfigtest;
namespace fs = std::filesystem;

namespace {

using Msg = std::pair<std::string, std::string>;

// Copies (title, text) pairs so EXPECT_EQ can compare the whole message sequence against a literal
// vector and print both sides on a mismatch.
std::vector<Msg> shown(const ScriptedPrompter& p) {
    std::vector<Msg> out;
    for (const auto& e : p.messages())
        out.emplace_back(e.title, e.text);
    return out;
}

// site is declared before rules, so it is constructed first and rules can take its session and
// prompter; the constructor calls Open so the form holds the stored configuration before a test
// edits it.
struct Rules {
    KonfigSite site;
    KonfigRules rules{site.session(), site.prompter()};
    // updater is passed to KonfigSite; whether it is installed decides if the update section is
    // written at all, as UpdatePageOnlyWithTheUpdater shows.
    explicit Rules(bool updater = false) : site(updater) { rules.Open(); }
    // Every switch on and every field filled as a valid form.
    void allOn() {
        Settings& v = rules.Values();
        v.Internet = v.FTP = v.PROXY = v.MoznaAkt = v.PROXYAkt = true;
        v.SerwerAkt = "ftp.centrala";
        v.UserAkt = "aktualizacje";
        v.SerwerPROXYAkt = "proxy.lan";
        v.UserPROXYAkt = "posrednik";
        // Editing Values does not by itself enable saving; MarkChanged does, which is why the
        // tests call it after their edits.
        rules.MarkChanged();
    }
};

// The two spaces before the exclamation mark belong to the message, which is compared exactly.
const char* const kPortSmtp = "Błędnie określony port SMTP  !";

} // namespace

// One numeric field case: the control addressed through Number, the text typed into it, the
// expected error (an empty string when the save must succeed), and the page the failure must point
// at.
struct FieldCase {
    const char* control;
    const char* text;
    const char* message; // empty: accepted
    KonfigPage page;
};

// Lets gtest name a failing parameter by its control and text instead of dumping the struct's
// bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.control << "=\"" << c.text << "\"";
}

class KonfigFieldCheck : public testing::TestWithParam<FieldCase> {};

// Starts from allOn with the updater, so every page is switched on and checked; only the field
// under test is made wrong.
TEST_P(KonfigFieldCheck, RefusesWithItsMessageOrSaves) {
    const FieldCase& c = GetParam();
    Rules r(true);
    r.allOn();
    r.rules.Number(c.control) = c.text;
    auto outcome = r.rules.Save(nullptr);
    if (std::string(c.message).empty()) {
        // On an unexpected refusal, the streamed first message shows the reason.
        EXPECT_EQ(outcome, KonfigRules::Outcome::Saved) << shown(r.site.prompter()).front().second;
        EXPECT_TRUE(shown(r.site.prompter()).empty());
        return;
    }
    EXPECT_EQ(outcome, KonfigRules::Outcome::Refused);
    EXPECT_EQ(shown(r.site.prompter()), (std::vector<Msg>{{"Błąd !", c.message}}));
    ASSERT_TRUE(r.rules.LastFailure());
    EXPECT_EQ(r.rules.LastFailure()->control, c.control);
    EXPECT_EQ(r.rules.LastFailure()->page, c.page);
    // "30" is the stored password period. Checking it after every refusal, including those on mail
    // and FTP pages, shows that no part of the form reached the file.
    EXPECT_EQ(r.site.read()["Lokalne"]["IleDniHasla"], "30") << "a refused save writes nothing";
}

// The boundaries the cases pin: ports accept 0 and 65499 but refuse -1 and 65500; an empty port is
// refused; timeouts refuse letters and an embedded space ("4 000"); the password period accepts
// 100 and refuses 19 and 101.
INSTANTIATE_TEST_SUITE_P(
    Numbers, KonfigFieldCheck,
    testing::Values(
        FieldCase{"EdPortSMTP", "65500", kPortSmtp, KonfigPage::Poczta},
        FieldCase{"EdPortSMTP", "65499", "", KonfigPage::Poczta},
        FieldCase{"EdPortSMTP", "-1", kPortSmtp, KonfigPage::Poczta},
        FieldCase{"EdPortSMTP", "0", "", KonfigPage::Poczta},
        FieldCase{"EdTimeOutSMTP", "4a", "Błędnie określony TimeOut SMTP  !", KonfigPage::Poczta},
        FieldCase{"EdPortPOP3", "", "Błędnie określony port POP3  !", KonfigPage::Poczta},
        FieldCase{"EdTimeOutPOP3", "4 000", "Błędnie określony TimeOut POP3  !",
                  KonfigPage::Poczta},
        FieldCase{"EdPortFtp", "65500", "Błędnie określony port FTP  !", KonfigPage::Ftp},
        FieldCase{"EdTimeOutFTP", "4a", "Błędnie określony TimeOut FTP  !", KonfigPage::Ftp},
        FieldCase{"EdPortPROXY", "x", "Błędnie określony port PROXY  !", KonfigPage::Ftp},
        FieldCase{"EdPortFtpAkt", "65500", "Błędnie określony port FTP  !",
                  KonfigPage::Aktualizacja},
        FieldCase{"EdTimeOutFTPAkt", "4a", "Błędnie określony TimeOut FTP  !",
                  KonfigPage::Aktualizacja},
        FieldCase{
            "EdIleDni", "19",
            "Błędnie określony okres ważności hasła  !\n   Dopuszalne wartości od 20 do 100 dni.",
            KonfigPage::Lokalne},
        FieldCase{
            "EdIleDni", "101",
            "Błędnie określony okres ważności hasła  !\n   Dopuszalne wartości od 20 do 100 dni.",
            KonfigPage::Lokalne},
        FieldCase{"EdIleDni", "100", "", KonfigPage::Lokalne}));

// change edits one value of the full form. A null message means only the failing control is
// checked, not the shown text.
struct TextCase {
    const char* name;
    std::function<void(Settings&)> change;
    const char* message;
    const char* control;
};

// Each case empties one text field of an otherwise valid form, with the updater present. The FTP
// server accepts no lone space, and the update page's fields are checked too. The last case shows
// which check runs first.
TEST(KonfigRules, EmptyTransferFieldsAreRefusedInOrder) {
    const TextCase cases[] = {
        {"server", [](Settings& v) { v.Serwer = " "; },
         "Umożliwiono korzystanie z ftp, a nie określono serwera FTP  !", "EdHostFtp"},
        {"user", [](Settings& v) { v.User.clear(); }, "Nie określono użytkownika FTP  !",
         "EdUserFtp"},
        {"proxy server", [](Settings& v) { v.SerwerPROXY.clear(); },
         "Nie określono serwera PROXY  !", "EdHostPROXY"},
        {"proxy user", [](Settings& v) { v.UserPROXY.clear(); },
         "Nie określono użytkownika PROXY  !", "EdUserPROXY"},
        {"update server", [](Settings& v) { v.SerwerAkt.clear(); },
         "Umożliwiono korzystanie z ftp, a nie określono serwera FTP  !", "EdHostFtpAkt"},
        {"update proxy user", [](Settings& v) { v.UserPROXYAkt.clear(); },
         "Nie określono użytkownika PROXY  !", "EdUserPROXYAkt"},
        // The password period is checked before the ports.
        {"first check first", [](Settings& v) { v.Serwer.clear(); }, nullptr, "EdIleDni"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rules r(true);
        r.allOn();
        c.change(r.rules.Values());
        // The period becomes 5, below the minimum of 20, while the FTP server is also empty; the
        // failure must name EdIleDni, so the period is checked before the transfer fields.
        if (!c.message) r.rules.Number("EdIleDni") = "5";
        EXPECT_EQ(r.rules.Save(nullptr), KonfigRules::Outcome::Refused);
        ASSERT_TRUE(r.rules.LastFailure());
        EXPECT_EQ(r.rules.LastFailure()->control, c.control);
        if (c.message) {
            EXPECT_EQ(shown(r.site.prompter()), (std::vector<Msg>{{"Błąd !", c.message}}));
        }
    }
}

// With mail and FTP switched off and password forcing off, invalid text in their numeric fields is
// not checked, the save succeeds, and their sections are dropped from the file.
TEST(KonfigRules, SwitchedOffPagesAreNotCheckedAndTheirSectionsErased) {
    Rules r;
    Settings& v = r.rules.Values();
    v.Internet = v.FTP = false;
    v.ForsowanieHasla = false;
    for (const char* control : {"EdPortSMTP", "EdTimeOutPOP3", "EdPortFtp", "EdIleDni"})
        r.rules.Number(control) = "4a";
    r.rules.MarkChanged();
    ASSERT_EQ(r.rules.Save(nullptr), KonfigRules::Outcome::Saved);
    EXPECT_TRUE(shown(r.site.prompter()).empty())
        << "no restart message without a change of directories";
    Sections konfig = r.site.read();
    EXPECT_EQ(konfig.count("Internet"), 0u);
    EXPECT_EQ(konfig.count("FTP"), 0u);
    EXPECT_EQ(konfig.count("Aktualizacja"), 0u) << "no updater, no update section";
    // With forcing off, the period is stored as "0" even though its field held "4a".
    EXPECT_EQ(konfig["Lokalne"]["IleDniHasla"], "0");
    EXPECT_EQ(konfig["Lokalne"]["ForsowanieHasla"], "0");
    EXPECT_EQ(konfig["Instalacja"]["Wlasciciel"], "Zakład Łączności") << "other sections are kept";
    EXPECT_EQ(konfig["Katalogi"]["KwiecienKoncemRoku"], "0") << "written back unchanged";
    EXPECT_EQ(r.site.session().settings.IleDniHasla, 0);
    EXPECT_FALSE(r.site.session().settings.Internet);
}

// PROXY off drops its five keys. Katalog was emptied, and an empty text drops its key as well,
// while the other FTP keys stay.
TEST(KonfigRules, ProxyOffRemovesTheFiveProxyKeysAndEmptyTextsTheirKeys) {
    Rules r;
    Settings& v = r.rules.Values();
    v.PROXY = false;
    v.Katalog.clear();
    v.User = "Łukasz";
    r.rules.MarkChanged();
    ASSERT_EQ(r.rules.Save(nullptr), KonfigRules::Outcome::Saved);
    Sections konfig = r.site.read();
    const auto& ftp = konfig["FTP"];
    for (const char* key :
         {"SerwerPROXY", "PortPROXY", "UserPROXY", "HasPROXY", "TypPROXY", "Katalog"})
        EXPECT_EQ(ftp.count(key), 0u) << key;
    EXPECT_EQ(ftp.at("PROXY"), "0");
    EXPECT_EQ(ftp.at("Serwer"), "ftp.centrala");
    EXPECT_EQ(ftp.at("User"), "Łukasz") << "read back through cp1250";
    EXPECT_EQ(ftp.at("PortFTP"), "21");
    // In the raw file, Ł is the single cp1250 byte 0xA3, and lines end with CR LF.
    EXPECT_NE(testsupport::readFile(r.site.konfigPath()).find("User=\xa3ukasz\r\n"),
              std::string::npos);
    // Mail is left on in this test, so its section is written with every key, the port included.
    EXPECT_EQ(konfig["Internet"]["PortSMTP"], "25") << "e-mail on: every key written";
}

TEST(KonfigRules, ProxyOnKeepsItsKeys) {
    Rules r;
    r.rules.MarkChanged();
    ASSERT_EQ(r.rules.Save(nullptr), KonfigRules::Outcome::Saved);
    auto ftp = r.site.read()["FTP"];
    EXPECT_EQ(ftp["SerwerPROXY"], "proxy.lan");
    EXPECT_EQ(ftp["PortPROXY"], "3128");
    EXPECT_EQ(ftp["HasPROXY"], "tajne");
    EXPECT_EQ(ftp["TypPROXY"], "2");
}

// AddressLeft fills a mail server from the address only when that server is empty, as the third
// case keeps "poczta.lan". The table fixes which addresses give the bare domain and which give
// smtp./pop3. prefixes, with the letter case kept; an address without @ fills nothing.
TEST(KonfigRules, AddressFillsOnlyEmptyServers) {
    struct Case {
        const char* address;
        const char* outgoing;
        const char* incoming;
        const char* wantOutgoing;
        const char* wantIncoming;
    };
    const Case cases[] = {
        {"jan.kowalski@firma.com.pl", "", "", "firma.com.pl", "firma.com.pl"},
        {"biuro@Przyklad.pl", "", "", "smtp.Przyklad.pl", "pop3.Przyklad.pl"},
        {"biuro@przyklad.com.pl", "poczta.lan", "", "poczta.lan", "pop3.przyklad.com.pl"},
        {"bez-malpy", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Rules r;
        Settings& v = r.rules.Values();
        v.EMailSkrzynki = c.address;
        v.SerwerPocztyWychodzacej = c.outgoing;
        v.SerwerPocztyPrzychodzacej = c.incoming;
        r.rules.AddressLeft();
        EXPECT_EQ(v.SerwerPocztyWychodzacej, c.wantOutgoing);
        EXPECT_EQ(v.SerwerPocztyPrzychodzacej, c.wantIncoming);
    }
}

// The address check runs only while mail is on. Its message is titled "Uwaga !" rather than "Błąd
// !", and with Internet off the same form saves.
TEST(KonfigRules, AddressWithoutAtIsRefusedOnlyWithMailOn) {
    Rules r;
    r.rules.Values().EMailSkrzynki = "biuro.przyklad.pl";
    r.rules.MarkChanged();
    EXPECT_EQ(r.rules.Save(nullptr), KonfigRules::Outcome::Refused);
    EXPECT_EQ(shown(r.site.prompter()),
              (std::vector<Msg>{{"Uwaga !", "Niepoprawny adres internetowy !"}}));
    EXPECT_EQ(r.rules.LastFailure()->control, "EdAdres");
    r.rules.Values().Internet = false;
    EXPECT_EQ(r.rules.Save(nullptr), KonfigRules::Outcome::Saved);
}

// The SSL boxes set 465 and 995, and MailStandard restores 25 and 110 and clears both SSL flags.
// FtpStandard resets only its own page: for Ftp, PassiveMode becomes true and PROXY false, while
// PassiveModeAkt stays false and PROXYAkt true, and the reverse for Aktualizacja.
TEST(KonfigRules, SslBoxesAndStandardButtonsSetPorts) {
    Rules r(true);
    r.rules.SetSmtpSsl(true);
    r.rules.SetPop3Ssl(true);
    EXPECT_EQ(r.rules.Number("EdPortSMTP"), "465");
    EXPECT_EQ(r.rules.Number("EdPortPOP3"), "995");
    // Ticking an SSL box counts as a change, so saving becomes possible without MarkChanged.
    EXPECT_TRUE(r.rules.SaveEnabled());
    r.rules.MailStandard();
    EXPECT_EQ(r.rules.Number("EdPortSMTP"), "25");
    EXPECT_EQ(r.rules.Number("EdPortPOP3"), "110");
    EXPECT_FALSE(r.rules.Values().SMTPSSL || r.rules.Values().POP3SSL);
    for (auto [page, suffix] :
         {std::pair{KonfigPage::Ftp, ""}, {KonfigPage::Aktualizacja, "Akt"}}) {
        Settings& v = r.rules.Values();
        r.rules.Number(std::string("EdPortFtp") + suffix) = "2121";
        r.rules.Number(std::string("EdTimeOutFTP") + suffix) = "9";
        v.PassiveMode = v.PassiveModeAkt = false;
        v.PROXY = v.PROXYAkt = true;
        r.rules.FtpStandard(page);
        EXPECT_EQ(r.rules.Number(std::string("EdPortFtp") + suffix), "21");
        EXPECT_EQ(r.rules.Number(std::string("EdTimeOutFTP") + suffix), "5000");
        bool ftp = page == KonfigPage::Ftp;
        EXPECT_EQ(v.PassiveMode, ftp);
        EXPECT_EQ(v.PROXY, !ftp);
        EXPECT_EQ(v.PassiveModeAkt, !ftp);
        EXPECT_EQ(v.PROXYAkt, ftp);
    }
}

// The first folder answer, INNE, fails the BAZY_CT test and is refused with its path in the
// message; the second is accepted. A changed directory makes the save end with the restart notice.
// A cleared headquarters path writes no ZbioryCentrali key, empties HqFilesDir and turns off LAN
// fetch. TargetDir gains a trailing slash.
TEST(KonfigRules, ChosenDirectoriesAreTestedAndNeedARestart) {
    Rules r;
    std::string other = r.site.systemDir() + "INNE/";
    fs::create_directories(other);
    r.site.prompter().AnswerFolder(other);
    r.site.prompter().AnswerFolder(r.site.systemDir() + "BAZY_CT");
    r.rules.ChooseDirectory(KonfigDir::BazyCt);
    EXPECT_EQ(
        shown(r.site.prompter()),
        (std::vector<Msg>{
            {"Błąd !",
             other + "\n\n    To nie jest ten katalog !\nProszę wybrać właściwy katalog !"}}));
    EXPECT_EQ(r.site.prompter().entries().front().title,
              "Proszę wskazać położenie katalogu BAZY_CT");
    EXPECT_TRUE(r.rules.DirsChanged());
    r.rules.ClearHqPath(KonfigDir::ExportCt);
    EXPECT_EQ(r.rules.DirText(KonfigDir::ExportCt), "Niedostępny lokalnie");
    ASSERT_EQ(r.rules.Save(nullptr), KonfigRules::Outcome::Saved);
    EXPECT_EQ(shown(r.site.prompter()).back(),
              Msg("Uwaga - Zapisano zmiany konfiguracji !",
                  "Aby dokonane zmiany odniosły skutek należy zakończyć pracę programu i uruchomić "
                  "go ponownie !"));
    EXPECT_EQ(r.site.read()["Katalogi"].count("ZbioryCentrali"), 0u);
    EXPECT_TRUE(r.site.session().dirs.HqFilesDir.empty());
    EXPECT_FALSE(r.site.session().LanFetchEnabled);
    EXPECT_EQ(r.site.session().dirs.TargetDir, r.site.systemDir() + "BAZY_CT/");
}

// Each question starts from the directory's current value. A cleared export path starts at the
// parent folder of BAZY_CT, here systemDir. With BAZY_CT also cleared, the start is empty.
TEST(KonfigRules, FolderQuestionStartsFromTheCurrentValueOrBesideBazyCt) {
    Rules r;
    r.rules.ClearHqPath(KonfigDir::ExportCt);
    // One cancelled answer for each of the three questions below.
    for (int i = 0; i < 3; ++i)
        r.site.prompter().AnswerFolder(std::nullopt);
    r.rules.ChooseDirectory(KonfigDir::BazyK);
    r.rules.ChooseDirectory(KonfigDir::ExportCt); // no value: beside BAZY_CT
    r.rules.ClearHqPath(KonfigDir::BazyCt);
    r.rules.ChooseDirectory(KonfigDir::ExportCt); // nothing to start from
    std::vector<std::string> starts;
    for (const auto& e : r.site.prompter().entries())
        if (e.kind == ScriptedPrompter::Kind::Folder) starts.push_back(e.start);
    EXPECT_EQ(starts, (std::vector<std::string>{r.site.dataRoot(), r.site.systemDir(), ""}));
}

// Without Kos.dbf the data root fails its test. Cancelling the question then leaves the root
// undefined, and saving stays disabled even after MarkChanged.
TEST(KonfigRules, CancelledDataRootQuestionLeavesAnInvalidRootUndefined) {
    Rules r;
    fs::remove(r.site.dataRoot() + "Kos.dbf");
    r.site.prompter().AnswerFolder(std::nullopt);
    r.rules.MarkChanged();
    r.rules.ChooseDirectory(KonfigDir::BazyK);
    EXPECT_EQ(
        shown(r.site.prompter()),
        (std::vector<Msg>{
            {"Uwaga !",
             "Nie można zapisać takiej konfiguracji !\n\nNie określono położenia baz systemu !"}}));
    EXPECT_FALSE(r.rules.RootDefined());
    EXPECT_FALSE(r.rules.SaveEnabled());
    EXPECT_EQ(r.rules.DirText(KonfigDir::BazyK), "Nieokreślony !!!");
}

TEST(KonfigRules, DataRootFailingItsTestIsRefusedOnSave) {
    Rules r;
    // EXPORTCT exists but is not a BAZY_K folder, so the root fails its test only when the save
    // checks it, and the failure points at the Katalogi page.
    r.rules.Values().BazySystemuEwidor = r.site.systemDir() + "EXPORTCT/";
    r.rules.MarkChanged();
    EXPECT_EQ(r.rules.Save(nullptr), KonfigRules::Outcome::Refused);
    EXPECT_EQ(
        shown(r.site.prompter()),
        (std::vector<Msg>{{"Błąd !", "Błędnie określona ścieżka dostępu do katalogu BAZY_K  !"}}));
    EXPECT_EQ(r.rules.LastFailure()->page, KonfigPage::Katalogi);
}

TEST(KonfigRules, FailedWriteLeavesFileAndSessionAsTheyWere) {
    Rules r;
    std::string before = testsupport::readFile(r.site.konfigPath());
    // A directory at the path the save writes to first makes the write fail. The outcome is
    // NotWritten, the file keeps its bytes and the session keeps its old values.
    fs::create_directories(r.site.konfigPath() +
                           ".nowy/x"); // another desktop's leftover in the way
    r.rules.Values().Barborka = true;
    r.rules.MarkChanged();
    EXPECT_EQ(r.rules.Save(nullptr), KonfigRules::Outcome::NotWritten);
    EXPECT_EQ(shown(r.site.prompter()),
              (std::vector<Msg>{
                  {"Konflikt sieciowy !",
                   "    Nie zapisano dokonanych zmian !\nInny użytkownik konfiguruje system !"}}));
    EXPECT_EQ(testsupport::readFile(r.site.konfigPath()), before);
    EXPECT_FALSE(r.site.session().settings.Barborka);
}

TEST(KonfigRules, SavedSettingsReachTheSession) {
    Rules r;
    // A KonfLok file is present before the save, which removes it.
    testsupport::writeFile(r.site.systemDir() + "KonfLok", "[Katalogi]\r\n");
    r.rules.Values().Barborka = true;
    r.rules.Values().EwidencjaNadpracowanych = false;
    r.rules.Number("EdPortSMTP") = "587";
    r.rules.MarkChanged();
    ASSERT_EQ(r.rules.Save(nullptr), KonfigRules::Outcome::Saved);
    const Session& s = r.site.session();
    EXPECT_TRUE(s.settings.Barborka);
    EXPECT_FALSE(s.settings.EwidencjaNadpracowanych);
    EXPECT_EQ(s.settings.PortSMTP, 587);
    // Barborka on adds 4 December to the session's holidays right after saving.
    EXPECT_TRUE(s.holidays.IsHoliday(std::chrono::year{2026} / std::chrono::December / 4));
    EXPECT_FALSE(fs::exists(r.site.systemDir() + "KonfLok"));
    EXPECT_EQ(r.site.read()["Lokalne"]["Barborka"], "1");
}

// allOn with the update proxy switched off: the update section exists only with the updater, and
// then without the update proxy keys.
TEST(KonfigRules, UpdatePageOnlyWithTheUpdater) {
    for (bool updater : {false, true}) {
        SCOPED_TRACE(updater);
        Rules r(updater);
        r.allOn();
        r.rules.Values().PROXYAkt = false;
        ASSERT_EQ(r.rules.Save(nullptr), KonfigRules::Outcome::Saved);
        Sections konfig = r.site.read();
        EXPECT_EQ(konfig.count("Aktualizacja"), updater ? 1u : 0u);
        if (updater) {
            EXPECT_EQ(konfig["Aktualizacja"]["SerwerAkt"], "ftp.centrala");
            EXPECT_EQ(konfig["Aktualizacja"].count("SerwerPROXYAkt"), 0u);
        }
    }
}

// Cancel warns only after a change. On an untouched form it shows nothing, and saving stays
// disabled.
TEST(KonfigRules, CancelWarnsOnlyAfterAChange) {
    Rules r;
    r.rules.Cancel();
    EXPECT_TRUE(shown(r.site.prompter()).empty());
    EXPECT_FALSE(r.rules.SaveEnabled());
    r.rules.MarkChanged();
    r.rules.Cancel();
    EXPECT_EQ(shown(r.site.prompter()),
              (std::vector<Msg>{{"Uwaga !", "Nie zapisano dokonanych zmian !"}}));
}

// A site that is not configured, or is misconfigured, opens for anyone. A configured one opens
// only for a signed-in user holding the Konfig right.
TEST(KonfigRules, MayOpenByRightOrUnconfiguredSite) {
    struct Case {
        InstallState state;
        bool signedIn, right, open;
    };
    const Case cases[] = {{InstallState::NotConfigured, false, false, true},
                          {InstallState::Misconfigured, false, false, true},
                          {InstallState::Configured, false, false, false},
                          {InstallState::Configured, true, false, false},
                          {InstallState::Configured, true, true, true}};
    for (const Case& c : cases) {
        Session s;
        s.State = c.state;
        UserRecord u;
        u.rights.Konfig = c.right;
        s.Users = {u};
        // -2 is what these cases use for no signed-in user; 0 points at the one user record.
        s.CurrentUser = c.signedIn ? 0 : -2;
        EXPECT_EQ(KonfigRules::MayOpen(s), c.open) << int(c.state) << c.signedIn << c.right;
    }
}
