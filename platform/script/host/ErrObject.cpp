#include "ErrObject.h"

#include "platform/script/syntax/ScriptError.h"

namespace quenvaris::platform::script {

namespace {

int basicNumber(const QString &className)
{
    static const std::pair<const char *, int> numbers[] = {
        {"EDivByZero", 11},     {"EZeroDivide", 11},       {"EOverflow", 6},
        {"EOutOfMemory", 7},    {"ERangeError", 9},        {"EConvertError", 13},
        {"EInvalidCast", 13},   {"EVariantTypeCastError", 13}, {"EAccessViolation", 91},
        {"EStackOverflow", 28}, {"EInvalidOp", 5},         {"EFOpenError", 53},
    };
    for (const auto &[name, number] : numbers) {
        if (className.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return number;
    }
    return 440; // an error of an object or of the script itself
}

} // namespace

QString basicErrorText(const ScriptException &error)
{
    const QString &className = error.className();
    const QString &message = error.message();
    auto is = [&](const char *name) {
        return className.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("EZeroDivide"))
        return QStringLiteral("Division by zero");
    const bool conversion = (is("EConvertError") && message.contains(QLatin1String("is not a valid")))
                            || is("EInvalidCast") || is("EVariantTypeCastError")
                            || is("EVariantInvalidOpError");
    return conversion ? QStringLiteral("Type mismatch") : message;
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
    m_raised = number;
    m_source = source;
    throw ScriptException(description.isEmpty()
                              ? QStringLiteral("Application-defined or object-defined error")
                              : description);
}

void ErrObject::take(const ScriptException &error)
{
    m_number = m_raised ? m_raised : basicNumber(error.className());
    if (!m_raised || m_source.isEmpty())
        m_source = error.error().unit;
    m_raised = 0;
    m_description = basicErrorText(error);
}

} // namespace quenvaris::platform::script
