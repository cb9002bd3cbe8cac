/*
 * Upper-cases what the user types into line edits, and builds password fields that combine
 * masking, a length limit and that conversion.
 */
#include "UpperCaseEdit.h"

namespace ewidor {

void MakeUpperCase(QLineEdit* edit) {
    // textEdited fires only for user edits, not for setText, so the replacement below does not
    // trigger it again; setText moves the cursor, hence the restore.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        QString upper = text.toUpper();
        if (upper == text) return;
        int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

QLineEdit* PasswordEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet("lineedit-password-character: 42"); // "*"
    edit->setMaxLength(maxLength);
    MakeUpperCase(edit);
    return edit;
}

} // namespace ewidor
