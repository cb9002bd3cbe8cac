/*
 * Asks for a transfer password with masked input; cancelling yields none, while accepting an empty
 * field yields an empty string.
 */
#include "TransferDialogs.h"

#include <QInputDialog>
#include <QLineEdit>

namespace ewidor {

std::optional<std::string> AskTransferPassword(QWidget* parent, const std::string& prompt) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent, "Hasło", QString::fromStdString(prompt),
                                               QLineEdit::Password, {}, &ok);
    if (!ok) return std::nullopt;
    return text.toStdString();
}

} // namespace ewidor
