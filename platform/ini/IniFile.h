#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quenvaris::platform {

// An INI file held in memory: the project file and the studio's recent-projects list.
//
// Reading: every line is trimmed; empty lines and lines starting with ";" are skipped; a line
// "[Name]" opens a section; any other line is a key and a value split at the first "=", both
// trimmed (lines without "=" and lines before the first section are skipped). Section and key
// names match ignoring case. A key given twice in a section keeps its first value, and a
// section given twice continues the first one.
//
// Writing keeps sections and keys in the order they were first read or written: "[Name]",
// one "Key=Value" line per key and an empty line after each section, as UTF-8 with CR LF.
class IniFile
{
public:
    static IniFile fromText(const QString &text);
    // Throws FileError when the file cannot be read.
    static IniFile load(const QString &path);

    QString toText() const;
    // Throws FileError when the file cannot be written.
    void save(const QString &path) const;

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    // Decimal with an optional sign; a value that is missing, not a number or out of
    // range reads as the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;

    // Line breaks in names and values would split the line on reading: they are stored as
    // spaces. A name matching an existing one (ignoring case) keeps its first spelling.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    void eraseSection(const QString &section);
    void deleteKey(const QString &section, const QString &key);

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
        const Entry *find(const QString &key) const;
        Entry *find(const QString &key);
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    Section &sectionFor(const QString &name);

    QList<Section> m_sections;
};

} // namespace quenvaris::platform
