#pragma once

#include <QObject>
#include <QStringList>

// The classes of the run-time library that scripts create themselves: TObject, TStrings and
// TStringList. Objects made without an owner belong to the running program until they are
// freed.
namespace quenvaris::platform::script {

class HostBridge;

class TObject : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TObject(QObject *parent = nullptr)
        : QObject(parent)
    {}
};

// A list of strings with Delphi's TStrings members. Failures (an index out of bounds, a
// duplicate a sorted list refuses, a file that cannot be read) are script exceptions.
class TStrings : public TObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultIndexed", "Strings")
    Q_PROPERTY(int Count READ count)
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(QString CommaText READ commaText WRITE setCommaText)
    Q_PROPERTY(QString DelimitedText READ delimitedText WRITE setDelimitedText)
    Q_PROPERTY(QString Delimiter READ delimiter WRITE setDelimiter)
    Q_PROPERTY(QString QuoteChar READ quoteChar WRITE setQuoteChar)
    Q_PROPERTY(bool StrictDelimiter MEMBER m_strictDelimiter)
    Q_PROPERTY(QString NameValueSeparator READ nameValueSeparator WRITE setNameValueSeparator)
    Q_PROPERTY(QString LineBreak MEMBER m_lineBreak)
    Q_PROPERTY(bool Sorted READ sorted WRITE setSorted)
    Q_PROPERTY(TDuplicates Duplicates MEMBER m_duplicates)
    Q_PROPERTY(bool CaseSensitive READ caseSensitive WRITE setCaseSensitive)

public:
    enum TDuplicates { dupIgnore, dupAccept, dupError };
    Q_ENUM(TDuplicates)

    Q_INVOKABLE explicit TStrings(QObject *parent = nullptr)
        : TObject(parent)
    {}

    Q_INVOKABLE int Add(const QString &item);
    Q_INVOKABLE void Append(const QString &item) { Add(item); }
    Q_INVOKABLE void AddStrings(QObject *source);
    Q_INVOKABLE void Assign(QObject *source);
    Q_INVOKABLE void Insert(int index, const QString &item);
    Q_INVOKABLE void Delete(int index);
    Q_INVOKABLE void Clear() { m_items.clear(); }
    Q_INVOKABLE void Exchange(int first, int second);
    Q_INVOKABLE void Move(int from, int to);
    Q_INVOKABLE int IndexOf(const QString &item) const;
    // Find(S, var Index): true when S is in the list; Index is where it is, or where a sorted
    // list would insert it.
    Q_INVOKABLE bool Find(const QString &item, int &index) const;
    Q_INVOKABLE int IndexOfName(const QString &name) const;
    Q_INVOKABLE void Sort();
    Q_INVOKABLE void LoadFromFile(const QString &fileName);
    Q_INVOKABLE void SaveToFile(const QString &fileName) const;

    // The indexed properties: Strings[I] (also List[I]), Names[I], Values[Name],
    // ValueFromIndex[I]. A setter is named Set and the property.
    Q_INVOKABLE QString Strings(int index) const;
    Q_INVOKABLE void SetStrings(int index, const QString &item);
    Q_INVOKABLE QString Names(int index) const;
    Q_INVOKABLE QString Values(const QString &name) const;
    Q_INVOKABLE void SetValues(const QString &name, const QString &value);
    Q_INVOKABLE QString ValueFromIndex(int index) const;

    int count() const { return int(m_items.size()); }
    const QStringList &items() const { return m_items; }
    QString text() const;
    void setText(const QString &text);
    QString commaText() const;
    void setCommaText(const QString &text);
    QString delimitedText() const;
    void setDelimitedText(const QString &text);
    QString delimiter() const { return m_delimiter; }
    void setDelimiter(const QString &delimiter);
    QString quoteChar() const { return m_quote; }
    void setQuoteChar(const QString &quote);
    QString nameValueSeparator() const { return m_separator; }
    void setNameValueSeparator(const QString &separator);
    bool sorted() const { return m_sorted; }
    void setSorted(bool sorted);
    bool caseSensitive() const { return m_caseSensitive; }
    void setCaseSensitive(bool caseSensitive);

private:
    int checkedIndex(int index, bool end = false) const;
    int compare(const QString &a, const QString &b) const;
    QString joined(QChar delimiter, QChar quote) const;
    void split(const QString &text, QChar delimiter, QChar quote, bool strict);
    // Adds many items at once, as Add would one by one.
    void addAll(QStringList items);

    QStringList m_items;
    QString m_delimiter = QStringLiteral(",");
    QString m_quote = QStringLiteral("\"");
    QString m_separator = QStringLiteral("=");
    QString m_lineBreak = QStringLiteral("\r\n");
    bool m_strictDelimiter = false;
    bool m_sorted = false;
    bool m_caseSensitive = false;
    TDuplicates m_duplicates = dupIgnore;
};

class TStringList : public TStrings
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TStringList(QObject *parent = nullptr)
        : TStrings(parent)
    {}
};

// Registers TObject, TStrings (which scripts cannot create) and TStringList on the bridge.
void addLibraryClasses(HostBridge &host);

} // namespace quenvaris::platform::script
