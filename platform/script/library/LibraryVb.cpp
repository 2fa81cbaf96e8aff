#include "platform/script/library/LibraryRoutines.h"

#include "platform/script/library/TextFormat.h"
#include "platform/script/syntax/AllocationLimit.h"

#include <QRandomGenerator>

#include <bit>
#include <cmath>

// Basic's routines where VBScript defines them apart from the Pascal ones.
namespace quenvaris::platform::script::library {

namespace {

// The first character of a value's text: Asc(3) is the code of "3".
char16_t firstCharacter(const Value &v)
{
    requireNotNull(v);
    QString scratch;
    const QString &text = textOf(v, scratch);
    if (text.isEmpty())
        invalidArgument();
    return text.at(0).unicode();
}

// Rnd's own sequence: Randomize and Rnd of a negative number seed it, Rnd(0) repeats the last.
struct RndSequence
{
    QRandomGenerator generator{QRandomGenerator::global()->generate()};
    double last = 0;
};

RndSequence &rndSequence()
{
    thread_local RndSequence sequence;
    return sequence;
}

quint32 seedOf(double number)
{
    const quint64 bits = std::bit_cast<quint64>(number);
    return quint32(bits ^ (bits >> 32));
}

} // namespace

Value rnd(Exec &, Args a)
{
    RndSequence &sequence = rndSequence();
    if (!a.empty()) {
        const double number = a[0].toDouble();
        if (number == 0)
            return Value(sequence.last);
        if (number < 0)
            sequence.generator.seed(seedOf(number));
    }
    sequence.last = sequence.generator.generateDouble();
    return Value(sequence.last);
}

Value randomizeRnd(Exec &, Args a)
{
    rndSequence().generator.seed(a.empty() || a[0].isEmpty()
                                     ? QRandomGenerator::global()->generate()
                                     : seedOf(a[0].toDouble()));
    return Value();
}

void requireNotNull(const Value &v)
{
    if (v.isNull())
        throw ScriptException(QStringLiteral("Could not convert variant of type (Null) into type "
                                             "(String)"),
                              QStringLiteral("EVariantTypeCastError"));
}

qint64 basicLength(const Value &count)
{
    const qint64 length = count.toInt();
    if (length < 0)
        invalidArgument();
    requireTextLength(length);
    return length;
}

Value asc(Exec &, Args a)
{
    return Value(qint64(firstCharacter(a[0])));
}

// ChrW(-32768 .. 65535): negative codes name the characters from $8000 on, as in VB.
Value chrWide(Exec &, Args a)
{
    qint64 code = a[0].toInt();
    if (code < -32768 || code > 0xFFFF)
        invalidArgument();
    if (code < 0)
        code += 0x10000;
    return Value(QString(QChar(char16_t(code))));
}

// CStr: the text of a value; Null has none.
Value toText(Exec &, Args a)
{
    requireNotNull(a[0]);
    return Value(a[0].toString());
}

Value spaces(Exec &, Args a)
{
    return Value(QString(qsizetype(basicLength(a[0])), u' '));
}

Value toIntegerWithin(Args a, qint64 low, qint64 high)
{
    const Value &v = a[0];
    if ((v.isDouble() || v.isDate()) && !(std::fabs(v.rawDouble()) < 9223372036854775807.0))
        throw ScriptException(QStringLiteral("Overflow"), QStringLiteral("EOverflow"));
    const qint64 n = v.toInt();
    if (n < low || n > high)
        throw ScriptException(QStringLiteral("Overflow"), QStringLiteral("EOverflow"));
    return Value(n);
}

// CCur: a number with four decimals, rounded half to even.
Value toCurrency(Exec &, Args a)
{
    const double value = a[0].toDouble();
    if (std::fabs(value) > 922337203685477.5807)
        throw ScriptException(QStringLiteral("Overflow"), QStringLiteral("EOverflow"));
    return Value(roundHalfEven(value, 4));
}

// RGB(Red, Green, Blue): each part 0..255 (more counts as 255), red in the low byte.
Value rgb(Exec &, Args a)
{
    qint64 colour = 0;
    for (int i = 0; i < 3; ++i) {
        const qint64 part = a[size_t(i)].toInt();
        if (part < 0)
            invalidArgument();
        colour |= std::min<qint64>(part, 255) << (8 * i);
    }
    return Value(colour);
}

// FormatDateTime(Date[, NamedFormat]): vbGeneralDate (0) shows what the value holds, a date,
// a time or both; vbLongDate (1), vbShortDate (2), vbLongTime (3), vbShortTime (4). Scripts
// written with Pascal's FormatDateTime(Pattern, Date) keep working.
Value formatDateTimeNamed(Exec &, Args a)
{
    // FormatDateTime(Pattern, Date) as Pascal writes it: a text, then a date.
    if (a.size() == 2 && a[0].isString() && (a[1].isDate() || a[1].isDouble()))
        return Value(formatDateTimeText(a[0].rawString(), a[1].rawDouble()));
    const double dateTime = a[0].toDouble();
    const qint64 named = a.size() > 1 && !a[1].isEmpty() ? a[1].toInt() : 0;
    static const char *const patterns[] = {
        nullptr, "dddd, d mmmm yyyy", "dd/mm/yyyy", "hh:nn:ss", "hh:nn",
    };
    if (named < 0 || named >= qint64(std::size(patterns)))
        invalidArgument();
    if (named == 0)
        return Value(dateTimeText(dateTime));
    return Value(formatDateTimeText(QLatin1String(patterns[named]), dateTime));
}

// FormatPercent(Number[, Decimals]): the number times 100 as FormatNumber shows it, with "%".
Value formatPercent(Exec &x, Args a)
{
    Value args[2] = {Value(a[0].toDouble() * 100), a.size() > 1 ? a[1] : Value(qint64(2))};
    return Value(formatNumber(x, Args(args, 2)).toString() + u'%');
}

} // namespace quenvaris::platform::script::library
