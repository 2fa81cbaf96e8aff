/*
 * Turns parsed statements into run-time statement nodes and stamps each node with its source
 * position. statement dispatches through statementNode. A loop pushes its kind onto the current
 * routine's loop stack while its body resolves, and jump consults that stack. WITH pushes an entry
 * that withObjectFor consults for the body. Both stacks are popped in the order they were pushed,
 * so nested constructs see only their enclosing ones. Assignments choose specialised store nodes
 * from the static tags of target and value, and declarations become initialising assignments.
 */
#include "platform/script/resolve/ResolverImpl.h"

#include "platform/script/run/FloatNodes.h"
#include "platform/script/run/HostNodes.h"
#include "platform/script/run/IntNodes.h"
#include "platform/script/run/StmtNodes.h"
#include "platform/script/run/TextNodes.h"

namespace quenvaris::platform::script {

using namespace ast;

// Copies the statement's line and column onto the node, so each node carries its own source
// position.
StmtNodePtr Resolver::Impl::located(StmtNodePtr node, SourcePos at)
{
    node->line = at.line;
    node->column = at.column;
    return node;
}

// A block is not stamped itself. A one-statement block resolves to that statement, and the nested
// statement call stamps it.
StmtNodePtr Resolver::Impl::statement(const Stmt &s)
{
    if (s.kind == Stmt::Kind::Block)
        return statementNode(s);
    return located(statementNode(s), s.pos);
}

StmtNodePtr Resolver::Impl::optionalStatement(const StmtPtr &s)
{
    return s ? statement(*s) : nullptr;
}

StmtNodePtr Resolver::Impl::block(const BlockStmt &b)
{
    std::vector<StmtNodePtr> nodes;
    for (const StmtPtr &s : b.body)
        nodes.push_back(statement(*s));
    return std::make_unique<BlockNode>(std::move(nodes));
}

// A single statement replaces its block and avoids a BlockNode wrapper. Empty and longer blocks
// become a BlockNode.
StmtNodePtr Resolver::Impl::statementOrBlock(const BlockStmt &b)
{
    if (b.body.size() == 1)
        return statement(*b.body.front());
    return block(b);
}

StmtNodePtr Resolver::Impl::statementNode(const Stmt &s)
{
    switch (s.kind) {
    case Stmt::Kind::Block: return statementOrBlock(static_cast<const BlockStmt &>(s));
    case Stmt::Kind::Expr: return exprStatement(*static_cast<const ExprStmt &>(s).expr);
    case Stmt::Kind::Assign: {
        const auto &a = static_cast<const AssignStmt &>(s);
        return assignment(*a.target, *a.value);
    }
    // A plain if, or one whose else is not another if, is a single IfNode.
    case Stmt::Kind::If: {
        const auto &i = static_cast<const IfStmt &>(s);
        if (!i.elseBranch || i.elseBranch->kind != Stmt::Kind::If) {
            ExprNodePtr condition = expr(*i.condition);
            return std::make_unique<IfNode>(std::move(condition), optionalStatement(i.thenBranch),
                                            optionalStatement(i.elseBranch));
        }
        // An else-if ladder is flattened into one IfChainNode instead of nesting one node per
        // step. Example: if a then x else if b then y else z gives branches (a, x) and (b, y) with
        // else z. Each branch keeps its own position.
        std::vector<IfChainNode::Branch> branches;
        const IfStmt *link = &i;
        for (;;) {
            ExprNodePtr condition = expr(*link->condition);
            branches.push_back({std::move(condition), optionalStatement(link->thenBranch),
                                link->pos.line, link->pos.column});
            if (!link->elseBranch || link->elseBranch->kind != Stmt::Kind::If)
                break;
            link = static_cast<const IfStmt *>(link->elseBranch.get());
        }
        return std::make_unique<IfChainNode>(std::move(branches),
                                             optionalStatement(link->elseBranch));
    }
    case Stmt::Kind::Case: return caseStatement(static_cast<const CaseStmt &>(s));
    case Stmt::Kind::For: return forStatement(static_cast<const ForStmt &>(s));
    case Stmt::Kind::While: {
        const auto &w = static_cast<const WhileStmt &>(s);
        // A loop without a condition gets a null condition node. w.negate and the loop kind pass
        // through to the node and to the loop stack.
        ExprNodePtr condition = w.condition ? expr(*w.condition) : nullptr;
        return std::make_unique<WhileNode>(std::move(condition), w.negate,
                                           loopBody(w.body, w.loop));
    }
    case Stmt::Kind::Repeat: {
        const auto &r = static_cast<const RepeatStmt &>(s);
        // The body of a REPEAT counts as a DO loop for a typed EXIT or CONTINUE. The condition's
        // position is kept apart from the statement's own position.
        StmtNodePtr body = loopBody(r.body, LoopKind::Do);
        return std::make_unique<RepeatNode>(std::move(body), expr(*r.condition), r.untilTrue,
                                            r.conditionPos.line, r.conditionPos.column);
    }
    case Stmt::Kind::Exit: return exitStatement(static_cast<const ExitStmt &>(s));
    case Stmt::Kind::Break:
    case Stmt::Kind::Continue: return jump(static_cast<const JumpStmt &>(s));
    case Stmt::Kind::Try: return tryStatement(static_cast<const TryStmt &>(s));
    case Stmt::Kind::Raise: {
        const auto &r = static_cast<const RaiseStmt &>(s);
        return std::make_unique<RaiseNode>(r.value ? expr(*r.value) : nullptr);
    }
    case Stmt::Kind::Declare: return declaration(*static_cast<const DeclareStmt &>(s).decl);
    case Stmt::Kind::ReDim: return reDim(static_cast<const ReDimStmt &>(s));
    case Stmt::Kind::With: return withStatement(static_cast<const WithStmt &>(s));
    case Stmt::Kind::OnError:
        return std::make_unique<OnErrorNode>(static_cast<const OnErrorStmt &>(s).resumeNext);
    }
    error(s.pos, QStringLiteral("Statement expected"));
}

// Pushes the kind for as long as the body resolves, so a nested jump sees this loop. A missing
// body becomes an empty block, so loop nodes never get a null body.
StmtNodePtr Resolver::Impl::loopBody(const StmtPtr &body, LoopKind kind)
{
    current->loops.push_back(kind);
    StmtNodePtr node
        = body ? statement(*body) : std::make_unique<BlockNode>(std::vector<StmtNodePtr>{});
    current->loops.pop_back();
    return node;
}

StmtNodePtr Resolver::Impl::jump(const JumpStmt &j)
{
    const bool leave = j.kind == Stmt::Kind::Break;
    const std::vector<LoopKind> &loops = current->loops;
    if (loops.empty())
        error(j.pos, QStringLiteral("%1 outside of a loop")
                         .arg(leave ? QStringLiteral("Break") : QStringLiteral("Continue")));
    // EXIT DO inside a FOR inside a DO leaves the FOR and the DO: the loops in between count.
    int outer = 0;
    // Any targets the innermost loop, with outer 0. A typed jump searches from the innermost loop
    // outward, and outer counts the loops inside its target. Example: loops [DO, FOR] with EXIT DO
    // finds DO at reverse index 1, so outer is 1 and the FOR is left too.
    if (j.loop != LoopKind::Any) {
        auto it = std::find(loops.rbegin(), loops.rend(), j.loop);
        if (it == loops.rend()) {
            static const char *const names[] = {"", "FOR", "DO", "WHILE"};
            error(j.pos, QStringLiteral("%1 %2 outside of a %2 loop")
                             .arg(leave ? QStringLiteral("EXIT") : QStringLiteral("CONTINUE"),
                                  QLatin1String(names[int(j.loop)])));
        }
        outer = int(it - loops.rbegin());
    }
    return std::make_unique<JumpNode>(leave ? Flow::Break : Flow::Continue, outer);
}

// The object is resolved before this WITH is pushed, so its own expression does not see this WITH.
// It is stored once in a new Variant slot. The class entry comes from a variable's declared class
// name or from a Class.Create expression, when known. It gives withObjectFor a meta-object to test
// names against.
StmtNodePtr Resolver::Impl::withStatement(const WithStmt &w)
{
    ExprNodePtr object = expr(*w.object);
    RoutineScope::With with;
    if (w.object->kind == Expr::Kind::Name) {
        const Binding b = lookup(static_cast<const NameExpr &>(*w.object).name);
        if ((b.kind == Binding::Kind::Local || b.kind == Binding::Kind::Global)
            && !b.type.name.isEmpty())
            with.entry = host.findClass(b.type.name);
    } else if (auto *create = dynamic_cast<CreateNode *>(object.get())) {
        with.entry = &create->classEntry();
    }
    with.meta = with.entry ? with.entry->metaObject : nullptr;
    with.slot = newSlot(TypeTag::Variant);
    std::vector<StmtNodePtr> steps;
    // Storing the object comes first in the block, so the body always reads a slot that is already
    // filled.
    steps.push_back(std::make_unique<AssignNode>(
        std::make_unique<LocalNode>(with.slot, TypeTag::Variant), std::move(object)));
    current->withs.push_back(with);
    steps.push_back(optionalStatement(w.body));
    current->withs.pop_back();
    return std::make_unique<BlockNode>(std::move(steps));
}

ExprNodePtr Resolver::Impl::withObjectFor(const QString &name)
{
    // Basic names the object's members with a leading dot (.Caption) instead.
    if (!current || !isPascal())
        return nullptr;
    // The innermost WITH is checked first. With a known class, a name counts as a member when the
    // class has it or it names one of the entry's components, whose keys are lower case. With no
    // class, any name the scope does not declare is taken as a member.
    for (auto it = current->withs.rbegin(); it != current->withs.rend(); ++it) {
        const bool member
            = it->meta ? classHasMember(it->meta, name)
                             || (it->entry && it->entry->components
                                 && it->entry->components->contains(name.toLower()))
                       : lookup(name).kind == Binding::Kind::None;
        if (member)
            return std::make_unique<LocalNode>(it->slot, TypeTag::Variant);
    }
    return nullptr;
}

// A statement expression must be a call of some kind. A bare WITH member, routine, builtin or form
// member is called with no arguments. Anything else, such as a lone variable or 1+2, is rejected.
StmtNodePtr Resolver::Impl::exprStatement(const Expr &e)
{
    if (e.kind == Expr::Kind::Name) {
        const QString &name = static_cast<const NameExpr &>(e).name;
        if (ExprNodePtr object = withObjectFor(name))
            return std::make_unique<ExprStmtNode>(std::make_unique<MethodCallNode>(
                std::move(object), name, std::vector<ExprNodePtr>{}));
    }
    switch (e.kind) {
    case Expr::Kind::Call:
        return std::make_unique<ExprStmtNode>(call(static_cast<const CallExpr &>(e)));
    case Expr::Kind::Member: {
        const auto &m = static_cast<const MemberExpr &>(e);
        return std::make_unique<ExprStmtNode>(member(m, {}, true));
    }
    case Expr::Kind::Name: {
        const QString &name = static_cast<const NameExpr &>(e).name;
        const Binding b = lookup(name);
        if (b.kind == Binding::Kind::Routine)
            return std::make_unique<ExprStmtNode>(routineCall(*b.routine, {}, e.pos));
        if (b.kind == Binding::Kind::Builtin)
            return std::make_unique<ExprStmtNode>(builtinCall(*b.builtin, {}, e.pos));
        if (b.kind == Binding::Kind::FormMember)
            return std::make_unique<ExprStmtNode>(std::make_unique<MethodCallNode>(
                std::make_unique<FormInstanceNode>(unit), name, std::vector<ExprNodePtr>{}));
        if (b.kind == Binding::Kind::None)
            undeclared(e.pos, name);
        break;
    }
    default: break;
    }
    error(e.pos, QStringLiteral("Statement expected, but expression found"));
}

// An assignment to the function's own name writes the result slot in both dialects, whereas
// nameValue reads it that way only in Basic. Constants and other kinds of binding are refused.
ExprNodePtr Resolver::Impl::assignTarget(const Expr &target)
{
    if (target.kind == Expr::Kind::Name) {
        const QString &name = static_cast<const NameExpr &>(target).name;
        if (ExprNodePtr object = withObjectFor(name))
            return std::make_unique<MemberNode>(std::move(object), name);
        if (!current->functionName.isEmpty() && name.toLower() == current->functionName)
            return std::make_unique<LocalNode>(current->routine->resultSlot,
                                               current->routine->resultType);
        const Binding b = lookup(name);
        switch (b.kind) {
        case Binding::Kind::Local:
        case Binding::Kind::Global: return variableNode(b);
        case Binding::Kind::FormMember: return formMember(name);
        case Binding::Kind::Constant:
            error(target.pos, QStringLiteral("Cannot assign to constant '%1'").arg(name));
        case Binding::Kind::None: undeclared(target.pos, name);
        default: error(target.pos, QStringLiteral("Cannot assign to '%1'").arg(name));
        }
    }
    if (target.kind == Expr::Kind::Call) {
        const auto &c = static_cast<const CallExpr &>(target);
        // Basic writes an indexed property with parentheses: List.Strings(0) = "a"
        if (c.callee->kind == Expr::Kind::Member && !c.args.empty()) {
            ExprNodePtr node = member(static_cast<const MemberExpr &>(*c.callee), c.args, true);
            if (auto *method = dynamic_cast<MethodCallNode *>(node.get()))
                return method->toIndexed();
            if (!node->isAssignable())
                error(target.pos, QStringLiteral("Left side cannot be assigned to"));
            return node;
        }
        // Other call forms, such as Basic A(i) = x, resolve through call, which gives an index
        // node when the callee is a variable.
        ExprNodePtr node = call(c);
        if (!node->isAssignable())
            error(target.pos, QStringLiteral("Left side cannot be assigned to"));
        return node;
    }
    ExprNodePtr node = expr(target);
    if (!node->isAssignable())
        error(target.pos, QStringLiteral("Left side cannot be assigned to"));
    return node;
}

// Recognises X := X + a + b, or the same with Concat, when every link uses the same operator and
// the leftmost operand is the target name, ignoring case. On success op holds the operator and
// parts holds the right operands in order. Example: S := S + A + B gives Add with parts [A, B],
// but S := A + S does not match.
bool Resolver::Impl::appendParts(const Expr &value, const QString &name, BinaryOp &op,
                                 std::vector<const Expr *> &parts)
{
    if (value.kind != Expr::Kind::Binary)
        return false;
    const std::vector<const BinaryExpr *> chain
        = leftChain(static_cast<const BinaryExpr &>(value));
    if (chain.empty())
        return false;
    op = chain.front()->op;
    if (op != BinaryOp::Add && op != BinaryOp::Concat)
        return false;
    for (const BinaryExpr *link : chain) {
        if (link->op != op)
            return false;
        parts.push_back(link->right.get());
    }
    const Expr &first = *chain.front()->left;
    return first.kind == Expr::Kind::Name
           && static_cast<const NameExpr &>(first).name.compare(name, Qt::CaseInsensitive) == 0;
}

// Tries the store nodes from the most specific to the most general, and the first match wins, so
// the order of these checks matters.
StmtNodePtr Resolver::Impl::assignment(const Expr &target, const Expr &value)
{
    ExprNodePtr targetNode = assignTarget(target);
    if (target.kind == Expr::Kind::Name) {
        BinaryOp op = BinaryOp::Add;
        std::vector<const Expr *> parts;
        const TypeTag t = targetNode->type();
        // In-place appending needs a plain String or Variant variable. The value's parts are
        // resolved only once it matches.
        if ((t == TypeTag::String || t == TypeTag::Variant)
            && dynamic_cast<VariableNode *>(targetNode.get())
            && appendParts(value, static_cast<const NameExpr &>(target).name, op, parts)) {
            std::vector<ExprNodePtr> nodes;
            for (const Expr *part : parts)
                nodes.push_back(expr(*part));
            return std::make_unique<AppendNode>(std::move(targetNode), std::move(nodes),
                                                op == BinaryOp::Concat);
        }
    }
    ExprNodePtr valueNode = valueCopy(expr(value));
    // Member targets always get MemberAssignNode, whatever the value's tag.
    if (dynamic_cast<MemberNode *>(targetNode.get())) {
        std::unique_ptr<MemberNode> member(static_cast<MemberNode *>(targetNode.release()));
        return std::make_unique<MemberAssignNode>(std::move(member), std::move(valueNode));
    }
    // An Integer stored into a Variant variable is that variable holding the Integer.
    if ((targetNode->type() == TypeTag::Integer || targetNode->type() == TypeTag::Variant)
        && valueNode->type() == TypeTag::Integer) {
        // Used only when VariablePlace can describe the target; otherwise the following checks
        // apply.
        if (const std::optional<VariablePlace> place = VariablePlace::of(*targetNode))
            return makeIntStore(*place, std::move(valueNode));
    }
    // Double targets accept Integer values too, so D := 3 takes the Double store.
    if (targetNode->type() == TypeTag::Double
        && (valueNode->type() == TypeTag::Double || valueNode->type() == TypeTag::Integer)) {
        if (const std::optional<VariablePlace> place = VariablePlace::of(*targetNode))
            return makeDoubleStore(*place, std::move(valueNode));
    }
    // A text join assigned to a String or Variant local or global is fused into AssignJoinedNode.
    if (dynamic_cast<ConcatNode *>(valueNode.get())
        && (targetNode->type() == TypeTag::String || targetNode->type() == TypeTag::Variant)
        && (dynamic_cast<LocalNode *>(targetNode.get())
            || dynamic_cast<GlobalNode *>(targetNode.get()))) {
        std::unique_ptr<ConcatNode> join(static_cast<ConcatNode *>(valueNode.release()));
        return std::make_unique<AssignJoinedNode>(std::move(targetNode), std::move(join));
    }
    // Any Variant variable left over gets AssignVariantNode, which receives both the place and the
    // target node.
    if (targetNode->type() == TypeTag::Variant) {
        if (const std::optional<VariablePlace> place = VariablePlace::of(*targetNode))
            return std::make_unique<AssignVariantNode>(*place, std::move(targetNode),
                                                       std::move(valueNode));
    }
    // An element given a value that is not a String gets AssignElementNode. A String value falls
    // through to the generic AssignNode.
    if (dynamic_cast<IndexNode *>(targetNode.get()) && valueNode->type() != TypeTag::String) {
        std::unique_ptr<IndexNode> element(static_cast<IndexNode *>(targetNode.release()));
        return std::make_unique<AssignElementNode>(std::move(element), std::move(valueNode));
    }
    return std::make_unique<AssignNode>(std::move(targetNode), std::move(valueNode));
}

StmtNodePtr Resolver::Impl::caseStatement(const CaseStmt &c)
{
    ExprNodePtr selector = expr(*c.selector);
    std::vector<CaseNode::Branch> branches;
    for (const CaseBranch &branch : c.branches) {
        CaseNode::Branch node;
        // Each label holds its value, an optional high bound for a range, and the comparison as
        // parsed. !isPascal() tells the node it is the Basic form.
        for (const CaseLabel &label : branch.labels)
            node.labels.push_back(
                {expr(*label.value), label.high ? expr(*label.high) : nullptr, label.comparison});
        node.body = optionalStatement(branch.body);
        branches.push_back(std::move(node));
    }
    return std::make_unique<CaseNode>(std::move(selector), std::move(branches),
                                      optionalStatement(c.elseBranch), !isPascal());
}

// The control variable goes through assignTarget and must end up as a plain variable node, so a
// member or element is rejected. For FOR EACH, from is the collection and to and step are not
// resolved. The bounds are resolved before loopBody pushes the loop.
StmtNodePtr Resolver::Impl::forStatement(const ForStmt &f)
{
    ExprNodePtr variable = assignTarget(*f.variable);
    if (!dynamic_cast<VariableNode *>(variable.get()))
        error(f.variable->pos,
              QStringLiteral("For loop control variable must be a simple variable"));
    ExprNodePtr from = expr(*f.from);
    if (f.each)
        return std::make_unique<ForEachNode>(std::move(variable), std::move(from),
                                             loopBody(f.body, LoopKind::For));
    ExprNodePtr to = expr(*f.to);
    ExprNodePtr step = f.step ? expr(*f.step) : nullptr;
    return std::make_unique<ForNode>(std::move(variable), std::move(from), std::move(to),
                                     std::move(step), f.downTo, !isPascal(),
                                     loopBody(f.body, LoopKind::For));
}

// A negative resultSlot marks a procedure, which may exit but not with a value. The node always
// receives the slot and type, even when no value is given.
StmtNodePtr Resolver::Impl::exitStatement(const ExitStmt &e)
{
    ExprNodePtr value;
    if (e.value) {
        if (current->routine->resultSlot < 0)
            error(e.pos, QStringLiteral("Only a function returns a value"));
        value = expr(*e.value);
    }
    return std::make_unique<ExitNode>(std::move(value), current->routine->resultSlot,
                                      current->routine->resultType);
}

// Each handler gets its own scope, so its exception variable is visible only in that handler's
// body. The name is stored in lower case. Without a class name the variable is typed Exception.
// The scope is popped before the next handler is resolved.
StmtNodePtr Resolver::Impl::tryStatement(const TryStmt &t)
{
    StmtNodePtr body = statement(*t.body);
    std::vector<TryNode::Handler> handlers;
    for (const ExceptHandler &h : t.handlers) {
        TryNode::Handler handler;
        handler.className = h.className;
        current->scopes.emplace_back();
        if (!h.variable.isEmpty()) {
            LocalVar var;
            var.slot = newSlot(TypeTag::Object);
            var.type = {TypeTag::Object,
                        h.className.isEmpty() ? QStringLiteral("Exception") : h.className,
                        TypeTag::Variant};
            current->scopes.back().insert(h.variable.toLower(), var);
            handler.slot = var.slot;
        }
        handler.body = optionalStatement(h.body);
        current->scopes.pop_back();
        handlers.push_back(std::move(handler));
    }
    return std::make_unique<TryNode>(std::move(body), t.hasExcept, std::move(handlers),
                                     optionalStatement(t.exceptBody),
                                     optionalStatement(t.finallyBody));
}

// Makes one stamped assignment per declared name. The value is the explicit initial value, or a
// new array for array types, or the type's default when always is set; otherwise the name is
// skipped. The initial value is resolved again for each name, so each gets its own node. Returns
// null when nothing is assigned, the single statement for one name, and a block for more.
StmtNodePtr Resolver::Impl::initialiser(const VarDecl &decl, bool always)
{
    std::vector<StmtNodePtr> nodes;
    const TypeInfo type = typeOf(decl.type.get());
    for (const auto &[name, at] : decl.names) {
        const Binding b = lookup(name);
        ExprNodePtr value;
        if (decl.init) {
            value = expr(*decl.init);
        } else if (type.tag == TypeTag::Array) {
            std::vector<ArrayAllocNode::Bound> bounds;
            for (const auto &[low, high] : decl.type->bounds)
                bounds.push_back({expr(*low), expr(*high)});
            // Only Basic arrays that declare bounds carry this flag; Pascal arrays never do.
            const bool declaredBounds = !isPascal() && !bounds.empty();
            value = std::make_unique<ArrayAllocNode>(std::move(bounds),
                                                     type.element,
                                                     !isPascal(),
                                                     declaredBounds);
        } else if (always) {
            value = std::make_unique<ConstNode>(defaultValue(type.tag), type.tag);
        } else {
            continue;
        }
        nodes.push_back(
            located(std::make_unique<AssignNode>(variableNode(b), std::move(value)), at));
    }
    if (nodes.empty())
        return nullptr;
    if (nodes.size() == 1)
        return std::move(nodes.front());
    return std::make_unique<BlockNode>(std::move(nodes));
}

StmtNodePtr Resolver::Impl::reDim(const ReDimStmt &r)
{
    std::vector<StmtNodePtr> nodes;
    for (const ReDimStmt::Item &item : r.items) {
        // Each item is taken to be a plain name. It must be a declared variable whose tag is Array
        // or Variant.
        const auto &name = static_cast<const NameExpr &>(*item.variable);
        const Binding b = lookup(name.name);
        if (b.kind != Binding::Kind::Local && b.kind != Binding::Kind::Global)
            b.kind == Binding::Kind::None
                ? undeclared(name.pos, name.name)
                : error(name.pos, QStringLiteral("REDIM needs a variable"));
        if (b.type.tag != TypeTag::Array && b.type.tag != TypeTag::Variant)
            error(name.pos, QStringLiteral("'%1' is not an array").arg(name.name));
        std::vector<ArrayAllocNode::Bound> bounds;
        for (const auto &[low, high] : item.bounds)
            bounds.push_back({expr(*low), expr(*high)});
        // A new ArrayAllocNode is built from the item's bounds and the binding's element type,
        // with its third flag set in both dialects. r.preserve passes through to the ReDimNode.
        auto array = std::make_unique<ArrayAllocNode>(std::move(bounds), b.type.element, true);
        nodes.push_back(
            located(std::make_unique<ReDimNode>(variableNode(b), std::move(array), r.preserve),
                    name.pos));
    }
    if (nodes.size() == 1)
        return std::move(nodes.front());
    return std::make_unique<BlockNode>(std::move(nodes));
}

// Declarations run as statements always initialise, so each time the statement runs the variable
// is reset to its initial or default value. A declaration with no names yields an empty block,
// since the statement list holds no null entries.
StmtNodePtr Resolver::Impl::declaration(const VarDecl &decl)
{
    StmtNodePtr node = initialiser(decl, true);
    return node ? std::move(node) : std::make_unique<BlockNode>(std::vector<StmtNodePtr>{});
}

} // namespace quenvaris::platform::script
