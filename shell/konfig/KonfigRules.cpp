/*
 * Holds the configuration dialog's working copy of Settings, with number fields kept as typed
 * text, and turns each user action into a change of that copy plus change marks. Open must come
 * first: it copies the session settings, fills the number texts and resets the marks, and Number
 * throws for any control not loaded by it. Directory questions accept a folder only when its path
 * carries the kind's marker and, for the data roots, the expected tables. Save runs the field
 * checks, the data root and address tests, turns the number texts into the settings to write,
 * replaces Konfig through a temporary file and then reloads the session from what was written.
 */
#include "KonfigRules.h"

#include "Access.h"
#include "CodePage.h"
#include "Field.h"
#include "IniFile.h"
#include "Paths.h"
#include "ProgramUpdate.h"
#include "Startup.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace ewidor {
namespace {

// Titles of the refusal and warning messages.
constexpr const char* kError = "Błąd !";
constexpr const char* kWarning = "Uwaga !";

// The text keys of the dialog: an empty one is removed from Konfig.
const std::vector<std::pair<const char*, const char*>> kTextKeys = {
    {"Katalogi", "BazySystemuEwidor"},
    {"Katalogi", "ZbioryCentrali"},
    {"Katalogi", "BazyDocelowe"},
    {"Internet", "EMailSkrzynki"},
    {"Internet", "SerwerPocztyWychodzacej"},
    {"Internet", "SerwerPocztyPrzychodzacej"},
    {"FTP", "Serwer"},
    {"FTP", "User"},
    {"FTP", "Katalog"},
    {"FTP", "SerwerPROXY"},
    {"FTP", "UserPROXY"},
    {"FTP", "HasPROXY"},
    {"Aktualizacja", "SerwerAkt"},
    {"Aktualizacja", "UserAkt"},
    {"Aktualizacja", "KatalogAkt"},
    {"Aktualizacja", "SerwerPROXYAkt"},
    {"Aktualizacja", "UserPROXYAkt"},
    {"Aktualizacja", "HasPROXYAkt"},
};

// The FTP page and the update page: the same controls and checks on their own keys.
struct Transfer {
    // Member pointers let one checkTransfer and one FtpStandard serve both pages; the suffix is
    // appended to control names, e.g. "EdPortFtp" + "Akt" gives "EdPortFtpAkt".
    KonfigPage page;
    bool Settings::*on;
    std::string Settings::*server;
    std::string Settings::*user;
    bool Settings::*passive;
    bool Settings::*proxy;
    std::string Settings::*proxyServer;
    std::string Settings::*proxyUser;
    const char* suffix; // of the page's control names
};

const Transfer kFtp{KonfigPage::Ftp,        &Settings::FTP,         &Settings::Serwer,
                    &Settings::User,        &Settings::PassiveMode, &Settings::PROXY,
                    &Settings::SerwerPROXY, &Settings::UserPROXY,   ""};
const Transfer kAkt{KonfigPage::Aktualizacja,  &Settings::MoznaAkt,       &Settings::SerwerAkt,
                    &Settings::UserAkt,        &Settings::PassiveModeAkt, &Settings::PROXYAkt,
                    &Settings::SerwerPROXYAkt, &Settings::UserPROXYAkt,   "Akt"};

// The upper-case folder name looked for in a path of that kind.
const char* kindName(KonfigDir kind) {
    switch (kind) {
    case KonfigDir::BazyK:
        return "BAZY_K";
    case KonfigDir::BazyCt:
        return "BAZY_CT";
    case KonfigDir::ExportCt:
        return "EXPORTCT";
    }
    return "";
}

// A whole number, digits only, within [low, high].
bool wholeNumberIn(const std::string& text, int low, int high) {
    // Digits only after trimming, so signs, inner spaces and letters fail; from_chars also rejects
    // values too large for int. Example with [20, 100]: " 30 " passes, "4a" and "101" fail.
    std::string t = trim(text);
    if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && ptr == t.data() + t.size() && value >= low && value <= high;
}

bool validPort(const std::string& text) {
    // The same range serves both the port and the timeout fields in the checks.
    return wholeNumberIn(text, 0, 65499);
}

// Lenient parse: stops at the first non-digit and leaves 0 when nothing parses, e.g. "12x" gives
// 12 and "" gives 0. Fields that Check skipped reach the file through this.
int numberOf(const std::string& text) {
    std::string t = trim(text);
    int value = 0;
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

bool directoryPresent(const std::string& path) {
    // A blank path counts as absent without being passed to asDirectory.
    return !path.empty() && directoryExists(asDirectory(path));
}

} // namespace

const std::vector<std::string>& KonfigRules::OwnMailDomains() {
    // Function-local statics are built once, on the first call.
    static const std::vector<std::string> domains = {"przyklad.pl", "przyklad.com.pl"};
    return domains;
}

const std::vector<KonfigBool>& KonfigRules::BoolControls() {
    static const std::vector<KonfigBool> controls = {
        {"JakaBarbor", &Settings::Barborka},
        {"CzyPremia", &Settings::Premia},
        {"MoznaZmienicProcent", &Settings::ProcentChorobowego},
        {"SprawdzHarm", &Settings::SprawdzacHarmonogramy},
        {"JestMacZlec", &Settings::JestMacierzysteZlecenie},
        {"UrlopyDoRK", &Settings::UrlopyDoRozdzielnika},
        {"ZwolnDoRK", &Settings::ZwolnieniaDoRozdzielnika},
        {"Dodatek50", &Settings::JestDodatek50},
        {"SetekEdycja", &Settings::MoznaEdytowacSetki},
        {"UrlopySprawdz", &Settings::KontrolowacUrlopy},
        {"Blokuj120", &Settings::BlokadaPonad120},
        {"Nadpracowane", &Settings::EwidencjaNadpracowanych},
        {"SobotaSwie", &Settings::SobotySwiateczne},
        {"DodatkiZmian", &Settings::DodatekSwDodatkoweDniWolne},
        {"ForcePass", &Settings::ForsowanieHasla},
        {"KwotEdycjaBox", &Settings::EdycjaKwot},
        {"InterDostep", &Settings::Internet},
        {"BoxSMTPSSL", &Settings::SMTPSSL},
        {"BoxAutoryzacja", &Settings::SMTPAutoryzacja},
        {"BoxPOP3SSL", &Settings::POP3SSL},
        {"Boxftp", &Settings::FTP},
        {"BoxFtpPassive", &Settings::PassiveMode},
        {"BoxFtpProxy", &Settings::PROXY},
        {"BoxAktual", &Settings::MoznaAkt},
        {"BoxFtpPassiveAkt", &Settings::PassiveModeAkt},
        {"BoxFtpProxyAkt", &Settings::PROXYAkt},
    };
    return controls;
}

const std::vector<KonfigText>& KonfigRules::TextControls() {
    static const std::vector<KonfigText> controls = {
        {"EdAdres", &Settings::EMailSkrzynki},
        {"EdWych", &Settings::SerwerPocztyWychodzacej},
        {"EdPrzych", &Settings::SerwerPocztyPrzychodzacej},
        {"EdHostFtp", &Settings::Serwer},
        {"EdkatalFtp", &Settings::Katalog},
        {"EdUserFtp", &Settings::User},
        {"EdHostPROXY", &Settings::SerwerPROXY},
        {"EdUserPROXY", &Settings::UserPROXY},
        {"EdHasloPROXY", &Settings::HasPROXY},
        {"EdHostFtpAkt", &Settings::SerwerAkt},
        {"EdkatalFtpAkt", &Settings::KatalogAkt},
        {"EdUserFtpAkt", &Settings::UserAkt},
        {"EdHostPROXYAkt", &Settings::SerwerPROXYAkt},
        {"EdUserPROXYAkt", &Settings::UserPROXYAkt},
        {"EdHasloPROXYAkt", &Settings::HasPROXYAkt},
    };
    return controls;
}

const std::vector<KonfigNumber>& KonfigRules::NumberControls() {
    static const std::vector<KonfigNumber> controls = {
        {"EdIleDni", KonfigPage::Lokalne, &Settings::IleDniHasla},
        {"EdPortSMTP", KonfigPage::Poczta, &Settings::PortSMTP},
        {"EdTimeOutSMTP", KonfigPage::Poczta, &Settings::TimeOutSMTP},
        {"EdPortPOP3", KonfigPage::Poczta, &Settings::PortPOP3},
        {"EdTimeOutPOP3", KonfigPage::Poczta, &Settings::TimeOutPOP3},
        {"EdPortFtp", KonfigPage::Ftp, &Settings::PortFTP},
        {"EdTimeOutFTP", KonfigPage::Ftp, &Settings::TimeOutFTP},
        {"EdPortPROXY", KonfigPage::Ftp, &Settings::PortPROXY},
        {"EdPortFtpAkt", KonfigPage::Aktualizacja, &Settings::PortAkt},
        {"EdTimeOutFTPAkt", KonfigPage::Aktualizacja, &Settings::TimeOutAkt},
        {"EdPortPROXYAkt", KonfigPage::Aktualizacja, &Settings::PortPROXYAkt},
    };
    return controls;
}

const std::vector<const char*>& KonfigRules::ProxyKeys(KonfigPage page) {
    static const std::vector<const char*> ftp = {"SerwerPROXY", "PortPROXY", "UserPROXY",
                                                 "HasPROXY", "TypPROXY"};
    static const std::vector<const char*> akt = {"SerwerPROXYAkt", "PortPROXYAkt", "UserPROXYAkt",
                                                 "HasPROXYAkt", "TypPROXYAkt"};
    // Any page other than Aktualizacja gets the FTP keys.
    return page == KonfigPage::Aktualizacja ? akt : ftp;
}

bool KonfigRules::MayOpen(const Session& session) {
    // An installation that is not yet configured may be configured by anyone; otherwise the Konfig
    // right is required.
    return session.State != InstallState::Configured ||
           Access::Allows(session, &Rights::Konfig, {.validity = false});
}

bool KonfigRules::MayWork() const {
    // Same rule as MayOpen, but asked through the prompter so the user can be told the reason.
    return session_.State != InstallState::Configured ||
           Access::Holds(session_, prompter_, &Rights::Konfig, {.validity = false});
}

void KonfigRules::Open() {
    // Every later edit works on this copy; the session changes only in updateSession after a
    // successful write.
    values_ = session_.settings;
    numbers_.clear();
    for (const KonfigNumber& n : NumberControls())
        numbers_.emplace_back(n.control, std::to_string(values_.*n.member));
    dirsChanged_ = settingsChanged_ = false;
    // A stored data root that no longer holds its tables leaves the root undefined, so saving
    // stays disabled until a fitting folder is chosen.
    rootDefined_ = FitsKind(KonfigDir::BazyK, values_.BazySystemuEwidor);
    failure_.reset();
}

std::string& KonfigRules::Number(const std::string& control) {
    // Shares the lookup of the const overload; casting the constness away is sound because
    // numbers_ belongs to this non-const object.
    return const_cast<std::string&>(static_cast<const KonfigRules*>(this)->Number(control));
}

const std::string& KonfigRules::Number(const std::string& control) const {
    // Linear search over the loaded number texts; a name not loaded by Open, or any name before
    // Open, throws.
    for (const auto& [name, text] : numbers_)
        if (name == control) return text;
    throw std::out_of_range("Nieznane pole " + control);
}

bool KonfigRules::UpdatePagePresent() const {
    return ProgramUpdate::UpdaterPresent(session_.dirs.SystemDir);
}

std::string& KonfigRules::dirOf(KonfigDir kind) {
    return const_cast<std::string&>(static_cast<const KonfigRules*>(this)->dirOf(kind));
}

const std::string& KonfigRules::dirOf(KonfigDir kind) const {
    switch (kind) {
    case KonfigDir::BazyK:
        return values_.BazySystemuEwidor;
    case KonfigDir::BazyCt:
        return values_.BazyDocelowe;
    case KonfigDir::ExportCt:
        // ExportCt leaves the switch and falls through to ZbioryCentrali below, while BazyCt maps
        // to BazyDocelowe.
        break;
    }
    return values_.ZbioryCentrali;
}

bool KonfigRules::DirDefined(KonfigDir kind) const {
    // The data root uses the flag kept by Open and ChooseDirectory; the headquarters paths count
    // as defined whenever their text is not blank.
    return kind == KonfigDir::BazyK ? rootDefined_ : !trim(dirOf(kind)).empty();
}

std::string KonfigRules::DirText(KonfigDir kind) const {
    if (DirDefined(kind)) return dirOf(kind);
    return kind == KonfigDir::BazyK ? "Nieokreślony !!!" : "Niedostępny lokalnie";
}

bool KonfigRules::FitsKind(KonfigDir kind, const std::string& path) {
    std::string dir = asDirectory(path);
    std::string marker = std::string(kindName(kind)) + kDelimiter;
    // The path, upper-cased, must contain the kind name followed by kDelimiter. The data root then
    // needs both Jedn.dbf and Kos.dbf and the headquarters root needs Grupy.dbf, each found
    // without regard to case; EXPORTCT needs only the marker.
    if (dir.empty() || xb::upperUtf8(dir).find(marker) == std::string::npos) return false;
    switch (kind) {
    case KonfigDir::BazyK:
        return existsNoCase(dir, "Jedn.dbf") && existsNoCase(dir, "Kos.dbf");
    case KonfigDir::BazyCt:
        return existsNoCase(dir, "Grupy.dbf");
    case KonfigDir::ExportCt:
        return true;
    }
    return false;
}

// The folder question starts from the current value; EXPORTCT without one starts beside
// BAZY_CT, where the headquarters keeps both.
std::string KonfigRules::StartFolder(KonfigDir kind) {
    std::string current = asDirectory(dirOf(kind));
    if (!current.empty() && std::filesystem::is_directory(current)) return current;
    // Only an empty EXPORTCT value goes on to the fallback; any other kind without an existing
    // folder, or an EXPORTCT value naming a missing folder, opens nowhere in particular.
    if (kind != KonfigDir::ExportCt || !current.empty()) return {};
    std::string hq = asDirectory(dirOf(KonfigDir::BazyCt));
    std::string upper = xb::upperUtf8(hq);
    std::string marker = std::string(kindName(KonfigDir::BazyCt)) + kDelimiter;
    size_t at = upper.find(marker);
    if (at == std::string::npos) return {};
    // Cuts the marker out of the headquarters path, so a path ending in BAZY_CT plus the delimiter
    // gives its parent folder.
    std::string beside = hq.substr(0, at) + hq.substr(at + marker.size());
    return std::filesystem::is_directory(beside) ? beside : std::string();
}

void KonfigRules::ChooseDirectory(KonfigDir kind) {
    // Repeats until the user picks a fitting folder, which is stored and marked as a directory
    // change, or cancels.
    for (;;) {
        auto chosen = prompter_.ChooseFolder(
            std::string("Proszę wskazać położenie katalogu ") + kindName(kind), StartFolder(kind));
        if (!chosen) break;
        // No mapped drives here: the chosen folder is its own network form.
        std::string dir = asDirectory(*chosen);
        if (FitsKind(kind, dir)) {
            dirOf(kind) = dir;
            dirsChanged_ = true;
            if (kind == KonfigDir::BazyK) rootDefined_ = true;
            return;
        }
        prompter_.ShowMessage(
            kError, dir + "\n\n    To nie jest ten katalog !\nProszę wybrać właściwy katalog !");
    }
    // After a cancel the data root is checked again: if the stored one does not fit, the warning
    // is shown and saving becomes disabled; a fitting stored root is kept.
    if (kind == KonfigDir::BazyK && !FitsKind(kind, values_.BazySystemuEwidor)) {
        prompter_.ShowMessage(
            kWarning,
            "Nie można zapisać takiej konfiguracji !\n\nNie określono położenia baz systemu !");
        rootDefined_ = false;
    }
}

void KonfigRules::ClearHqPath(KonfigDir kind) {
    // The data root cannot be cleared. Clearing a path that was already blank sets no change mark,
    // so it does not enable saving.
    if (kind == KonfigDir::BazyK) return;
    std::string& path = dirOf(kind);
    if (!trim(path).empty()) dirsChanged_ = true;
    path.clear();
}

void KonfigRules::AddressLeft() {
    const std::string& address = values_.EMailSkrzynki;
    size_t at = address.find('@');
    if (at == std::string::npos) return;
    std::string domain = trim(address.substr(at + 1));
    if (domain.empty()) return;
    bool own = std::any_of(OwnMailDomains().begin(), OwnMailDomains().end(),
                           [&](const std::string& d) { return xb::equalsIgnoreCase(d, domain); });
    if (trim(values_.SerwerPocztyWychodzacej).empty())
        values_.SerwerPocztyWychodzacej = (own ? "smtp." : "") + domain;
    if (trim(values_.SerwerPocztyPrzychodzacej).empty())
        values_.SerwerPocztyPrzychodzacej = (own ? "pop3." : "") + domain;
}

void KonfigRules::SetSmtpSsl(bool on) {
    values_.SMTPSSL = on;
    // The SSL switch resets the port text to the usual port of its mode: 465 or 25 for SMTP, 995
    // or 110 for POP3.
    Number("EdPortSMTP") = on ? "465" : "25";
    settingsChanged_ = true;
}

void KonfigRules::SetPop3Ssl(bool on) {
    values_.POP3SSL = on;
    Number("EdPortPOP3") = on ? "995" : "110";
    settingsChanged_ = true;
}

void KonfigRules::MailStandard() {
    SetSmtpSsl(false);
    SetPop3Ssl(false);
}

void KonfigRules::FtpStandard(KonfigPage page) {
    // Every page other than Aktualizacja takes the FTP settings; the defaults are port 21, timeout
    // 5000, passive mode on and the proxy off.
    const Transfer& t = page == KonfigPage::Aktualizacja ? kAkt : kFtp;
    std::string suffix = t.suffix;
    Number("EdPortFtp" + suffix) = "21";
    Number("EdTimeOutFTP" + suffix) = "5000";
    values_.*t.passive = true;
    values_.*t.proxy = false;
    settingsChanged_ = true;
}

namespace {

// The checks of one transfer page, in the order the user reads them.
std::optional<KonfigFailure>
checkTransfer(const Settings& v, const Transfer& t,
              const std::function<std::string&(const std::string&)>& number) {
    std::string s = t.suffix;
    // The failure names the page's own control, e.g. a missing update server focuses
    // "EdHostFtpAkt" on the Aktualizacja page.
    auto fail = [&](const char* text, const std::string& control) {
        return KonfigFailure{kError, text, t.page, control + s};
    };
    if (trim(v.*t.server).empty())
        return fail("Umożliwiono korzystanie z ftp, a nie określono serwera FTP  !", "EdHostFtp");
    if (trim(v.*t.user).empty()) return fail("Nie określono użytkownika FTP  !", "EdUserFtp");
    if (!validPort(number("EdPortFtp" + s)))
        return fail("Błędnie określony port FTP  !", "EdPortFtp");
    if (!validPort(number("EdTimeOutFTP" + s)))
        return fail("Błędnie określony TimeOut FTP  !", "EdTimeOutFTP");
    // The proxy fields are checked only while the proxy is on.
    if (!(v.*t.proxy)) return std::nullopt;
    if (trim(v.*t.proxyServer).empty())
        return fail("Nie określono serwera PROXY  !", "EdHostPROXY");
    if (!validPort(number("EdPortPROXY" + s)))
        return fail("Błędnie określony port PROXY  !", "EdPortPROXY");
    if (trim(v.*t.proxyUser).empty())
        return fail("Nie określono użytkownika PROXY  !", "EdUserPROXY");
    return std::nullopt;
}

} // namespace

std::optional<KonfigFailure> KonfigRules::Check() {
    // When the password change is not forced, the day count text is set to "0" before any check,
    // so it stays "0" even if a later check refuses the save.
    if (!values_.ForsowanieHasla)
        Number("EdIleDni") = "0";
    else if (!wholeNumberIn(Number("EdIleDni"), 20, 100))
        return KonfigFailure{
            kError,
            "Błędnie określony okres ważności hasła  !\n   Dopuszalne wartości od 20 do 100 dni.",
            KonfigPage::Lokalne, "EdIleDni"};
    // Mail ports and timeouts are checked only while Internet access is on.
    if (values_.Internet) {
        const std::pair<const char*, const char*> mail[] = {
            {"EdPortSMTP", "Błędnie określony port SMTP  !"},
            {"EdTimeOutSMTP", "Błędnie określony TimeOut SMTP  !"},
            {"EdPortPOP3", "Błędnie określony port POP3  !"},
            {"EdTimeOutPOP3", "Błędnie określony TimeOut POP3  !"}};
        for (const auto& [control, text] : mail)
            if (!validPort(Number(control)))
                return KonfigFailure{kError, text, KonfigPage::Poczta, control};
    }
    // Gives checkTransfer write access to the number texts without making it a member.
    auto number = [this](const std::string& control) -> std::string& { return Number(control); };
    if (values_.FTP)
        if (auto f = checkTransfer(values_, kFtp, number)) return f;
    // The update page is checked only when it is shown and enabled, matching what writeKonfig
    // keeps in the file.
    if (UpdatePagePresent() && values_.MoznaAkt)
        if (auto f = checkTransfer(values_, kAkt, number)) return f;
    return std::nullopt;
}

KonfigRules::Outcome KonfigRules::refuse(KonfigFailure failure, WaitIndicator* wait) {
    // The wait indicator is closed before the message, and the failure is kept for LastFailure.
    if (wait) wait->Close();
    prompter_.ShowMessage(failure.title, failure.text);
    failure_ = std::move(failure);
    return Outcome::Refused;
}

std::string KonfigRules::KonfigDirectory() const {
    if (!session_.dirs.SystemDir.empty()) return session_.dirs.SystemDir;
    // Without a SystemDir, the first "BAZY_K" plus delimiter is removed from the data root without
    // regard to case, which gives its parent folder when the root ends in it.
    return replaceFirstNoCase(asDirectory(values_.BazySystemuEwidor),
                              std::string("BAZY_K") + kDelimiter, "");
}

Settings KonfigRules::settingsToWrite() const {
    Settings next = values_;
    for (const KonfigNumber& n : NumberControls())
        next.*n.member = numberOf(Number(n.control));
    // KwiecienKoncemRoku is always taken from the session, so a change of it in the working copy
    // is never written.
    next.KwiecienKoncemRoku = session_.settings.KwiecienKoncemRoku;
    for (std::string* path : {&next.ZbioryCentrali, &next.BazyDocelowe})
        if (!directoryPresent(*path)) path->clear();
    return next;
}

IniFile KonfigRules::writeKonfig(const Settings& next) const {
    std::string path = pathNoCase(KonfigDirectory(), "Konfig");
    // The existing file is loaded first, so keys that Settings does not write are kept.
    IniFile ini = IniFile::Load(path);
    next.Write(ini);
    if (!next.Internet) ini.RemoveSection("Internet");
    // A switched-off transfer loses its whole section; a switched-on one without a proxy loses
    // only its proxy keys.
    auto transfer = [&](const char* section, bool on, bool proxy, KonfigPage page) {
        if (!on) {
            ini.RemoveSection(section);
            return;
        }
        if (!proxy)
            for (const char* key : ProxyKeys(page))
                ini.Remove(section, key);
    };
    transfer("FTP", next.FTP, next.PROXY, KonfigPage::Ftp);
    // The update section is removed also when the updater is absent, whatever MoznaAkt says.
    transfer("Aktualizacja", UpdatePagePresent() && next.MoznaAkt, next.PROXYAkt,
             KonfigPage::Aktualizacja);
    for (const auto& [section, key] : kTextKeys)
        if (auto v = ini.Get(section, key); v && v->empty()) ini.Remove(section, key);
    // Written beside and renamed over Konfig, so that a failed write leaves the old file whole.
    std::string fresh = path + ".nowy";
    ini.Save(fresh);
    std::error_code ec;
    std::filesystem::rename(fresh, path, ec);
    // A failed rename removes the temporary file and throws; Save reports this as a network
    // conflict.
    if (ec) {
        std::filesystem::remove(fresh, ec);
        throw std::runtime_error("Nie można zapisać pliku " + path);
    }
    return ini;
}

void KonfigRules::updateSession(const Settings& next, const IniFile& written) {
    // The session holds what a restart would read from the file just written.
    session_.settings.Read(written);
    Directories& d = session_.dirs;
    d.DataRoot = asDirectory(next.BazySystemuEwidor);
    // The import folder is the data root with its first BAZY_K replaced by IMPORT.
    d.ImportDir = replaceFirstNoCase(d.DataRoot, "BAZY_K", "IMPORT");
    d.HqFilesDir = asDirectory(next.ZbioryCentrali);
    d.TargetDir = asDirectory(next.BazyDocelowe);
    for (std::string* dir : {&d.ImportDir, &d.HqFilesDir, &d.TargetDir})
        if (!directoryExists(*dir)) dir->clear();
    session_.LanSendEnabled = !d.TargetDir.empty();
    session_.LanFetchEnabled = !d.HqFilesDir.empty();
    session_.holidays.SetBarborka(session_.settings.Barborka);
    // Any KonfLok file in the Konfig directory is deleted; a failure to delete is ignored.
    if (auto konfLok = findNoCase(KonfigDirectory(), "KonfLok")) {
        std::error_code ec;
        std::filesystem::remove(*konfLok, ec);
    }
}

KonfigRules::Outcome KonfigRules::Save(WaitIndicator* wait) {
    failure_.reset();
    // Rights are asked again on saving; a refusal writes nothing and records no failure.
    if (!MayWork()) return Outcome::NotWritten;
    // Field checks run before the wait indicator appears; later refusals close it through refuse.
    if (auto f = Check()) return refuse(std::move(*f), wait);
    if (wait) wait->Show();
    if (!Startup::IsDataRoot(asDirectory(values_.BazySystemuEwidor)))
        return refuse({kError, "Błędnie określona ścieżka dostępu do katalogu BAZY_K  !",
                       KonfigPage::Katalogi, "EtBaz"},
                      wait);
    const std::string& address = values_.EMailSkrzynki;
    // An address without '@' is refused only while Internet access is on and the address is not
    // blank.
    if (values_.Internet && !trim(address).empty() && address.find('@') == std::string::npos)
        return refuse({kWarning, "Niepoprawny adres internetowy !", KonfigPage::Poczta, "EdAdres"},
                      wait);
    Settings next = settingsToWrite();
    IniFile written;
    try {
        written = writeKonfig(next);
    } catch (const std::exception&) {
        if (wait) wait->Close();
        prompter_.ShowMessage(
            "Konflikt sieciowy !",
            "    Nie zapisano dokonanych zmian !\nInny użytkownik konfiguruje system !");
        // After a failed write the session keeps its old settings.
        return Outcome::NotWritten;
    }
    updateSession(next, written);
    if (wait) wait->Close();
    // The restart notice appears only after directory changes.
    if (dirsChanged_)
        prompter_.ShowMessage(
            "Uwaga - Zapisano zmiany konfiguracji !",
            "Aby dokonane zmiany odniosły skutek należy zakończyć pracę programu i uruchomić go "
            "ponownie !");
    return Outcome::Saved;
}

void KonfigRules::Cancel() {
    // Only warns: the working copy is not restored and is replaced on the next Open.
    if (dirsChanged_ || settingsChanged_)
        prompter_.ShowMessage(kWarning, "Nie zapisano dokonanych zmian !");
}

} // namespace ewidor
