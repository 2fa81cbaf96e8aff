/*
 * Implements the script library's string lists. TStrings keeps its items in a QStringList,
 * optionally sorted under a case-sensitive or case-insensitive compare with a duplicates policy.
 * On top of that it offers indexed access, name=value pairs, line-broken text, delimited text, and
 * loading and saving files. Each operation that can grow the list or the text checks the
 * allocation limits before it builds anything. Bulk input from setText, split, AddStrings and
 * Assign goes through addAll, which in a sorted list sorts once and then applies the duplicates
 * policy. Failures throw ScriptException with class names such as EStringListError, EConvertError
 * and EFOpenError.
 */
#include "StringList.h"

#include "platform/script/host/HostBridge.h"
#include "platform/script/host/TextCompare.h"
#include "platform/script/syntax/AllocationLimit.h"
#include "platform/script/syntax/ScriptError.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace quenvaris::platform::script {

namespace {

// Never returns, so callers can use it as the last statement of a branch that must not continue.
[[noreturn]] void listError(const QString &message)
{
    throw ScriptException(message, QStringLiteral("EStringListError"));
}

// Accepts exactly one character; both "" and "ab" throw EConvertError.
QChar firstChar(const QString &text, const char *what)
{
    if (text.size() != 1)
        throw ScriptException(QStringLiteral("%1 must be one character").arg(QLatin1String(what)),
                              QStringLiteral("EConvertError"));
    return text.at(0);
}

} // namespace

int TStrings::checkedIndex(int index, bool end) const
{
    // With end set, count() itself is allowed as an insertion point. For a list of 3, Insert(3)
    // passes, while Delete(3) and Strings(3) throw.
    if (index < 0 || index > count() || (index == count() && !end))
        listError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return index;
}

int TStrings::compare(const QString &a, const QString &b) const
{
    return m_caseSensitive ? a.compare(b) : compareIgnoringCase(a, b);
}

int TStrings::Add(const QString &item)
{
    // The limit is checked before the list grows, so a failure leaves the list unchanged.
    requireArrayElements(qint64(m_items.size()) + 1);
    if (!m_sorted) {
        m_items.append(item);
        return count() - 1;
    }
    // lower_bound gives the first item not less than the new one, so an equal item, if any, sits
    // exactly there. Adding "b" to ["a","c"] gives index 1. Under dupAccept the new item goes
    // before its equals.
    const auto at = std::lower_bound(m_items.begin(), m_items.end(), item,
                                     [&](const QString &a, const QString &b) {
                                         return compare(a, b) < 0;
                                     });
    const int index = int(at - m_items.begin());
    if (at != m_items.end() && compare(*at, item) == 0) {
        // dupIgnore answers the index of the item already in the list, without inserting.
        if (m_duplicates == dupIgnore)
            return index;
        if (m_duplicates == dupError)
            listError(QStringLiteral("String list does not allow duplicates"));
    }
    m_items.insert(index, item);
    return index;
}

void TStrings::AddStrings(QObject *source)
{
    // Anything that is not a string list, including null, throws EInvalidCast.
    auto *strings = qobject_cast<TStrings *>(source);
    if (!strings)
        throw ScriptException(QStringLiteral("AddStrings needs a string list"),
                              QStringLiteral("EInvalidCast"));
    addAll(strings->items());
}

void TStrings::Assign(QObject *source)
{
    // Without this guard, Clear would empty the source before it was copied.
    if (source == this)
        return;
    Clear();
    AddStrings(source);
}

void TStrings::Insert(int index, const QString &item)
{
    // An insertion at a chosen place could break a sorted list's order, so it is refused.
    if (m_sorted)
        listError(QStringLiteral("Operation not allowed on sorted list"));
    requireArrayElements(qint64(m_items.size()) + 1);
    m_items.insert(checkedIndex(index, true), item);
}

void TStrings::Delete(int index)
{
    m_items.removeAt(checkedIndex(index));
}

void TStrings::Exchange(int first, int second)
{
    m_items.swapItemsAt(checkedIndex(first), checkedIndex(second));
}

void TStrings::Move(int from, int to)
{
    m_items.move(checkedIndex(from), checkedIndex(to));
}

int TStrings::IndexOf(const QString &item) const
{
    if (m_sorted) {
        // A sorted list uses Find's binary search; Find calls back here only for an unsorted list,
        // so the two never loop.
        int index = 0;
        return Find(item, index) ? index : -1;
    }
    for (int i = 0; i < count(); ++i) {
        if (compare(m_items.at(i), item) == 0)
            return i;
    }
    return -1;
}

bool TStrings::Find(const QString &item, int &index) const
{
    if (!m_sorted) {
        // In an unsorted list, a miss sets index to count(), the place where the item would be
        // appended.
        index = IndexOf(item);
        if (index >= 0)
            return true;
        index = count();
        return false;
    }
    const auto at = std::lower_bound(m_items.begin(), m_items.end(), item,
                                     [&](const QString &a, const QString &b) {
                                         return compare(a, b) < 0;
                                     });
    // In a sorted list, index is the insertion point even on a miss. For ["a","c"], Find("b")
    // gives 1 and false.
    index = int(at - m_items.begin());
    return at != m_items.end() && compare(*at, item) == 0;
}

int TStrings::IndexOfName(const QString &name) const
{
    for (int i = 0; i < count(); ++i) {
        // Names(i) is empty for an item without a separator, so IndexOfName("") matches the first
        // such item.
        if (compare(Names(i), name) == 0)
            return i;
    }
    return -1;
}

void TStrings::Sort()
{
    // Each item's place beside the key of its first characters, which decides most
    // comparisons without a look at the texts themselves; the items move once, at the end.
    struct Entry
    {
        // Holds the key that orderKey builds from the item's first characters; it decides the
        // order only when serves is set.
        quint64 bits;
        quint32 item;
        // serves means the key alone may decide the order; whole means the key covers the entire
        // text.
        bool serves;
        bool whole;
    };
    const qsizetype n = m_items.size();
    std::vector<Entry> entries;
    entries.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        const OrderKey key = orderKey(m_items.at(i), !m_caseSensitive);
        entries.push_back({key.bits, quint32(i), key.serves, key.whole});
    }
    // When both keys serve and differ, the keys decide. Equal keys that both cover the whole text
    // mean equal items, so false keeps them in place. Any other case falls back to comparing the
    // texts. The sort is stable, so equal items keep their order, which addAll relies on.
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        if (a.serves && b.serves) {
            if (a.bits != b.bits)
                return a.bits < b.bits;
            if (a.whole && b.whole)
                return false;
        }
        return compare(m_items.at(a.item), m_items.at(b.item)) < 0;
    });
    // Place i takes the item that was at entries[i].item: each cycle of the permutation is
    // walked once, a place marked done by pointing at itself.
    for (qsizetype start = 0; start < n; ++start) {
        // For example, with entry items [2,0,1], place 0 takes old 2, place 2 takes old 1, and
        // place 1 takes the saved old 0. Places 1 and 2 then point at themselves and are skipped.
        if (entries[size_t(start)].item == quint32(start))
            continue;
        QString first = std::move(m_items[start]);
        qsizetype place = start;
        while (true) {
            const qsizetype from = entries[size_t(place)].item;
            entries[size_t(place)].item = quint32(place);
            if (from == start) {
                m_items[place] = std::move(first);
                break;
            }
            m_items[place] = std::move(m_items[from]);
            place = from;
        }
    }
}

void TStrings::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    // EFOpenError becomes Basic error 53 through the Err mapping.
    if (!file.open(QIODevice::ReadOnly))
        throw ScriptException(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()),
            QStringLiteral("EFOpenError"));
    // The file is read as UTF-8 and replaces the list's contents.
    setText(QString::fromUtf8(file.readAll()));
}

void TStrings::SaveToFile(const QString &fileName) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text().toUtf8()) < 0 || !file.commit())
        throw ScriptException(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()),
            QStringLiteral("EFCreateError"));
}

QString TStrings::Strings(int index) const
{
    return m_items.at(checkedIndex(index));
}

void TStrings::SetStrings(int index, const QString &item)
{
    // Writing at index count() appends through Add, which respects sorting and the duplicates
    // policy.
    if (index == count()) {
        Add(item);
        return;
    }
    m_items[checkedIndex(index)] = item;
}

QString TStrings::Names(int index) const
{
    const QString &item = m_items.at(checkedIndex(index));
    // The item splits at its first separator, so "a=b=c" has the name "a" and the value "b=c".
    const qsizetype at = item.indexOf(m_separator);
    return at < 0 ? QString() : item.left(at);
}

QString TStrings::Values(const QString &name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? QString() : ValueFromIndex(index);
}

void TStrings::SetValues(const QString &name, const QString &value)
{
    const int index = IndexOfName(name);
    // An empty value removes the pair, or does nothing when the name is absent, rather than
    // storing "name=".
    if (value.isEmpty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    const QString item = name + m_separator + value;
    if (index >= 0)
        m_items[index] = item;
    else
        Add(item);
}

QString TStrings::ValueFromIndex(int index) const
{
    const QString &item = m_items.at(checkedIndex(index));
    const qsizetype at = item.indexOf(m_separator);
    return at < 0 ? QString() : item.mid(at + m_separator.size());
}

QString TStrings::text() const
{
    // The length is summed in 64 bits and checked against the limit before the text is built.
    // Every item, including the last, is followed by a line break, so ["a","b"] gives "a\nb\n".
    qint64 length = 0;
    for (const QString &item : m_items)
        length += item.size() + m_lineBreak.size();
    requireTextLength(length);
    QString out;
    out.reserve(qsizetype(length));
    for (const QString &item : m_items) {
        out += item;
        out += m_lineBreak;
    }
    return out;
}

void TStrings::setText(const QString &text)
{
    Clear();
    QString normal = text;
    // CRLF is replaced first, so it becomes one break rather than two, and then a lone CR becomes
    // a break.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Each line break ends a line: a final one starts no empty line.
    QStringList lines;
    qsizetype start = 0;
    // "a\nb\n" gives ["a","b"], "a\n\nb" gives ["a","","b"], and "" gives no items.
    while (start < normal.size()) {
        qsizetype end = normal.indexOf(u'\n', start);
        if (end < 0)
            end = normal.size();
        requireArrayElements(qint64(lines.size()) + 1);
        lines << normal.mid(start, end - start);
        start = end + 1;
    }
    addAll(std::move(lines));
}

void TStrings::addAll(QStringList items)
{
    if (!m_sorted) {
        requireArrayElements(qint64(m_items.size()) + items.size());
        m_items.append(std::move(items));
        return;
    }
    // Sorted once rather than each item put in its place, which moves the items after it.
    const QStringList before = m_items;
    requireArrayElements(qint64(m_items.size()) + items.size());
    m_items.append(std::move(items));
    Sort();
    if (m_duplicates == dupAccept)
        return;
    // The stable sort keeps the first of equal items first: the one already in the list, or
    // the one that came first.
    qsizetype kept = 0;
    // Compacts in place: kept is the next slot to write, and each item is compared with the last
    // one kept. With dupIgnore, adding ["a","b"] to ["b"] sorts to a, b (old), b (new), which
    // leaves a, b.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (kept > 0 && compare(m_items.at(kept - 1), m_items.at(i)) == 0) {
            if (m_duplicates == dupError) {
                // The whole list returns to its state before the call, so dupError leaves no
                // partial additions.
                m_items = before;
                listError(QStringLiteral("String list does not allow duplicates"));
            }
            continue;
        }
        if (kept != i)
            m_items[kept] = std::move(m_items[i]);
        ++kept;
    }
    m_items.resize(kept);
}

QString TStrings::joined(QChar delimiter, QChar quote) const
{
    // A single empty item is written as two quote characters, which reads back as one empty item.
    // An empty text would read back as no items.
    if (count() == 1 && m_items.front().isEmpty())
        return QString(2, quote);
    QStringList parts;
    qint64 length = 0;
    for (const QString &item : m_items) {
        // The 1 counts the delimiter that follows each item.
        length += item.size() + 1;
        requireTextLength(length);
        const bool needsQuotes = std::any_of(item.begin(), item.end(), [&](QChar c) {
            // An item is quoted when it contains the delimiter or the quote, or, without
            // StrictDelimiter, any character up to a space, since non-strict splitting would cut
            // there. So "a b" is written as "\"a b\"".
            return c == delimiter || c == quote || (!m_strictDelimiter && c <= u' ');
        });
        if (!needsQuotes) {
            parts << item;
            continue;
        }
        QString quoted = item;
        // Each quote inside the item is doubled, and the length grows by those extra characters
        // plus the two enclosing quotes.
        quoted.replace(quote, QString(2, quote));
        length += quoted.size() - item.size() + 2;
        requireTextLength(length);
        parts << quote + quoted + quote;
    }
    return parts.join(delimiter);
}

void TStrings::split(const QString &text, QChar delimiter, QChar quote, bool strict)
{
    Clear();
    QStringList items;
    auto add = [&](QString item) {
        requireArrayElements(qint64(items.size()) + 1);
        items << std::move(item);
    };
    // Without strict mode, spaces and control characters separate items as well as the delimiter.
    auto isSeparator = [&](QChar c) { return c == delimiter || (!strict && c <= u' '); };
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (!strict) {
        while (i < n && text.at(i) <= u' ')
            ++i;
    }
    while (i < n) {
        QString item;
        // Within quotes, a doubled quote gives one quote and a single quote ends the quoted part.
        // Text after the closing quote, up to the next separator, is appended, so "a""b"c,d gives
        // a"bc and d.
        if (text.at(i) == quote) {
            ++i;
            while (i < n) {
                if (text.at(i) == quote) {
                    if (i + 1 < n && text.at(i + 1) == quote) {
                        item += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        }
        const qsizetype start = i;
        while (i < n && !isSeparator(text.at(i)))
            ++i;
        if (item.isEmpty())
            item = text.mid(start, i - start);
        else
            item += QStringView(text).mid(start, i - start);
        add(std::move(item));
        if (!strict) {
            while (i < n && text.at(i) <= u' ')
                ++i;
        }
        // Only one delimiter is consumed, so "a,,b" gives "a", "" and "b"; in non-strict mode, "a,
        // b" gives "a" and "b".
        if (i < n && text.at(i) == delimiter) {
            ++i;
            if (!strict) {
                while (i < n && text.at(i) <= u' ')
                    ++i;
            }
            // A delimiter at the very end leaves an empty last item.
            if (i == n)
                add(QString());
        }
    }
    addAll(std::move(items));
}

QString TStrings::commaText() const
{
    return joined(u',', u'"');
}

void TStrings::setCommaText(const QString &text)
{
    split(text, u',', u'"', false);
}

QString TStrings::delimitedText() const
{
    // The setters keep the delimiter and quote to one character each, so at(0) is the whole value.
    return joined(m_delimiter.at(0), m_quote.at(0));
}

void TStrings::setDelimitedText(const QString &text)
{
    split(text, m_delimiter.at(0), m_quote.at(0), m_strictDelimiter);
}

void TStrings::setDelimiter(const QString &delimiter)
{
    m_delimiter = firstChar(delimiter, "Delimiter");
}

void TStrings::setQuoteChar(const QString &quote)
{
    m_quote = firstChar(quote, "QuoteChar");
}

void TStrings::setNameValueSeparator(const QString &separator)
{
    m_separator = firstChar(separator, "NameValueSeparator");
}

void TStrings::setSorted(bool sorted)
{
    // The list is sorted only when sorting is switched on; switching it off keeps the current
    // order.
    if (sorted && !m_sorted)
        Sort();
    m_sorted = sorted;
}

void TStrings::setCaseSensitive(bool caseSensitive)
{
    m_caseSensitive = caseSensitive;
    // The order can change with the compare, so a sorted list is sorted again under the new rule.
    if (m_sorted)
        Sort();
}

void addLibraryClasses(HostBridge &host)
{
    // TObject and TStringList get factories that create the object under the given owner; TStrings
    // is registered with no factory.
    host.addClass(QStringLiteral("TObject"), &TObject::staticMetaObject,
                  [](QObject *owner) { return new TObject(owner); });
    host.addClass(QStringLiteral("TStrings"), &TStrings::staticMetaObject, nullptr);
    host.addClass(QStringLiteral("TStringList"), &TStringList::staticMetaObject,
                  [](QObject *owner) { return new TStringList(owner); });
}

} // namespace quenvaris::platform::script
