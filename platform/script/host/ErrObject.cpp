#include "ErrObject.h"

#include "platform/script/syntax/ScriptError.h"

namespace quenvaris::platform::script {

namespace {

// VB's errors that the engine's exceptions stand for, with VB's texts.
const std::pair<int, const char *> vbErrors[] = {
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "This array is fixed or temporarily locked"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {28, "Out of stack space"},
    {53, "File not found"},
    {91, "Object variable not set"},
    {94, "Invalid use of Null"},
};

// Basic's number for an exception class; any other is an error of an object or of the script
// itself (440).
int numberOfClass(const QString &className)
{
    static const std::pair<const char *, int> numbers[] = {
        {"EInvalidOp", 5},
        {"EArgumentException", 5},
        {"EOverflow", 6},
        {"EIntOverflow", 6},
        {"EOutOfMemory", 7},
        {"ERangeError", 9},
        {"EVariantArrayLockedError", 10},
        {"EDivByZero", 11},
        {"EZeroDivide", 11},
        {"EConvertError", 13},
        {"EInvalidCast", 13},
        {"EVariantTypeCastError", 13},
        {"EVariantInvalidOpError", 13},
        {"EStackOverflow", 28},
        {"EFOpenError", 53},
        {"EAccessViolation", 91},
        {"EInvalidNull", 94},
    };
    for (const auto &[name, number] : numbers) {
        if (className.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return number;
    }
    return 440;
}

// A Null where a number, text or Boolean is needed is VB's "Invalid use of Null".
int numberOf(const ScriptException &error)
{
    if (error.className() == QLatin1String("EVariantTypeCastError")
        && error.message().startsWith(QLatin1String("Could not convert variant of type (Null)")))
        return 94;
    return numberOfClass(error.className());
}

const char *textOfNumber(int number)
{
    for (const auto &[known, text] : vbErrors) {
        if (known == number)
            return text;
    }
    return nullptr;
}

} // namespace

QString basicErrorText(const ScriptException &error)
{
    // An error VB gives no text of its own keeps the message (a raised text, an object's).
    const char *text = textOfNumber(numberOf(error));
    return text ? QString::fromLatin1(text) : error.message();
}

void ErrObject::Clear()
{
    m_number = 0;
    m_description.clear();
    m_source.clear();
}

void ErrObject::Raise(int number)
{
    Raise(number, QString(), QString());
}

void ErrObject::Raise(int number, const QString &source)
{
    Raise(number, source, QString());
}

void ErrObject::Raise(int number, const QString &source, const QString &description)
{
    // Error 0 is no error: VB refuses to raise it.
    if (number == 0)
        throw ScriptException(QStringLiteral("Invalid procedure call or argument"),
                              QStringLiteral("EArgumentException"));
    m_raised = number;
    m_source = source;
    if (!description.isEmpty())
        throw ScriptException(description);
    const char *known = textOfNumber(number);
    throw ScriptException(known ? QString::fromLatin1(known)
                                : QStringLiteral("Application-defined or object-defined error"));
}

void ErrObject::take(const ScriptException &error)
{
    m_number = m_raised ? m_raised : numberOf(error);
    if (!m_raised || m_source.isEmpty())
        m_source = error.error().unit;
    m_raised = 0;
    m_description = basicErrorText(error);
}

} // namespace quenvaris::platform::script
