/*
 * Turns parsed expression trees into typed run-time nodes for the current unit. expr dispatches on
 * the kind of expression. A name goes through nameValue, which tries a Pascal WITH member, then
 * the Basic function result, then the scope lookup. Calls and members choose between routine
 * calls, builtins, type conversions, indexing, class creation and method calls. Binary operators
 * are walked along their left chain and specialised by the static tags of both operands. Every
 * method reads the shared resolver state: the current routine scope (its WITH stack, function name
 * and result slot), the unit, and the dialect through isPascal.
 */
#include "platform/script/resolve/ResolverImpl.h"

#include "platform/script/host/StringList.h"
#include "platform/script/library/RuntimeLibrary.h"
#include "platform/script/run/FloatNodes.h"
#include "platform/script/run/HostNodes.h"
#include "platform/script/run/IntNodes.h"
#include "platform/script/run/TextNodes.h"

#include <QMetaMethod>
#include <QMetaProperty>

#include <limits>

namespace quenvaris::platform::script {

using namespace ast;

namespace {

// Integer and Double are the only tags treated as numbers here. Boolean, String and Variant
// operands fall back to the generic nodes.
bool isNumeric(TypeTag t)
{
    return t == TypeTag::Integer || t == TypeTag::Double;
}

} // namespace

// Chooses the node by where the variable lives: a global, a by-reference parameter, or a plain
// local slot. The binding's type tag goes into the node, so later choices can specialise on it.
ExprNodePtr Resolver::Impl::variableNode(const Binding &b)
{
    if (b.kind == Binding::Kind::Global)
        return std::make_unique<GlobalNode>(b.global, b.type.tag);
    if (b.local.byRef)
        return std::make_unique<RefParamNode>(b.local.slot, b.type.tag);
    return std::make_unique<LocalNode>(b.local.slot, b.type.tag);
}

// Wraps the unit's form instance in a MemberNode that carries the member only by name.
ExprNodePtr Resolver::Impl::formMember(const QString &name)
{
    return std::make_unique<MemberNode>(std::make_unique<FormInstanceNode>(unit), name);
}

// The order of checks decides what a bare name means. A member of an enclosing Pascal WITH object
// comes first and beats a variable of the same name. Next is the WITH placeholder name, then, in
// Basic only, the enclosing function's own name. The scope lookup comes last.
ExprNodePtr Resolver::Impl::nameValue(const QString &name, SourcePos at)
{
    if (ExprNodePtr object = withObjectFor(name))
        return std::make_unique<MemberNode>(std::move(object), name);
    // The placeholder name reads the slot of the innermost WITH, which holds the evaluated object.
    // Outside any WITH it is an error.
    if (name == withObjectName()) {
        if (current->withs.empty())
            error(at, QStringLiteral("A member without an object outside WITH"));
        return std::make_unique<LocalNode>(current->withs.back().slot, TypeTag::Variant);
    }
    // In Basic a function's own name, read inside it, is its result so far.
    if (!isPascal() && !current->functionName.isEmpty() && name.toLower() == current->functionName)
        return std::make_unique<LocalNode>(current->routine->resultSlot,
                                           current->routine->resultType);
    const Binding b = lookup(name);
    switch (b.kind) {
    case Binding::Kind::Local:
    case Binding::Kind::Global: return variableNode(b);
    case Binding::Kind::Constant: return std::make_unique<ConstNode>(b.constant, b.type.tag);
    case Binding::Kind::Routine:
        // A routine that needs arguments is a value (an event handler); others are called.
        if (needsArguments(*b.routine))
            return std::make_unique<RoutineRefNode>(*b.routine);
        return routineCall(*b.routine, {}, at);
    // A builtin named without parentheses is called with no arguments. builtinCall still checks it
    // against the builtin's minimum count.
    case Binding::Kind::Builtin: return builtinCall(*b.builtin, {}, at);
    case Binding::Kind::HostObject: return std::make_unique<HostObjectNode>(*b.object);
    case Binding::Kind::Self: return std::make_unique<FormInstanceNode>(unit);
    case Binding::Kind::FormMember: return formMember(name);
    // Units, host classes and exception classes are only usable before a dot or a call, so a bare
    // use of one is rejected as a value.
    case Binding::Kind::Unit:
    case Binding::Kind::HostClass:
    case Binding::Kind::ExceptionClass: error(at, QStringLiteral("'%1' is not a value").arg(name));
    case Binding::Kind::None: break;
    }
    undeclared(at, name);
}

// True when at least one parameter has no default. A routine with no parameters, or with defaults
// for all of them, can be called with an empty list. Example: (A; B = 1) needs arguments, (A = 0)
// does not.
bool Resolver::Impl::needsArguments(const Routine &routine)
{
    for (const ParamInfo &p : routine.params) {
        if (!p.defaultValue)
            return true;
    }
    return false;
}

// Central dispatch from syntax kind to run-time node. Every sub-expression is resolved through
// here, so the recursion depth follows the depth of the tree, except for binary chains, which
// binary walks in a loop.
ExprNodePtr Resolver::Impl::expr(const Expr &e)
{
    switch (e.kind) {
    case Expr::Kind::Literal: {
        // The tag is taken from the literal's value itself, so arithmetic on a literal can choose
        // the integer or float nodes.
        const Value v = literalValue(static_cast<const LiteralExpr &>(e).value);
        return std::make_unique<ConstNode>(v, typeTagOfValue(v));
    }
    case Expr::Kind::Name: return nameValue(static_cast<const NameExpr &>(e).name, e.pos);
    case Expr::Kind::Member: return member(static_cast<const MemberExpr &>(e), {}, false);
    case Expr::Kind::Call: return call(static_cast<const CallExpr &>(e));
    case Expr::Kind::Index: {
        const auto &index = static_cast<const IndexExpr &>(e);
        return indexNode(*index.base, index.indices);
    }
    case Expr::Kind::Unary: return unary(static_cast<const UnaryExpr &>(e));
    case Expr::Kind::Binary: return binary(static_cast<const BinaryExpr &>(e));
    case Expr::Kind::Set: {
        std::vector<SetNode::Item> items;
        // Each set item is a single value or a low..high range. high is null for a single value,
        // and the node gets a null high node in that case.
        for (const auto &[low, high] : static_cast<const SetExpr &>(e).items)
            items.push_back({expr(*low), high ? expr(*high) : nullptr});
        return std::make_unique<SetNode>(std::move(items));
    }
    // '@' accepts only a plain name bound to a routine. A variable, a member or any other
    // expression is rejected.
    case Expr::Kind::AddressOf: {
        const auto &operand = *static_cast<const AddressOfExpr &>(e).operand;
        if (operand.kind == Expr::Kind::Name) {
            const Binding b = lookup(static_cast<const NameExpr &>(operand).name);
            if (b.kind == Binding::Kind::Routine)
                return std::make_unique<RoutineRefNode>(*b.routine);
        }
        error(e.pos, QStringLiteral("'@' needs a routine name"));
    }
    }
    error(e.pos, QStringLiteral("Expression expected"));
}

// Gives the declared type, including the array element and class name, only for a plain variable
// name. Any other expression yields a default TypeInfo, so callers learn nothing static about
// computed bases.
TypeInfo Resolver::Impl::staticType(const Expr &e)
{
    if (e.kind == Expr::Kind::Name) {
        const Binding b = lookup(static_cast<const NameExpr &>(e).name);
        if (b.kind == Binding::Kind::Local || b.kind == Binding::Kind::Global)
            return b.type;
    }
    return {};
}

// The declared type is read before the base is resolved, because the resolved node carries only a
// tag.
ExprNodePtr Resolver::Impl::indexNode(const Expr &base, const std::vector<ExprPtr> &indices)
{
    const TypeInfo baseType = staticType(base);
    ExprNodePtr baseNode = expr(base);
    std::vector<ExprNodePtr> nodes;
    for (const ExprPtr &index : indices)
        nodes.push_back(expr(*index));
    // Indexing a member becomes an IndexedMemberNode, so obj.Items[i] addresses an indexed
    // property instead of indexing the property's value.
    if (auto *member = dynamic_cast<MemberNode *>(baseNode.get()))
        return std::make_unique<IndexedMemberNode>(member->takeObject(), member->name(),
                                                   std::move(nodes));
    // Indexing a string gives String. A single index into a variable of known array type gives its
    // element type. Anything else gives Variant. Example: for A: array of Integer, A[i] is Integer
    // but A[i, j] is Variant.
    TypeTag element = TypeTag::Variant;
    if (baseNode->type() == TypeTag::String)
        element = TypeTag::String;
    else if (baseType.tag == TypeTag::Array && indices.size() == 1)
        element = baseType.element;
    return std::make_unique<IndexNode>(std::move(baseNode), std::move(nodes), element);
}

// Only in Basic, only for Variant or Array tags, and only for a variable or an element read, the
// node is wrapped in an ArrayCopyNode. Pascal, other tags and computed values such as call results
// pass through unchanged.
ExprNodePtr Resolver::Impl::valueCopy(ExprNodePtr node) const
{
    if (isPascal() || (node->type() != TypeTag::Variant && node->type() != TypeTag::Array))
        return node;
    if (!dynamic_cast<VariableNode *>(node.get()) && !dynamic_cast<IndexNode *>(node.get()))
        return node;
    return std::make_unique<ArrayCopyNode>(std::move(node));
}

// The result tag depends on the operator. Not keeps a Boolean or Integer tag. The other operators
// keep an Integer or Double tag. Everything else is Variant.
ExprNodePtr Resolver::Impl::unary(const UnaryExpr &e)
{
    ExprNodePtr operand = expr(*e.operand);
    TypeTag type = TypeTag::Variant;
    const TypeTag t = operand->type();
    if (e.op == UnaryOp::Not && (t == TypeTag::Boolean || t == TypeTag::Integer))
        type = t;
    else if (e.op != UnaryOp::Not && isNumeric(t))
        type = t;
    // A constant operand is folded, unless that fails: the failure is then the run-time error
    // it would be unfolded, which ON ERROR and try can handle.
    if (auto *constant = dynamic_cast<ConstNode *>(operand.get())) {
        try {
            const Value folded = applyUnary(e.op, constant->value());
            return std::make_unique<ConstNode>(folded, typeTagOfValue(folded));
        } catch (const ScriptException &) {
        }
    }
    return std::make_unique<UnaryNode>(e.op, std::move(operand), type);
}

// Collects the left spine of a binary tree and then reverses it, so element 0 is the innermost
// link. Example: a+b-c parses as ((a+b)-c). The chain is [a+b, (a+b)-c], and chain.front()->left
// is a. Is and As stop the walk, so such a test stays one operand of the chain. The result is
// empty only when e itself is Is or As.
std::vector<const BinaryExpr *> leftChain(const BinaryExpr &e)
{
    std::vector<const BinaryExpr *> chain;
    const Expr *at = &e;
    while (at->kind == Expr::Kind::Binary) {
        const auto &b = static_cast<const BinaryExpr &>(*at);
        if (b.op == BinaryOp::Is || b.op == BinaryOp::As)
            break;
        chain.push_back(&b);
        at = b.left.get();
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

ExprNodePtr Resolver::Impl::binary(const BinaryExpr &e)
{
    // Is and As both need a class name on the right. They share ClassTestNode, and the flag marks
    // As.
    if (e.op == BinaryOp::Is || e.op == BinaryOp::As) {
        if (e.right->kind != Expr::Kind::Name)
            error(e.right->pos, QStringLiteral("Class name expected"));
        return std::make_unique<ClassTestNode>(
            expr(*e.left), static_cast<const NameExpr &>(*e.right).name, e.op == BinaryOp::As);
    }
    // The left operands are walked in a loop (innermost first), so a chain of many thousand
    // terms costs neither native stack nor more than one pass.
    const std::vector<const BinaryExpr *> chain = leftChain(e);
    // The chain is not empty here, because e is a binary operator other than Is or As.
    ExprNodePtr node = expr(*chain.front()->left);
    // Beyond a few terms the chain runs as one node, so that evaluating it does not recurse
    // once per term either.
    constexpr size_t longChain = 16;
    // Example: a+b+...+t has 19 links and becomes one ChainNode. Its tag is String only when every
    // link is Concat; otherwise it is Variant, so long chains give up the integer and float
    // specialisations.
    if (chain.size() > longChain) {
        std::vector<ChainNode::Step> steps;
        bool concat = true;
        for (const BinaryExpr *link : chain) {
            steps.push_back({link->op, expr(*link->right)});
            concat = concat && link->op == BinaryOp::Concat;
        }
        return std::make_unique<ChainNode>(std::move(node), std::move(steps),
                                           concat ? TypeTag::String : TypeTag::Variant);
    }
    // Short chains resolve all operands first, so concatNode can inspect their tags. The operands
    // are then folded left into nested binary nodes in source order.
    std::vector<ExprNodePtr> parts;
    parts.push_back(std::move(node));
    for (const BinaryExpr *link : chain)
        parts.push_back(expr(*link->right));
    if (ExprNodePtr concat = concatNode(chain, parts))
        return concat;
    node = std::move(parts.front());
    for (size_t i = 0; i < chain.size(); ++i)
        node = binaryNode(*chain[i], std::move(node), std::move(parts[i + 1]));
    return node;
}

// Three or more texts joined: one node that makes the text once. Null parts and other kinds
// keep the operator's rules.
ExprNodePtr Resolver::Impl::concatNode(const std::vector<const BinaryExpr *> &chain,
                                       std::vector<ExprNodePtr> &parts)
{
    // Two parts are left to the plain operator. ConcatNode::maxParts caps the number of parts.
    if (parts.size() < 3 || parts.size() > ConcatNode::maxParts)
        return nullptr;
    const BinaryOp op = chain.front()->op;
    for (const BinaryExpr *link : chain) {
        if (link->op != op)
            return nullptr;
    }
    // Concat yields text whatever its parts are. Add joins only when every part is statically a
    // String, since + on numbers or Variants may add instead. Example: s + t + u with three String
    // variables becomes one ConcatNode, but s + 1 + t stays nested.
    if (op == BinaryOp::Concat)
        return std::make_unique<ConcatNode>(op, std::move(parts), TypeTag::String);
    if (op != BinaryOp::Add)
        return nullptr;
    for (const ExprNodePtr &part : parts) {
        if (part->type() != TypeTag::String)
            return nullptr;
    }
    return std::make_unique<ConcatNode>(op, std::move(parts), TypeTag::String);
}

// Chooses the node from the static tags of both operands. Two Integers give the integer nodes, and
// two numbers give the float nodes; Integer + Double uses makeFloatArith. Any other mix gets a
// generic node whose tag is at most String or Boolean, otherwise Variant.
ExprNodePtr Resolver::Impl::binaryNode(const BinaryExpr &e, ExprNodePtr l, ExprNodePtr r)
{
    const TypeTag lt = l->type();
    const TypeTag rt = r->type();
    const bool ints = lt == TypeTag::Integer && rt == TypeTag::Integer;
    switch (e.op) {
    case BinaryOp::Add:
    case BinaryOp::Sub:
    case BinaryOp::Mul:
        if (ints)
            return makeIntArith(e.op, std::move(l), std::move(r));
        if (isNumeric(lt) && isNumeric(rt))
            return makeFloatArith(e.op, std::move(l), std::move(r));
        return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r),
                                            e.op == BinaryOp::Add && lt == TypeTag::String
                                                    && rt == TypeTag::String
                                                ? TypeTag::String
                                                : TypeTag::Variant);
    // Divide and Power never take the integer path, so 7 / 2 with two Integer operands goes to the
    // float node.
    case BinaryOp::Divide:
    case BinaryOp::Power:
        if (isNumeric(lt) && isNumeric(rt))
            return makeFloatArith(e.op, std::move(l), std::move(r));
        return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r), TypeTag::Variant);
    case BinaryOp::IntDiv:
    case BinaryOp::Mod:
        if (ints)
            return makeIntArith(e.op, std::move(l), std::move(r));
        return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r), TypeTag::Variant);
    // Two Booleans get a LogicNode, with a flag that selects And or Or. Two Integers get the
    // integer node. Any other mix gets a DynamicLogicNode.
    case BinaryOp::And:
    case BinaryOp::Or:
        if (lt == TypeTag::Boolean && rt == TypeTag::Boolean)
            return std::make_unique<LogicNode>(e.op == BinaryOp::And, std::move(l), std::move(r));
        if (ints)
            return makeIntArith(e.op, std::move(l), std::move(r));
        return std::make_unique<DynamicLogicNode>(e.op, std::move(l), std::move(r));
    case BinaryOp::Eqv:
    case BinaryOp::Imp:
        return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r),
                                            lt == TypeTag::Boolean && rt == TypeTag::Boolean
                                                ? TypeTag::Boolean
                                                : TypeTag::Variant);
    case BinaryOp::Xor:
        if (ints)
            return makeIntArith(e.op, std::move(l), std::move(r));
        return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r),
                                            lt == TypeTag::Boolean && rt == TypeTag::Boolean
                                                ? TypeTag::Boolean
                                                : TypeTag::Variant);
    case BinaryOp::Eq:
    case BinaryOp::Ne:
    case BinaryOp::Lt:
    case BinaryOp::Le:
    case BinaryOp::Gt:
    case BinaryOp::Ge:
        // Two Integers and mixed numbers are handled first. After that, a Basic comparison of
        // anything other than two Strings goes to BasicCompareNode. Pascal, and Basic
        // String-to-String, use the generic Boolean node.
        if (ints)
            return makeIntCompare(e.op, std::move(l), std::move(r));
        if (isNumeric(lt) && isNumeric(rt))
            return makeFloatCompare(e.op, std::move(l), std::move(r));
        if (!isPascal() && !(isNumeric(lt) && isNumeric(rt))
            && !(lt == TypeTag::String && rt == TypeTag::String))
            return std::make_unique<BasicCompareNode>(e.op, std::move(l), std::move(r));
        return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r), TypeTag::Boolean);
    case BinaryOp::In:
        return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r), TypeTag::Boolean);
    case BinaryOp::Concat:
        return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r), TypeTag::String);
    // Shl and Shr are typed Integer only when both operands are Integer.
    case BinaryOp::Shl:
    case BinaryOp::Shr:
        return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r),
                                            ints ? TypeTag::Integer : TypeTag::Variant);
    case BinaryOp::Is:
    case BinaryOp::As: break;
    }
    error(e.pos, QStringLiteral("Invalid operator"));
}

// A negative maxArgs means there is no upper limit. Example: minArgs 1 with maxArgs -1 accepts 1
// or 10 arguments but not 0.
void Resolver::Impl::checkArgCount(const Builtin &builtin, int count, SourcePos at) const
{
    if (count < builtin.minArgs)
        error(at, QStringLiteral("Not enough actual parameters for '%1'")
                      .arg(QLatin1String(builtin.name)));
    if (builtin.maxArgs >= 0 && count > builtin.maxArgs)
        error(at, QStringLiteral("Too many actual parameters for '%1'")
                      .arg(QLatin1String(builtin.name)));
}

// Low and High of a type name are answered as constants before any argument is resolved, since a
// bare type name would not resolve as an expression.
ExprNodePtr Resolver::Impl::builtinCall(const Builtin &builtin, const std::vector<ExprPtr> &args,
                                        SourcePos at)
{
    checkArgCount(builtin, int(args.size()), at);
    if (std::optional<Value> bound = typeBound(builtin, args))
        return std::make_unique<ConstNode>(*bound, typeTagOfValue(*bound));
    std::vector<ExprNodePtr> nodes;
    for (size_t i = 0; i < args.size(); ++i) {
        ExprNodePtr node = expr(*args[i]);
        // varArgs is a bit mask: bit i set means argument i must be assignable. Example: a mask of
        // 0b10 requires only the second argument to be a variable.
        if ((builtin.varArgs & (1u << i)) && !node->isAssignable())
            error(args[i]->pos, QStringLiteral("Variable required"));
        nodes.push_back(std::move(node));
    }
    // A builtin that givesIntegerText marks, given exactly one Integer argument, gets the
    // dedicated IntegerTextNode instead of the general call.
    if (givesIntegerText(builtin) && nodes.size() == 1 && nodes[0]->type() == TypeTag::Integer)
        return std::make_unique<IntegerTextNode>(std::move(nodes[0]));
    return std::make_unique<BuiltinCallNode>(builtin, std::move(nodes));
}

// Builds one Arg per declared parameter, not per argument given. A missing trailing argument takes
// its parameter's default, or fails when there is none.
ExprNodePtr Resolver::Impl::routineCall(const Routine &routine, const std::vector<ExprPtr> &args,
                                        SourcePos at)
{
    if (args.size() > routine.params.size())
        error(at, QStringLiteral("Too many actual parameters for '%1'").arg(routine.name));
    std::vector<CallNode::Arg> nodes;
    for (size_t i = 0; i < routine.params.size(); ++i) {
        const ParamInfo &param = routine.params[i];
        CallNode::Arg arg;
        if (i >= args.size()) {
            if (!param.defaultValue)
                error(at,
                      QStringLiteral("Not enough actual parameters for '%1'").arg(routine.name));
            arg.mode = CallNode::ArgMode::Default;
            nodes.push_back(std::move(arg));
            continue;
        }
        arg.node = expr(*args[i]);
        // Basic passes a value that is no variable (a literal, a sum) to a BYREF parameter as
        // a temporary.
        if (param.byReference() && !isPascal() && !arg.node->isAssignable()) {
            // A Variant parameter, or an argument of the same tag, is passed as a value. Any other
            // tag is coerced to the parameter's type.
            arg.mode = param.type == TypeTag::Variant || arg.node->type() == param.type
                           ? CallNode::ArgMode::Value
                           : CallNode::ArgMode::Coerce;
        } else if (param.byReference()) {
            if (!arg.node->isAssignable())
                error(args[i]->pos, QStringLiteral("Variable required"));
            // Reference mode applies only to a plain variable of exactly the parameter's tag. A
            // member, an element, or a variable of another tag gets CopyInOut. Example: an Integer
            // variable given to a Double var parameter.
            const bool hasPlace = dynamic_cast<VariableNode *>(arg.node.get()) != nullptr;
            arg.mode = hasPlace && arg.node->type() == param.type ? CallNode::ArgMode::Reference
                                                                  : CallNode::ArgMode::CopyInOut;
        } else {
            // A value parameter first goes through valueCopy, like any other value read in Basic.
            arg.node = valueCopy(std::move(arg.node));
            // A Variant parameter given an Integer holds the Integer itself.
            if ((param.type == TypeTag::Integer || param.type == TypeTag::Variant)
                && arg.node->type() == TypeTag::Integer)
                arg.mode = CallNode::ArgMode::Int;
            else if (param.type == TypeTag::Variant || arg.node->type() == param.type)
                arg.mode = CallNode::ArgMode::Value;
            else
                arg.mode = CallNode::ArgMode::Coerce;
        }
        nodes.push_back(std::move(arg));
    }
    return std::make_unique<CallNode>(routine, std::move(nodes));
}

// Handles Type(x) and Class(x). A known type name gives a ConvertNode to its tag, and a class name
// gives an As-style ClassTestNode. Exactly one argument is required. *handled is set only once the
// name is a type or a class, so the caller must not try other meanings. A null result with
// *handled false means the name is neither.
ExprNodePtr Resolver::Impl::conversion(const QString &typeName, const std::vector<ExprPtr> &args,
                                       SourcePos at, bool *handled)
{
    *handled = false;
    bool known = false;
    const TypeTag tag = typeTagOfName(typeName.toLower(), &known);
    if (!known && !isClassName(typeName))
        return nullptr;
    if (args.size() != 1)
        error(at, QStringLiteral("A conversion takes one value"));
    *handled = true;
    if (known)
        return std::make_unique<ConvertNode>(expr(*args.front()), tag);
    return std::make_unique<ClassTestNode>(expr(*args.front()), typeName, true);
}

// Tries the callee forms in order. a.b(...) goes to member. A Basic callee that is itself a call
// or an index gets indexed. A Pascal WITH member becomes a method call. Only after that does the
// binding decide.
ExprNodePtr Resolver::Impl::call(const CallExpr &e)
{
    if (e.callee->kind == Expr::Kind::Member)
        return member(static_cast<const MemberExpr &>(*e.callee), e.args, true);
    // Basic's Grid(1)(2): the element of an element, or of what a function returns.
    if (!isPascal() && (e.callee->kind == Expr::Kind::Call || e.callee->kind == Expr::Kind::Index))
        return indexNode(*e.callee, e.args);
    if (e.callee->kind != Expr::Kind::Name)
        error(e.pos, QStringLiteral("Routine name expected"));
    const QString &name = static_cast<const NameExpr &>(*e.callee).name;
    if (ExprNodePtr object = withObjectFor(name)) {
        std::vector<ExprNodePtr> nodes;
        for (const ExprPtr &arg : e.args)
            nodes.push_back(expr(*arg));
        return std::make_unique<MethodCallNode>(std::move(object), name, std::move(nodes));
    }
    const Binding b = lookup(name);
    // Tried before the switch, so a type or class name that also matches a form member, or is
    // undeclared, acts as a conversion.
    if (b.kind == Binding::Kind::FormMember || b.kind == Binding::Kind::None) {
        bool handled = false;
        if (ExprNodePtr converted = conversion(name, e.args, e.pos, &handled); handled)
            return converted;
    }
    switch (b.kind) {
    case Binding::Kind::Routine: return routineCall(*b.routine, e.args, e.pos);
    case Binding::Kind::Builtin: return builtinCall(*b.builtin, e.args, e.pos);
    case Binding::Kind::Local:
    case Binding::Kind::Global:
        // Basic indexes arrays with parentheses.
        return indexNode(*e.callee, e.args);
    case Binding::Kind::FormMember: {
        std::vector<ExprNodePtr> args;
        for (const ExprPtr &arg : e.args)
            args.push_back(expr(*arg));
        return std::make_unique<MethodCallNode>(std::make_unique<FormInstanceNode>(unit), name,
                                                std::move(args));
    }
    default: break;
    }
    // The remaining kinds get a last chance as a conversion before the error.
    bool handled = false;
    if (ExprNodePtr converted = conversion(name, e.args, e.pos, &handled); handled)
        return converted;
    if (b.kind == Binding::Kind::None)
        undeclared(e.callee->pos, name);
    error(e.pos, QStringLiteral("'%1' is not a routine").arg(name));
}

// called says that arguments follow or that the member is used as a statement. Unit-qualified
// names are looked up in that unit, and Class.Create and exception constructors are handled here.
// Any other object is resolved as an expression, and the member is kept by name in a MemberNode or
// MethodCallNode.
ExprNodePtr Resolver::Impl::member(const MemberExpr &e, const std::vector<ExprPtr> &args,
                                   bool called)
{
    // The WITH placeholder name is excluded, so a Basic .Caption reaches nameValue and reads the
    // WITH slot.
    if (e.object->kind == Expr::Kind::Name
        && static_cast<const NameExpr &>(*e.object).name != withObjectName()) {
        const QString &objectName = static_cast<const NameExpr &>(*e.object).name;
        const Binding b = lookup(objectName);
        if (b.kind == Binding::Kind::Unit) {
            auto found = lookupIn(*b.unitRef, e.name);
            if (!found)
                error(e.pos,
                      QStringLiteral("Undeclared identifier: '%1.%2'").arg(objectName, e.name));
            // A unit's routine without a call becomes a reference when it needs arguments, and is
            // called otherwise.
            if (found->kind == Binding::Kind::Routine)
                return called ? routineCall(*found->routine, args, e.pos)
                              : nameValueOf(*found, e.pos);
            // A unit's variable followed by parentheses is indexed. indexOrFail rejects values
            // that cannot be indexed.
            if (called)
                return indexOrFail(variableOrConst(*found), args, e.pos);
            return variableOrConst(*found);
        }
        const bool isCreate = e.name.compare(QLatin1String("Create"), Qt::CaseInsensitive) == 0;
        if (b.kind == Binding::Kind::HostClass) {
            if (!isCreate)
                error(e.pos,
                      QStringLiteral("Only Create can be called on class %1").arg(objectName));
            std::vector<ExprNodePtr> nodes;
            for (const ExprPtr &arg : args)
                nodes.push_back(expr(*arg));
            // A class that a form unit defines passes that compiled unit to CreateNode. Other
            // classes get null, as they do when the provider has no lookup.
            CompiledUnit *formUnit
                = provider.unitOfFormClass ? provider.unitOfFormClass(b.hostClass->name) : nullptr;
            return std::make_unique<CreateNode>(*b.hostClass, formUnit, std::move(nodes));
        }
        if (b.kind == Binding::Kind::ExceptionClass) {
            // CreateFmt(Format, [Args]) is Create(Format(Format, [Args])).
            if (e.name.compare(QLatin1String("CreateFmt"), Qt::CaseInsensitive) == 0
                && args.size() == 2)
                return std::make_unique<ExceptionCreateNode>(
                    objectName,
                    builtinCall(*findBuiltin(QStringLiteral("Format"), unit.dialect), args, e.pos));
            // Create takes zero or one argument, the message. A missing message is passed as a
            // null node.
            if (!isCreate || args.size() > 1)
                error(e.pos, QStringLiteral("Exception classes are created with Create(Message) "
                                            "or CreateFmt(Format, Args)"));
            return std::make_unique<ExceptionCreateNode>(
                objectName, args.empty() ? nullptr : expr(*args.front()));
        }
        if (b.kind == Binding::Kind::None)
            undeclared(e.object->pos, objectName);
        // Members of a variable declared with a library class type are checked while resolving, so
        // a misspelt property fails before the script runs.
        if ((b.kind == Binding::Kind::Local || b.kind == Binding::Kind::Global)
            && b.type.tag == TypeTag::Object)
            checkLibraryMember(b.type.name, e.name, e.pos);
    }
    ExprNodePtr object = expr(*e.object);
    // Only Object and Variant values have members. Example: an Integer variable followed by .Foo
    // is rejected here.
    if (object->type() != TypeTag::Object && object->type() != TypeTag::Variant)
        error(e.pos, QStringLiteral("Value of type %1 has no member '%2'")
                         .arg(typeTagName(object->type()), e.name));
    if (!called)
        return std::make_unique<MemberNode>(std::move(object), e.name);
    std::vector<ExprNodePtr> nodes;
    for (const ExprPtr &arg : args)
        nodes.push_back(expr(*arg));
    return std::make_unique<MethodCallNode>(std::move(object), e.name, std::move(nodes));
}

// Applies only to High or Low with one bare name that the scope does not declare. A declared name
// of that spelling shadows the type and goes to the normal builtin call. Example: High(Byte) is
// 255, Low(ShortInt) is -128, High(Boolean) is true and High(Char) is character 0xFFFF. Unknown
// names also return nullopt.
std::optional<Value> Resolver::Impl::typeBound(const Builtin &builtin,
                                              const std::vector<ExprPtr> &args)
{
    const bool high = QLatin1String(builtin.name) == QLatin1String("High");
    if ((!high && QLatin1String(builtin.name) != QLatin1String("Low")) || args.size() != 1
        || args.front()->kind != Expr::Kind::Name)
        return std::nullopt;
    const QString &name = static_cast<const NameExpr &>(*args.front()).name;
    if (lookup(name).kind != Binding::Kind::None)
        return std::nullopt;
    constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
    static const QHash<QString, std::pair<qint64, qint64>> ranges = {
        {QStringLiteral("integer"), {-2147483648LL, 2147483647LL}},
        {QStringLiteral("longint"), {-2147483648LL, 2147483647LL}},
        {QStringLiteral("int64"), {-int64Max - 1, int64Max}},
        {QStringLiteral("nativeint"), {-int64Max - 1, int64Max}},
        {QStringLiteral("cardinal"), {0, 4294967295LL}},
        {QStringLiteral("longword"), {0, 4294967295LL}},
        {QStringLiteral("word"), {0, 65535}},
        {QStringLiteral("smallint"), {-32768, 32767}},
        {QStringLiteral("byte"), {0, 255}},
        {QStringLiteral("shortint"), {-128, 127}},
    };
    const QString lower = name.toLower();
    if (const auto it = ranges.constFind(lower); it != ranges.cend())
        return Value(high ? it->second : it->first);
    if (lower == QLatin1String("char") || lower == QLatin1String("widechar"))
        return charValue(high ? 0xFFFF : 0);
    if (lower == QLatin1String("ansichar"))
        return charValue(high ? 0xFF : 0);
    if (lower == QLatin1String("boolean"))
        return Value(high);
    return std::nullopt;
}

// Free and ClassName are accepted for every class. Any other name must match a property or method
// of the meta-object, ignoring case. propertyCount and methodCount include inherited members, so
// base-class members are found too.
bool classHasMember(const QMetaObject *meta, const QString &member)
{
    if (member.compare(QLatin1String("Free"), Qt::CaseInsensitive) == 0
        || member.compare(QLatin1String("ClassName"), Qt::CaseInsensitive) == 0)
        return true;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        if (member.compare(QLatin1String(meta->property(i).name()), Qt::CaseInsensitive) == 0)
            return true;
    }
    for (int i = 0; i < meta->methodCount(); ++i) {
        if (member.compare(QLatin1String(meta->method(i).name()), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Silent when the class is unknown, has no meta-object, or does not derive from TObject. Only then
// is the member name tested against the class.
void Resolver::Impl::checkLibraryMember(const QString &className, const QString &member,
                                        SourcePos at) const
{
    const HostBridge::ClassEntry *entry = host.findClass(className);
    // A TObject variable may hold any object; TStrings and TStringList are the library's own.
    if (!entry || !entry->metaObject || entry->metaObject == &TObject::staticMetaObject
        || !entry->metaObject->inherits(&TObject::staticMetaObject))
        return;
    if (!classHasMember(entry->metaObject, member))
        error(at, QStringLiteral("Undeclared identifier: '%1'").arg(member));
}

// Makes the same choice nameValue makes for a routine binding: a reference when arguments are
// needed, otherwise a call. The binding must be a routine.
ExprNodePtr Resolver::Impl::nameValueOf(const Binding &b, SourcePos at)
{
    if (needsArguments(*b.routine))
        return std::make_unique<RoutineRefNode>(*b.routine);
    return routineCall(*b.routine, {}, at);
}

ExprNodePtr Resolver::Impl::variableOrConst(const Binding &b)
{
    if (b.kind == Binding::Kind::Constant)
        return std::make_unique<ConstNode>(b.constant, b.type.tag);
    return variableNode(b);
}

// No arguments returns the base unchanged. Otherwise only Array, String or Variant bases are
// indexed, and the element is always Variant here, unlike in indexNode.
ExprNodePtr Resolver::Impl::indexOrFail(ExprNodePtr base, const std::vector<ExprPtr> &args,
                                        SourcePos at)
{
    if (args.empty())
        return base;
    if (base->type() != TypeTag::Array && base->type() != TypeTag::String
        && base->type() != TypeTag::Variant)
        error(at, QStringLiteral("Routine name expected"));
    std::vector<ExprNodePtr> nodes;
    for (const ExprPtr &arg : args)
        nodes.push_back(expr(*arg));
    return std::make_unique<IndexNode>(std::move(base), std::move(nodes), TypeTag::Variant);
}

} // namespace quenvaris::platform::script
