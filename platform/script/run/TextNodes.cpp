#include "TextNodes.h"

#include "platform/script/syntax/AllocationLimit.h"
#include "platform/script/run/ExprNodes.h"

#include <charconv>

namespace quenvaris::platform::script {

namespace {

// One join as the two-operand node makes it.
Value joined(ast::BinaryOp op, const Value &a, const Value &b)
{
    if (a.isString() && b.isString())
        return Value(joinedText(a.rawString(), b.rawString()));
    return applyBinary(op, a, b);
}

void write(QChar *out, const QStringView *pieces, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        std::copy_n(pieces[i].data(), pieces[i].size(), out);
        out += pieces[i].size();
    }
}

} // namespace

// The parts of one evaluation: each a text where it is, where it was computed, or the digits
// of an Integer.
struct ConcatNode::Parts
{
    Value computed[maxParts];
    const Value *places[maxParts]; // null for the digits of an Integer
    QStringView pieces[maxParts];
    char16_t digits[maxParts][20]; // as many as qint64 may need with its sign
    size_t count = 0;
    qsizetype size = 0;
};

ConcatNode::ConcatNode(ast::BinaryOp op, std::vector<ExprNodePtr> parts, TypeTag type)
    : ExprNode(type)
    , m_op(op)
    , m_parts(std::move(parts))
{
    Q_ASSERT(m_parts.size() >= 2 && m_parts.size() <= maxParts);
    m_partsInPlace = operandsReadInPlace(m_parts);
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (dynamic_cast<IntegerTextNode *>(m_parts[i].get()))
            m_numberParts |= 1u << i;
    }
}

// Reads every part in order; false, with the join made one step at a time in `result`, when
// a part is not a text.
bool ConcatNode::gather(Exec &x, Parts &parts, Value &result)
{
    parts.count = m_parts.size();
    for (size_t i = 0; i < parts.count; ++i) {
        if (m_numberParts & (1u << i)) {
            const qint64 n = static_cast<IntegerTextNode &>(*m_parts[i]).number(x);
            char text[20];
            const auto end = std::to_chars(text, text + sizeof(text), n).ptr;
            std::copy(text, end, parts.digits[i]);
            parts.places[i] = nullptr;
            parts.pieces[i] = QStringView(parts.digits[i], end - text);
            parts.size += parts.pieces[i].size();
            continue;
        }
        const Value *place = isReadInPlace(m_partsInPlace, i) ? m_parts[i]->peek(x) : nullptr;
        if (!place) {
            parts.computed[i] = m_parts[i]->eval(x);
            place = &parts.computed[i];
        }
        parts.places[i] = place;
        if (!place->isString()) {
            for (size_t j = 0; j < i; ++j) {
                if (!parts.places[j]) {
                    parts.computed[j] = Value(parts.pieces[j].toString());
                    parts.places[j] = &parts.computed[j];
                }
            }
            result = joinStepwise(x, parts.places, i + 1);
            return false;
        }
        parts.pieces[i] = place->rawString();
        parts.size += parts.pieces[i].size();
    }
    requireTextLength(parts.size);
    return true;
}

Value ConcatNode::eval(Exec &x)
{
    Parts parts;
    Value result;
    if (!gather(x, parts, result))
        return result;
    QString text(parts.size, Qt::Uninitialized);
    write(text.data(), parts.pieces, parts.count);
    return Value(std::move(text));
}

void ConcatNode::assignTo(Exec &x, ExprNode &target)
{
    Parts parts;
    Value result;
    if (!gather(x, parts, result)) {
        target.assign(x, std::move(result));
        return;
    }
    // The variable's own text, with room to spare but not hoarding much more than it needs,
    // and not a part of the join.
    Value *place = target.address(x);
    if (place && place->isString() && place->rawString().isDetached()
        && std::find(parts.places, parts.places + parts.count, place)
               == parts.places + parts.count) {
        QString &text = place->rawString();
        const qsizetype room = text.size() + text.data_ptr().freeSpaceAtEnd();
        if (room >= parts.size && room <= 2 * parts.size + 32) {
            text.resize(parts.size);
            write(text.data(), parts.pieces, parts.count);
            return;
        }
    }
    QString text(parts.size, Qt::Uninitialized);
    write(text.data(), parts.pieces, parts.count);
    target.assign(x, Value(std::move(text)));
}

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
