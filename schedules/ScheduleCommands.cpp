/*
 * Wires the main window's "NormyCzasuPracy" command to KalendarzClick. The handler asks
 * ScheduleEditor::OpenRefusal whether the schedule window may open, and runs THarmonogram modally
 * when nothing refuses it. Database errors close the wait indicator and are shown as a message.
 */
#include "ScheduleCommands.h"

#include "Error.h"
#include "ScheduleEditor.h"
#include "TDane.h"
#include "TGlowny.h"
#include "THarmonogram.h"

namespace ewidor {

void KalendarzClick(QWidget* parent, Session& session, TDane& data, Prompter& prompter,
                    WaitIndicator& wait) {
    try {
        if (auto refusal = ScheduleEditor::OpenRefusal(session, prompter)) {
            // OpenRefusal returns an empty refusal when a flag file is busy, and that ends the
            // command without a further message.
            if (!refusal->text.empty()) prompter.ShowMessage(refusal->title, refusal->text);
            return;
        }
        THarmonogram window(session, data.Grupy(), prompter, wait, parent);
        window.exec();
    } catch (const xb::Error& e) {
        wait.Close();
        prompter.ShowMessage("Błąd bazy danych !", e.what());
    }
}

void AddScheduleCommands(TGlowny& window) {
    window.SetCommand("NormyCzasuPracy", [&window] {
        KalendarzClick(&window, window.CurrentSession(), window.Data(), window.Messages(),
                       window.Wait());
    });
}

} // namespace ewidor
