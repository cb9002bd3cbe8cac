/*
 * Finds the Konfig that governs the installed program and turns its [Aktualizacja] settings into a
 * ServerLink and a server directory. Read starts from KonfigDir and refuses when no directory is
 * found, when download is switched off or when no server is named.
 */
#include "UpdateSource.h"

#include "IniFile.h"
#include "Paths.h"
#include "Settings.h"

namespace ewidor {

std::string UpdateSource::KonfigDir(const std::string& programDir) {
    // A Konfig beside the program wins over any KonfLok.
    if (existsNoCase(programDir, "Konfig")) return programDir;
    if (!existsNoCase(programDir, "KonfLok")) return {};
    IniFile lok = IniFile::Load(pathNoCase(programDir, "KonfLok"));
    std::string root = asDirectory(lok.GetString("Katalogi", "BazySystemuEwidor", ""));
    // KonfLok's BazySystemuEwidor counts as a data root only when that directory holds Jedn.dbf.
    if (root.empty() || !existsNoCase(root, "Jedn.dbf")) return {};
    // The system directory is the root with its first BAZY_K/ removed, matched without regard to
    // case; for example, /srv/ew/BAZY_K/ gives /srv/ew/.
    std::string systemDir = replaceFirstNoCase(root, "BAZY_K/", "");
    return existsNoCase(systemDir, "Konfig") ? systemDir : std::string();
}

UpdateSource UpdateSource::Read(const std::string& programDir) {
    const std::string dir = KonfigDir(programDir);
    if (dir.empty())
        throw UpdateRefused(UpdateExit::NotConfigured,
                            "Nie znaleziono pliku konfiguracji Konfig dla programu w katalogu " +
                                programDir + " !");
    IniFile ini = IniFile::Load(pathNoCase(dir, "Konfig"));
    Settings s;
    s.Read(ini);
    if (!s.MoznaAkt)
        throw UpdateRefused(
            UpdateExit::NotConfigured,
            "Pobieranie nowej wersji systemu jest wyłączone w konfiguracji systemu !");
    if (s.SerwerAkt.empty())
        throw UpdateRefused(UpdateExit::NotConfigured,
                            "Nie określono serwera FTP z nową wersją systemu !");
    UpdateSource source;
    ServerLink& l = source.link;
    l.server = s.SerwerAkt;
    l.port = s.PortAkt;
    l.user = s.UserAkt;
    // The server's password is not one of the dialog's keys: an administrator may add it as
    // HasAkt; otherwise libcurl looks for it in the user's ~/.netrc.
    l.password = ini.GetString("Aktualizacja", "HasAkt", "");
    l.netrc = true;
    l.timeOutMs = s.TimeOutAkt;
    l.passive = s.PassiveModeAkt;
    l.proxy.used = s.PROXYAkt;
    l.proxy.type = s.TypPROXYAkt;
    l.proxy.server = s.SerwerPROXYAkt;
    l.proxy.port = s.PortPROXYAkt;
    l.proxy.user = s.UserPROXYAkt;
    l.proxy.password = s.HasPROXYAkt;
    source.directory = s.KatalogAkt;
    return source;
}

} // namespace ewidor
