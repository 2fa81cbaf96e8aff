/*
 * Holds INI text as ordered lists of sections and entries, with names matched ignoring case by
 * linear search. sectionFor finds a section or appends one, and both parsing and writing go
 * through it. Parsing keeps the first value of a repeated key and folds a repeated header into the
 * first section of that name. Writing turns line breaks into spaces, so the text reads back as the
 * same entries. load and save pass the text through readTextFile and writeTextFile.
 */
#include "IniFile.h"

#include "platform/text/TextFile.h"

#include <QRegularExpression>

#include <algorithm>

namespace quenvaris::platform {

static bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

static QString singleLine(QString text)
{
    // CR and LF each become a space, so "a\r\nb" is stored as "a  b".
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

const IniFile::Entry *IniFile::Section::find(const QString &key) const
{
    const auto it = std::find_if(entries.cbegin(), entries.cend(),
                                 [&](const Entry &e) { return sameName(e.key, key); });
    return it == entries.cend() ? nullptr : &*it;
}

IniFile::Entry *IniFile::Section::find(const QString &key)
{
    // The const_cast is sound because this overload is only reached through a non-const object.
    return const_cast<Entry *>(std::as_const(*this).find(key));
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    const auto it = std::find_if(m_sections.cbegin(), m_sections.cend(),
                                 [&](const Section &s) { return sameName(s.name, name); });
    return it == m_sections.cend() ? nullptr : &*it;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

IniFile::Section &IniFile::sectionFor(const QString &name)
{
    if (Section *existing = findSection(name))
        return *existing;
    // The reference answered stays valid only until a section is next added or erased, since
    // m_sections may move its elements.
    m_sections.append(Section{name, {}});
    return m_sections.last();
}

IniFile IniFile::fromText(const QString &text)
{
    // CR LF is tried first, so a Windows line break does not count as two breaks.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    IniFile ini;
    Section *current = nullptr;
    for (const QString &rawLine : text.split(lineBreak)) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // The brackets are tested after trimming; "[ ]" opens a section with an empty name.
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = &ini.sectionFor(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Lines before the first header, and lines without '=', are dropped.
        if (!current || equals < 0)
            continue;
        // Split at the first '=': "Name = x = y" gives the key "Name" and the value "x = y".
        const QString key = line.left(equals).trimmed();
        // A repeated key keeps its first value.
        if (!current->find(key))
            current->entries.append(Entry{key, line.mid(equals + 1).trimmed()});
    }
    return ini;
}

IniFile IniFile::load(const QString &path)
{
    return fromText(readTextFile(path));
}

QString IniFile::toText() const
{
    QString text;
    for (const Section &section : m_sections) {
        // Each section ends with an empty line, the last one as well.
        text += u'[' + section.name + QLatin1String("]\r\n");
        for (const Entry &entry : section.entries)
            text += entry.key + u'=' + entry.value + QLatin1String("\r\n");
        text += QLatin1String("\r\n");
    }
    return text;
}

void IniFile::save(const QString &path) const
{
    writeTextFile(path, toText());
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const Section *s = findSection(section);
    const Entry *entry = s ? s->find(key) : nullptr;
    return entry ? entry->value : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // A missing key reads as an empty string, which fails to convert, so the default is answered.
    const int value = readString(section, key).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Names are flattened before lookup, so they match the form they were stored in.
    Section &s = sectionFor(singleLine(section));
    const QString storedKey = singleLine(key);
    // An existing key keeps its first spelling; only its value is replaced.
    if (Entry *entry = s.find(storedKey))
        entry->value = singleLine(value);
    else
        s.entries.append(Entry{storedKey, singleLine(value)});
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    return s && s->find(key);
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &section : m_sections)
        names.append(section.name);
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    if (const Section *s = findSection(section)) {
        for (const Entry &entry : s->entries)
            names.append(entry.key);
    }
    return names;
}

void IniFile::eraseSection(const QString &section)
{
    // Every section with this name is removed, ignoring case.
    m_sections.removeIf([&](const Section &s) { return sameName(s.name, section); });
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    if (Section *s = findSection(section))
        s->entries.removeIf([&](const Entry &e) { return sameName(e.key, key); });
}

} // namespace quenvaris::platform
