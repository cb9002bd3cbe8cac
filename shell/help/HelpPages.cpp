/*
 * Loads every Markdown help page of a folder once, keeping its first heading, its link targets and
 * its folded words, and answers word searches and link checks from that data. Fold lowers the case
 * and strips marks both when pages are read and when a query is split, so matching ignores case
 * and Polish diacritics. Search scores each page by prefix matches in its sorted word map, with
 * bonuses for title words and for the query's words in sequence.
 */
#include "HelpPages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace ewidor {

namespace {

// [text](target) in the Markdown of a page; external addresses are not used in the pages.
const QRegularExpression& linkPattern() {
    static const QRegularExpression re(QStringLiteral(R"(\[([^\]]*)\]\(([^)\s]+)\))"));
    return re;
}

HelpPage readPage(const QString& folder, const QString& file) {
    HelpPage page;
    page.file = file;
    QFile f(folder + file);
    // An unreadable file still becomes a page, with only its file name and no title, links or
    // words.
    if (!f.open(QIODevice::ReadOnly)) return page;
    QString text = QString::fromUtf8(f.readAll());
    for (const QString& line : text.split('\n'))
        if (line.startsWith(QStringLiteral("# "))) {
            page.title = line.mid(2).trimmed();
            break;
        }
    auto it = linkPattern().globalMatch(text);
    while (it.hasNext())
        page.links << it.next().captured(2).section('#', 0, 0);
    // Words come from what the reader sees: a link's text, not its target.
    text.replace(linkPattern(), QStringLiteral("\\1"));
    page.text = HelpPages::Words(text);
    for (const QString& w : page.text)
        ++page.words[w];
    return page;
}

} // namespace

HelpPages::HelpPages(const QString& folder) {
    const QString root = folder.endsWith('/') ? folder : folder + '/';
    // Pages are kept in file-name order, and Search keeps this order among pages of equal score.
    for (const QString& file :
         QDir(root).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        pages_.push_back(readPage(root, file));
}

const HelpPage* HelpPages::Find(const QString& file) const {
    for (const HelpPage& p : pages_)
        if (p.file == file) return &p;
    return nullptr;
}

QString HelpPages::Fold(const QString& text) {
    QString out;
    for (QChar c : text.toLower().normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        // For example Łąka folds to laka.
        out += c == QChar(0x0142) ? QChar('l') : c; // ł has no decomposition
    }
    return out;
}

QStringList HelpPages::Words(const QString& text) {
    // Letters and digits make words; Markdown's marks (*, _, #, |) separate them.
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    return Fold(text).split(separators, Qt::SkipEmptyParts);
}

namespace {
// Places where the query's words follow one another on the page.
int phraseHits(const QStringList& text, const QStringList& query) {
    int hits = 0;
    // Counts the starting positions where every query word begins the text word at the same
    // offset; text karta dzienna karta dziennik with query kar dzien gives 2.
    for (qsizetype i = 0; i + query.size() <= text.size(); ++i) {
        qsizetype j = 0;
        while (j < query.size() && text[i + j].startsWith(query[j]))
            ++j;
        if (j == query.size()) ++hits;
    }
    return hits;
}
} // namespace

int HelpPages::score(const HelpPage& page, const QStringList& query) const {
    const QStringList titleWords = Words(page.title);
    int total = 0;
    for (const QString& q : query) {
        int hits = 0;
        // In the sorted map, all words starting with q follow lowerBound(q) in one run, so the
        // loop stops at the first key without that prefix.
        for (auto it = page.words.lowerBound(q); it != page.words.end() && it.key().startsWith(q);
             ++it)
            hits += it.value();
        // A query word missing from the page makes the page's whole score 0.
        if (hits == 0) return 0;
        for (const QString& t : titleWords)
            if (t.startsWith(q)) hits += 10;
        total += hits;
    }
    if (query.size() > 1) total += 50 * phraseHits(page.text, query);
    return total;
}

std::vector<const HelpPage*> HelpPages::Search(const QString& query) const {
    const QStringList words = Words(query);
    std::vector<std::pair<int, const HelpPage*>> found;
    // A query with no letters or digits finds nothing.
    if (words.isEmpty()) return {};
    for (const HelpPage& p : pages_)
        if (int s = score(p, words); s > 0) found.push_back({s, &p});
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<const HelpPage*> result;
    for (const auto& f : found)
        result.push_back(f.second);
    return result;
}

QStringList HelpPages::BrokenLinks() const {
    QStringList broken;
    for (const HelpPage& p : pages_)
        for (const QString& l : p.links)
            if (!Find(l)) broken << p.file + " -> " + l;
    return broken;
}

QStringList HelpPages::Unreachable(const QString& start) const {
    QSet<QString> seen{start};
    QStringList queue{start};
    while (!queue.isEmpty()) {
        const HelpPage* p = Find(queue.takeFirst());
        // Links to missing pages are marked as seen but have no links to follow; the start itself
        // counts as reached.
        if (!p) continue;
        for (const QString& l : p->links)
            if (!seen.contains(l)) {
                seen.insert(l);
                queue << l;
            }
    }
    QStringList missing;
    for (const HelpPage& p : pages_)
        if (!seen.contains(p.file)) missing << p.file;
    return missing;
}

} // namespace ewidor
