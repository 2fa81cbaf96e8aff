#include "TextNodes.h"

#include "platform/script/run/ExprNodes.h"

namespace quenvaris::platform::script {

ConcatNode::ConcatNode(ast::BinaryOp op, std::vector<ExprNodePtr> parts, TypeTag type)
    : ExprNode(type)
    , m_op(op)
    , m_parts(std::move(parts))
{
    Q_ASSERT(m_parts.size() >= 2 && m_parts.size() <= maxParts);
    m_partsInPlace = operandsReadInPlace(m_parts);
}

Value ConcatNode::eval(Exec &x)
{
    Value computed[maxParts];
    const Value *places[maxParts];
    const size_t count = m_parts.size();
    qsizetype size = 0;
    for (size_t i = 0; i < count; ++i) {
        places[i] = isReadInPlace(m_partsInPlace, i) ? m_parts[i]->peek(x) : nullptr;
        if (!places[i]) {
            computed[i] = m_parts[i]->eval(x);
            places[i] = &computed[i];
        }
        if (!places[i]->isString())
            return joinStepwise(x, places, i + 1);
        size += places[i]->rawString().size();
    }
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (size_t i = 0; i < count; ++i) {
        const QString &part = places[i]->rawString();
        std::copy_n(part.constData(), part.size(), out);
        out += part.size();
    }
    return Value(std::move(text));
}

namespace {

// One join as the two-operand node makes it.
Value joined(ast::BinaryOp op, const Value &a, const Value &b)
{
    if (a.isString() && b.isString())
        return Value(a.rawString() + b.rawString());
    return applyBinary(op, a, b);
}

} // namespace

// The parts given were computed (the last of them is not a text): they join as the
// two-operand nodes join them, and the parts after them are computed one at a time.
Value ConcatNode::joinStepwise(Exec &x, const Value *const *places, size_t count)
{
    Value result = *places[0];
    for (size_t i = 1; i < count; ++i)
        result = joined(m_op, result, *places[i]);
    for (size_t i = count; i < m_parts.size(); ++i) {
        const Value *v = isReadInPlace(m_partsInPlace, i) ? m_parts[i]->peek(x) : nullptr;
        const Value part = v ? Value() : m_parts[i]->eval(x);
        result = joined(m_op, result, v ? *v : part);
    }
    return result;
}

} // namespace quenvaris::platform::script
