/*
 * Runs the sign-in dialog. The constructor builds the sign and password fields, and Open hands the
 * opening step to SignIn. Each O&K passes the typed text to SignIn::Confirm, and its outcome
 * decides whether the fields stay as they are, the password is cleared, or the dialog ends. A
 * forced password change runs from inside Confirm, through a callback that opens TZmianaHasla for
 * the session's user.
 */
#include "TLoguj.h"

#include "Clock.h"
#include "DialogButtons.h"
#include "Help.h"
#include "TZmianaHasla.h"
#include "UpperCaseEdit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ewidor {

TLoguj::TLoguj(SignIn& rules, PasswordChange& passwords, Session& session, QWidget* parent)
    : QDialog(parent), rules_(rules), passwords_(passwords), session_(session) {
    setObjectName("Loguj");
    setWindowTitle(QStringLiteral("Proszę się przedstawić ..."));
    EdZnak = new QLineEdit(this);
    EdZnak->setObjectName("EdZnak");
    EdZnak->setMaxLength(3);
    PoleHasla = PasswordEdit(this, "PoleHasla");
    // The service sign's password is one character longer than any user's.
    connect(EdZnak, &QLineEdit::textChanged, this, [this](const QString& sign) {
        // Any other sign puts the limit back to 8, so the limit follows every edit of the sign
        // field.
        PoleHasla->setMaxLength(sign == SignIn::kServiceSign ? 9 : 8);
    });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Znak :"), EdZnak);
    form->addRow(QStringLiteral("&Hasło :"), PoleHasla);
    auto* buttons = OkCancelButtons(this);
    auto* help = buttons->addButton(QStringLiteral("&Pomoc"), QDialogButtonBox::HelpRole);
    help->setObjectName("PcPomoc");
    ConnectHelp(help, this, HelpContext::Logowanie);
    connect(buttons, &QDialogButtonBox::accepted, this, &TLoguj::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &TLoguj::reject);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);
}

void TLoguj::Open() {
    rules_.Open();
    EdZnak->setFocus();
}

bool TLoguj::forcedPasswordChange() {
    const UserRecord* user = session_.User();
    // With nobody in the session there is nothing to change, so SignIn is told the password was
    // not changed.
    if (!user) return false;
    TZmianaHasla change(passwords_, *user, true, this);
    change.exec();
    return change.Changed();
}

void TLoguj::confirm() {
    using O = SignIn::Outcome;
    O outcome = rules_.Confirm(EdZnak->text().toStdString(), PoleHasla->text().toStdString(), Now(),
                               [this] { return forcedPasswordChange(); });
    if (outcome == O::Stay) return;
    // Reached for Retry, SignedIn and Stop alike, so the password never stays in its field once an
    // attempt is decided.
    PoleHasla->clear();
    if (outcome == O::Retry) {
        PoleHasla->setFocus();
        return;
    }
    // Stop ends the dialog with kStop (2), which is distinct both from Accepted and from the
    // Rejected that reject gives.
    done(outcome == O::SignedIn ? QDialog::Accepted : kStop);
}

void TLoguj::reject() {
    // Signing out comes before closing.
    rules_.SignOut(Now());
    QDialog::reject();
}

} // namespace ewidor
