#include "CommLibrary.h"

#include "Paths.h"

#include <dlfcn.h>

#include <filesystem>
#include <memory>

namespace ewidor {

bool CommLibrary::InstallInto(const std::string& exeDir, const std::string& systemDir) {
    const auto library = findNoCase(exeDir, kFileName);
    if (!library) return false;
    std::filesystem::copy_file(*library, std::filesystem::path(systemDir) / kFileName,
                               std::filesystem::copy_options::overwrite_existing);
    return true;
}

Message CommLibrary::Missing(const std::string& systemDir, CommOperation operation) {
    return {operation == CommOperation::Sending ? "Wysyłka niemożliwa !"
                                                : "Pobranie zbiorów niemożliwe !",
            "Brak pliku " + systemDir + "INTERVQ.DLL !\n\nProszę powiadomić serwis !"};
}

Message CommLibrary::NotLoadable() {
    return {"Błąd załadowania biblioteki !", "Proszę spróbować jeszcze raz lub zawiadomić serwis."};
}

Message CommLibrary::NoEntry(CommOperation operation) {
    const char* what = operation == CommOperation::Sending ? "Brak możliwości wysłania paczek !"
                       : operation == CommOperation::Fetching ? "Brak możliwości pobrania zbiorów !"
                                                              : "Brak możliwości wczytania pliku !";
    return {"Błąd załadowania procedury !", std::string(what) + "\nProszę powiadomić serwis !"};
}

bool CommLibrary::Call(CommOperation operation, const char* entry, Prompter& prompter,
                       const std::function<void(void*)>& call) const {
    auto show = [&](const Message& m) {
        prompter.ShowMessage(m.title, m.text);
        return false;
    };
    const auto path = findNoCase(systemDir_, kFileName);
    if (systemDir_.empty() || !path) return show(Missing(systemDir_, operation));
    // Loaded for this one call and released after it, so a library replaced by an update
    // is picked up by the next operation without restarting the program.
    std::unique_ptr<void, int (*)(void*)> library(dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL),
                                                  dlclose);
    if (!library) return show(NotLoadable());
    void* function = dlsym(library.get(), entry);
    if (!function) return show(NoEntry(operation));
    call(function);
    return true;
}

} // namespace ewidor
