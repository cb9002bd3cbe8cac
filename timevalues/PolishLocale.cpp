#include "PolishLocale.h"

namespace tv {

QLocale PolishLocale() {
    QLocale locale(QLocale::Polish, QLocale::Poland);
    // Numbers shown to people carry no thousands separator, as on the paper forms.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

void UsePolishLocale() {
    QLocale::setDefault(PolishLocale());
}

QString PolishDate(const QDate& date) {
    return date.isValid() ? date.toString(QString::fromLatin1(kPolishDateFormat)) : QString();
}

QString PolishNumber(double value, int decimals) {
    return PolishLocale().toString(value, 'f', decimals);
}

} // namespace tv
