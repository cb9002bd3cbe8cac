#pragma once
// The help window: the contents, back and forward, the page view and the search over the
// pages by words. HelpPages finds; this window shows.
#include "HelpPages.h"
#include "HelpTopics.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

namespace ewidor {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(const HelpPages& pages, QWidget* parent = nullptr);

    void Open(HelpContext context);
    void OpenPage(const QString& file);
    // Lists the pages holding the words of `query`.
    void Search(const QString& query);
    // File name of the page shown.
    QString CurrentPage() const;

private:
    void pageShown(const QString& file);

    const HelpPages& pages_;
    QPushButton* PcSpis = nullptr;
    QPushButton* PcWstecz = nullptr;
    QPushButton* PcDalej = nullptr;
    QPushButton* PcZamknij = nullptr;
    QLineEdit* EdSzukaj = nullptr;
    QPushButton* PcSzukaj = nullptr;
    QListWidget* ListaStron = nullptr;
    QLabel* EtWynik = nullptr;
    QTextBrowser* Strona = nullptr;
};

} // namespace ewidor
