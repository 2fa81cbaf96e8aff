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
    m_raised = 0;
    m_description = error.message();
}

} // namespace quenvaris::platform::script
