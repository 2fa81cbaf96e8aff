#pragma once

#include "FormNode.h"

#include <QString>

namespace quenvaris::platform {

struct Token
{
    enum class Type { End, Identifier, Integer, Float, String, Symbol };

    Type type = Type::End;
    QString text; // identifier, string value or symbol character
    qint64 integer = 0;
    double number = 0;
    Value::FloatType floatType = Value::FloatType::Plain;
    int line = 1;

    bool isSymbol(char c) const { return type == Type::Symbol && text == QLatin1Char(c); }
    bool isKeyword(const char *word) const;
    // How an error message names the token: "'='", "identifier Caption", "end of text".
    QString describe() const;
};

// Splits a form text into tokens on demand. A string token is already joined from its quoted
// runs and #codes ('It''s'#13#10); the parser joins pieces split with "+".
// Throws StreamError (without a file name) on a malformed token.
class FormLexer
{
public:
    explicit FormLexer(const QString &text);

    Token next();
    // Reads the hexadecimal digits after a "{" up to and including the "}".
    QByteArray readBinary();
    int line() const { return m_line; }

private:
    void skipBlanks();
    Token readIdentifier();
    Token readNumber();
    Token readString();
    QChar peek(qsizetype ahead = 0) const;
    [[noreturn]] void fail(const QString &reason) const;

    const QString &m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
};

} // namespace quenvaris::platform
