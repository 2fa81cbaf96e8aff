/*
 * Writes an ObjectNode tree back as form text, accumulating into Writer's public text field.
 * writeObject emits the header, then all properties, then the children, then "end", indenting each
 * level by two spaces. writeValue chooses the output for each Value kind. Lists, collections and
 * binary data put each element on a new, deeper line before the closing bracket. formatFloat
 * produces number text that the lexer reads back as a Float with the same type letter.
 */
#include "FormWriter.h"

#include <charconv>

namespace quenvaris::platform {

namespace {

constexpr int maxPieceLength = 64;
constexpr int binaryBytesPerLine = 32;
const QLatin1String lineBreak("\r\n");

class Writer
{
public:
    QString text;

    void writeObject(const ObjectNode &node, int level)
    {
        indent(level);
        switch (node.kind) {
        case ObjectNode::Kind::Object:
            text += QLatin1String("object ");
            break;
        case ObjectNode::Kind::Inherited:
            text += QLatin1String("inherited ");
            break;
        case ObjectNode::Kind::Inline:
            text += QLatin1String("inline ");
            break;
        }
        // An empty name gives the "object TMyLabel" form, which the parser reads as a class name
        // alone.
        if (!node.name.isEmpty())
            text += node.name + QLatin1String(": ");
        text += node.className + lineBreak;
        // Properties always come before children, whatever order they were read in.
        for (const PropertyNode &property : node.properties)
            writeProperty(property, level + 1);
        for (const ObjectNode &child : node.children)
            writeObject(child, level + 1);
        indent(level);
        text += QLatin1String("end") + lineBreak;
    }

private:
    void indent(int level) { text += QString(level * 2, u' '); }

    void newLine(int level)
    {
        text += lineBreak;
        indent(level);
    }

    void writeProperty(const PropertyNode &property, int level)
    {
        indent(level);
        text += property.name + QLatin1String(" = ");
        // writeValue never ends the line; writeProperty does. A closing bracket therefore lands on
        // its last element's line, as in "Lines = (\r\n    'a'\r\n    'b')".
        writeValue(property.value, level);
        text += lineBreak;
    }

    void writeValue(const Value &value, int level)
    {
        switch (value.kind) {
        case Value::Kind::Integer:
            // Integers are always written in decimal. A value read as $FFFFFFFF is 4294967295 and
            // is written that way, and assignStoredValue still maps it to -1 for an int property.
            text += QString::number(value.integer);
            break;
        case Value::Kind::Float:
            text += formatFloat(value.number, value.floatType);
            break;
        case Value::Kind::String:
            // Strings get one extra level, so continuation pieces are indented past the property
            // name.
            writeString(value.text, level + 1);
            break;
        case Value::Kind::Identifier:
            text += value.text;
            break;
        case Value::Kind::Set:
            // An empty set is written as "[]".
            text += QLatin1Char('[') + value.members.join(QLatin1String(", ")) + QLatin1Char(']');
            break;
        case Value::Kind::List:
            text += QLatin1Char('(');
            for (const Value &item : value.items) {
                newLine(level + 1);
                writeValue(item, level + 1);
            }
            text += QLatin1Char(')');
            break;
        case Value::Kind::Collection:
            writeCollection(value.collection, level);
            break;
        case Value::Kind::Binary:
            writeBinary(value.bytes, level);
            break;
        }
    }

    void writeCollection(const std::vector<CollectionItemNode> &items, int level)
    {
        text += QLatin1Char('<');
        for (const CollectionItemNode &item : items) {
            newLine(level + 1);
            // Each item starts on its own line at level+1, with its properties at level+2. Its
            // "end" has no line break, so the next item or the '>' follows it on the same line.
            // Order modifiers are never written.
            text += QLatin1String("item") + lineBreak;
            for (const PropertyNode &property : item.properties)
                writeProperty(property, level + 2);
            indent(level + 1);
            text += QLatin1String("end");
        }
        text += QLatin1Char('>');
    }

    void writeBinary(const QByteArray &bytes, int level)
    {
        text += QLatin1Char('{');
        // Each line holds 32 bytes as 64 uppercase hex digits; empty data gives "{}".
        for (qsizetype at = 0; at < bytes.size(); at += binaryBytesPerLine) {
            newLine(level + 1);
            text += QString::fromLatin1(bytes.mid(at, binaryBytesPerLine).toHex().toUpper());
        }
        text += QLatin1Char('}');
    }

    // Printable ASCII goes in quotes (a quote doubled); control characters and everything from
    // 128 up as #code of the UTF-16 unit, so the file stays plain ASCII. Pieces break after 64
    // characters of the value, a long value starts on a line of its own.
    void writeString(const QString &value, int level)
    {
        // Without this case the loop below would emit nothing for an empty string.
        if (value.isEmpty()) {
            text += QLatin1String("''");
            return;
        }
        const qsizetype length = value.size();
        // Code units 32 through 127 go inside quotes; everything else is written as a #code.
        auto quoted = [](QChar c) { return c.unicode() >= 32 && c.unicode() <= 127; };
        // A string longer than one piece starts on a new line at the piece level.
        if (length > maxPieceLength)
            newLine(level);
        qsizetype at = 0;
        qsizetype lineStart = 0;
        while (at < length) {
            if (quoted(value.at(at))) {
                text += QLatin1Char('\'');
                do {
                    const QChar c = value.at(at);
                    text += c;
                    if (c == u'\'')
                        text += c;
                    ++at;
                } while (at < length && quoted(value.at(at)) && at - lineStart < maxPieceLength);
                text += QLatin1Char('\'');
            } else {
                // The UTF-16 unit is written in decimal: é becomes #233, CR LF becomes #13#10, and
                // a character outside the BMP becomes two surrogate codes.
                text += QLatin1Char('#') + QString::number(value.at(at).unicode());
                ++at;
            }
            // A piece breaks only when more text follows. #codes count toward the 64 as well. For
            // example, 100 quoted characters give a 64-character piece, " +", a new line and the
            // remaining 36.
            if (at < length && at - lineStart >= maxPieceLength) {
                text += QLatin1String(" +");
                newLine(level);
                lineStart = at;
            }
        }
    }
};

// to_chars without a format gives the shortest digits that round-trip. Single goes through float,
// so 0.1f prints "0.1" rather than the double's "0.10000000149011612".
QString shortestDigits(double value, Value::FloatType type)
{
    char buffer[64];
    const auto result = type == Value::FloatType::Single
                            ? std::to_chars(buffer, buffer + sizeof buffer, float(value))
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

QString formatFloat(double value, Value::FloatType type)
{
    // "1e+20" becomes "1.0E20", "2" becomes "2.0": a point tells the reader it is no integer.
    QString digits = shortestDigits(value, type);
    QString exponent;
    // to_chars writes exponents like "e+20" or "e-07". These become "E20" and "E-7", so 1e+20
    // turns into "1.0E20" after the point is added below.
    if (const qsizetype e = digits.indexOf(u'e'); e >= 0) {
        exponent = digits.mid(e + 1);
        digits.truncate(e);
        if (exponent.startsWith(u'+'))
            exponent.remove(0, 1);
        const bool negative = exponent.startsWith(u'-');
        QString magnitude = exponent.mid(negative ? 1 : 0);
        while (magnitude.size() > 1 && magnitude.startsWith(u'0'))
            magnitude.remove(0, 1);
        exponent = QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + magnitude;
    }
    // Negative whole numbers get the point too: -2 becomes "-2.0".
    if (!digits.contains(u'.'))
        digits += QLatin1String(".0");
    // The letter follows the exponent, where the lexer's readNumber looks for it: 1.5 as Single is
    // "1.5s".
    switch (type) {
    case Value::FloatType::Plain:
        break;
    case Value::FloatType::Single:
        exponent += QLatin1Char('s');
        break;
    case Value::FloatType::Currency:
        exponent += QLatin1Char('c');
        break;
    case Value::FloatType::Date:
        exponent += QLatin1Char('d');
        break;
    }
    return digits + exponent;
}

QString writeFormText(const ObjectNode &root)
{
    Writer writer;
    writer.writeObject(root, 0);
    return writer.text;
}

} // namespace quenvaris::platform
