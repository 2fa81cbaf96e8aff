/*
 * A recursive-descent parser that turns the FormLexer's tokens into an ObjectNode tree. It keeps
 * one token of lookahead in m_token; each take or parse method checks that token, consumes it with
 * advance() and leaves the next one current. parseObject reads a header, then properties and
 * nested objects up to "end". parseValue turns the current token into a scalar, joined string,
 * set, list, collection or binary value. A depth count is passed down, and enter() checks it
 * against FormLimits.maxDepth for objects, lists and collections. parseFormText checks the text
 * length first and adds the file name to any StreamError.
 */
#include "FormParser.h"

#include "FormLexer.h"
#include "StreamError.h"

namespace quenvaris::platform {

namespace {

class Parser
{
public:
    // Loads the first token into m_token so that parseRoot starts on it. The lexer keeps a
    // reference to text, so text must outlive the Parser.
    Parser(const QString &text, const FormLimits &limits)
        : m_lexer(text)
        , m_limits(limits)
    {
        advance();
    }

    ObjectNode parseRoot()
    {
        ObjectNode root = parseObject(1);
        // Anything after the root object's "end", even a second object, is an error.
        if (m_token.type != Token::Type::End)
            fail(QStringLiteral("End of text expected after the root object but %1 found")
                     .arg(m_token.describe()));
        return root;
    }

private:
    void advance() { m_token = m_lexer.next(); }

    [[noreturn]] void fail(const QString &reason) const
    {
        // Uses the line of the current token, which in every caller is the token that caused the
        // failure.
        throw StreamError({}, m_token.line, reason);
    }

    [[noreturn]] void expected(const QString &what) const
    {
        fail(QStringLiteral("%1 expected but %2 found").arg(what, m_token.describe()));
    }

    // The root is depth 1, so with the default limit of 64 the 65th nested level fails. Sets and
    // binary values cannot nest and never call this.
    void enter(int depth) const
    {
        if (depth > m_limits.maxDepth)
            fail(QStringLiteral("Nesting deeper than %1 levels").arg(m_limits.maxDepth));
    }

    QString takeIdentifier(const QString &what)
    {
        if (m_token.type != Token::Type::Identifier)
            expected(what);
        const QString text = m_token.text;
        advance();
        return text;
    }

    void takeSymbol(char symbol)
    {
        if (!m_token.isSymbol(symbol))
            expected(QStringLiteral("'%1'").arg(QLatin1Char(symbol)));
        advance();
    }

    QString takeDottedIdentifier(const QString &what)
    {
        QString name = takeIdentifier(what);
        // Joins identifiers separated by '.' symbols into one name, such as
        // "OPCServer.UpdateRate". The lexer skips blanks between tokens, so "A . B" also becomes
        // "A.B".
        while (m_token.isSymbol('.')) {
            advance();
            name += QLatin1Char('.') + takeIdentifier(QStringLiteral("Identifier"));
        }
        return name;
    }

    bool atObjectHeader() const
    {
        return m_token.isKeyword("object") || m_token.isKeyword("inherited")
               || m_token.isKeyword("inline");
    }

    // "[n]" after an inherited header or an item: the order of the original, not needed here.
    void skipOrderModifier()
    {
        // The modifier must be an integer token; its value is discarded, so the writer never emits
        // it.
        if (!m_token.isSymbol('['))
            return;
        advance();
        if (m_token.type != Token::Type::Integer)
            expected(QStringLiteral("Number"));
        advance();
        takeSymbol(']');
    }

    ObjectNode parseObject(int depth)
    {
        enter(depth);
        ObjectNode node;
        node.line = m_token.line;
        // The kind defaults to Object, so only "inherited" and "inline" need to be set here.
        if (m_token.isKeyword("inherited"))
            node.kind = ObjectNode::Kind::Inherited;
        else if (m_token.isKeyword("inline"))
            node.kind = ObjectNode::Kind::Inline;
        else if (!m_token.isKeyword("object"))
            expected(QStringLiteral("'object'"));
        advance();
        // "object Name: TClass" gives a name and a class. A single identifier with no colon, as in
        // "object TClass", is the class name.
        const QString first = takeIdentifier(QStringLiteral("Object name or class name"));
        if (m_token.isSymbol(':')) {
            advance();
            node.name = first;
            node.className = takeIdentifier(QStringLiteral("Class name"));
        } else {
            node.className = first;
        }
        skipOrderModifier();
        for (;;) {
            // "end" is checked first, so a property can never be named end.
            if (m_token.isKeyword("end")) {
                advance();
                return node;
            }
            // Child headers are tested before properties, so a property named object, inherited or
            // inline cannot be read. Children and properties may interleave, but they are stored
            // apart, and the writer emits all properties first.
            if (atObjectHeader())
                node.children.push_back(parseObject(depth + 1));
            else if (m_token.type == Token::Type::Identifier)
                node.properties.push_back(parseProperty(depth));
            else
                expected(QStringLiteral("Property, object or 'end'"));
        }
    }

    PropertyNode parseProperty(int depth)
    {
        PropertyNode property;
        property.line = m_token.line;
        property.name = takeDottedIdentifier(QStringLiteral("Property name"));
        takeSymbol('=');
        // A property value stays at its object's depth; only lists and collections add a level.
        property.value = parseValue(depth);
        return property;
    }

    Value parseValue(int depth)
    {
        // The line is taken before any token is consumed and set on the value at the end,
        // replacing the factory's 0.
        const int line = m_token.line;
        Value value;
        switch (m_token.type) {
        case Token::Type::Integer:
            value = Value::ofInteger(m_token.integer);
            advance();
            break;
        case Token::Type::Float:
            value = Value::ofFloat(m_token.number, m_token.floatType);
            advance();
            break;
        case Token::Type::String:
            value = parseString();
            break;
        case Token::Type::Identifier:
            // Identifier values can be dotted references such as Form1.Button1; True and False
            // also arrive here.
            value = Value::ofIdentifier(takeDottedIdentifier(QStringLiteral("Identifier")));
            break;
        case Token::Type::Symbol:
            if (m_token.isSymbol('['))
                value = parseSet();
            else if (m_token.isSymbol('('))
                value = parseList(depth + 1);
            else if (m_token.isSymbol('<'))
                value = parseCollection(depth + 1);
            else if (m_token.isSymbol('{'))
                value = parseBinary();
            else
                expected(QStringLiteral("Value"));
            break;
        case Token::Type::End:
            // Reached when the text ends where a value is due, for example right after "=".
            expected(QStringLiteral("Value"));
        }
        value.line = line;
        return value;
    }

    Value parseString()
    {
        QString text = m_token.text;
        advance();
        // "+" joins only strings, so "'ab' + 'cd'" becomes "abcd", even when the pieces are on
        // separate lines.
        while (m_token.isSymbol('+')) {
            advance();
            if (m_token.type != Token::Type::String)
                expected(QStringLiteral("String"));
            text += m_token.text;
            advance();
        }
        return Value::ofString(text);
    }

    Value parseBinary()
    {
        // m_token is still the '{' symbol here, with the lexer just past it. readBinary must run
        // before advance(); lexing first would turn the hex digits into tokens. advance() then
        // loads the token after '}'.
        Value value = Value::ofBinary(m_lexer.readBinary());
        advance();
        return value;
    }

    Value parseSet()
    {
        advance();
        QStringList members;
        // The empty set "[]" is allowed; a trailing comma is not.
        if (!m_token.isSymbol(']')) {
            members << takeIdentifier(QStringLiteral("Set member"));
            while (m_token.isSymbol(',')) {
                advance();
                members << takeIdentifier(QStringLiteral("Set member"));
            }
        }
        takeSymbol(']');
        return Value::ofSet(members);
    }

    Value parseList(int depth)
    {
        enter(depth);
        advance();
        std::vector<Value> items;
        // List items are values with no separators. If the text ends inside a list, parseValue
        // fails with "Value expected".
        while (!m_token.isSymbol(')'))
            items.push_back(parseValue(depth));
        advance();
        return Value::ofList(std::move(items));
    }

    Value parseCollection(int depth)
    {
        enter(depth);
        advance();
        std::vector<CollectionItemNode> items;
        // If the text ends inside a collection, the End token fails the 'item' check.
        while (!m_token.isSymbol('>')) {
            CollectionItemNode item;
            item.line = m_token.line;
            if (!m_token.isKeyword("item"))
                expected(QStringLiteral("'item'"));
            advance();
            skipOrderModifier();
            // Items hold only properties, parsed at the collection's depth, so a list inside an
            // item goes one level deeper.
            while (!m_token.isKeyword("end")) {
                if (m_token.type != Token::Type::Identifier)
                    expected(QStringLiteral("Property or 'end'"));
                item.properties.push_back(parseProperty(depth));
            }
            advance();
            items.push_back(std::move(item));
        }
        advance();
        return Value::ofCollection(std::move(items));
    }

    FormLexer m_lexer;
    const FormLimits &m_limits;
    Token m_token;
};

} // namespace

ObjectNode parseFormText(const QString &text, const QString &fileName, const FormLimits &limits)
{
    if (text.size() > limits.maxTextLength)
        throw StreamError(fileName, 0,
                          QStringLiteral("The text is longer than the limit of %1 characters")
                              .arg(limits.maxTextLength));
    try {
        Parser parser(text, limits);
        return parser.parseRoot();
    } catch (const StreamError &e) {
        // Errors from the lexer and parser carry no file name, so it is attached here before
        // rethrowing.
        throw e.inFile(fileName);
    }
}

} // namespace quenvaris::platform
