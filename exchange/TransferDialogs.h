#pragma once
// The small dialogs of the transfers to and from the headquarters.
#include <optional>
#include <string>

class QWidget;

namespace ewidor {

// The password of the mailbox or the FTP user, asked for one transfer and never stored;
// none when cancelled.
std::optional<std::string> AskTransferPassword(QWidget* parent, const std::string& prompt);

} // namespace ewidor
