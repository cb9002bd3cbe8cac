#pragma once
// The help pages as a book: each page's title, words and links, the search over them by
// words, and the checks that every link leads to a page and every page can be reached from
// the contents. No widgets: the help window shows what this finds.
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace ewidor {

struct HelpPage {
    QString file;             // name within the pages' folder, e.g. "logowanie.md"
    QString title;            // the first heading
    QStringList links;        // targets of the page's links, without "#..."
    QMap<QString, int> words; // folded word -> occurrences
    QStringList text;         // the folded words in their order
};

class HelpPages {
public:
    // Reads every "*.md" page of `folder` (in the resources or on disk).
    explicit HelpPages(const QString& folder);

    const std::vector<HelpPage>& Pages() const { return pages_; }
    const HelpPage* Find(const QString& file) const;
    // Pages that hold every word of `query` (as the start of one of their words, letter case
    // and Polish diacritics aside), the most occurrences first; the words in the query's order
    // (a message copied from the screen) and words of the title count more.
    std::vector<const HelpPage*> Search(const QString& query) const;
    // "page -> link" for each link that leads to no page.
    QStringList BrokenLinks() const;
    // Pages that no chain of links from `start` reaches.
    QStringList Unreachable(const QString& start) const;

    // Lower case without diacritics: "Zwolnień" -> "zwolnien".
    static QString Fold(const QString& text);
    // The folded words of `text`.
    static QStringList Words(const QString& text);

private:
    int score(const HelpPage& page, const QStringList& query) const;

    std::vector<HelpPage> pages_;
};

} // namespace ewidor
