/*
 * Defines the script runtime's built-in routines, its named constants and its list of exception
 * class names, for a Pascal dialect and a Basic dialect. Each routine takes the running Exec and a
 * span of argument Values and returns a Value; bad input raises ScriptException with a class name
 * such as EConvertError, and a routine that writes back into a caller's variable reaches it
 * through target. The table ties each script name to its argument count range, a bitmask of the
 * arguments written back, a result type, the routine, a signature text and, optionally, the one
 * dialect it belongs to. findBuiltin builds a per-dialect, case-insensitive index over that table
 * on its first call, and findBuiltinConstant looks names up the same way in the constants map.
 * Output and dialog routines reach the host through x.program->host().
 */
#include "RuntimeLibrary.h"

#include "platform/script/host/HostBridge.h"
#include "platform/script/library/LibraryRoutines.h"
#include "platform/script/library/TextFormat.h"
#include "platform/script/library/TextSearch.h"
#include "platform/script/syntax/AllocationLimit.h"
#include "platform/script/run/ObjectMembers.h"
#include "platform/script/syntax/Token.h"

#include "platform/core/Component.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>

#include <cmath>
#include <limits>

namespace quenvaris::platform::script {

namespace {

using Args = std::span<Value>;

using library::movedText;
using library::target;
using library::textOf;

// Raises EConvertError with the text as given, untrimmed, and the kind of value wanted:
// strictInt("12a") reports "'12a' is not a valid integer value". Being noreturn, callers need no
// value after it.
[[noreturn]] void convertError(const QString &text, const char *what)
{
    throw ScriptException(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)),
                          QStringLiteral("EConvertError"));
}

// Parses a whole text as a 64-bit integer or raises, ignoring surrounding whitespace. Decimal with
// an optional sign is tried first, then Pascal's hex form: " 42 " gives 42 and "$FF" gives 255,
// while "0x10" and "12a" both raise.
qint64 strictInt(const QString &text)
{
    bool ok = false;
    const QStringView trimmed = QStringView(text).trimmed();
    qint64 v = trimmed.toLongLong(&ok);
    // The hex reading runs only once decimal has failed and parses what follows the '$'; if that
    // fails too, ok stays false and the error below is raised.
    if (!ok && trimmed.startsWith(u'$'))
        v = trimmed.sliced(1).toLongLong(&ok, 16);
    if (!ok)
        convertError(text, "integer value");
    return v;
}

double strictFloat(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        convertError(text, "floating point value");
    return v;
}

// Concatenates every argument's text with no separator, so WriteLn(1, 'a', 2) outputs "1a2"; an
// array argument shows as the fixed text "[array]" rather than its elements.
QString joined(Args a)
{
    QString text;
    for (const Value &v : a)
        text += v.isArray() ? QStringLiteral("[array]") : v.toString();
    return text;
}

// Output
Value writeLn(Exec &x, Args a)
{
    // WriteLn and Basic's Print both land here and give the host one finished line; Write differs
    // only in using writePartial.
    x.program->host().writeOutput(joined(a));
    return Value();
}
Value showMessage(Exec &x, Args a)
{
    // Only the first argument is shown; the table fixes the count at one.
    x.program->host().showMessage(a[0].toString());
    return Value();
}

Value write(Exec &x, Args a)
{
    x.program->host().writePartial(joined(a));
    return Value();
}

Value abortRun(Exec &, Args)
{
    // EAbort is one of the names exceptionClassNames lists.
    throw ScriptException(QStringLiteral("Operation aborted"), QStringLiteral("EAbort"));
}

// Dialogs. The buttons of MessageDlg are a set of TMsgDlgBtn (mbYes, mbNo, mbOK, ...); each
// stands for the modal result its button gives.
QList<int> dialogButtons(const Value &set)
{
    // Indexed by the ordinals the constants give mbYes (0) to mbClose (11); each slot holds that
    // button's modal result as the mr constants number them: mbYes gives 6 (mrYes), mbOK gives 1
    // (mrOk), mbHelp gives 0 (mrNone) and mbClose gives 2 (mrCancel).
    static const int results[] = {6, 7, 1, 2, 3, 4, 5, 8, 9, 10, 0, 2};
    QList<int> buttons;
    // Ordinals outside 0..11 are dropped without an error, so a set with an unknown member still
    // shows its other buttons.
    auto add = [&](const Value &button) {
        const qint64 ordinal = button.toInt();
        if (ordinal >= 0 && ordinal < qint64(std::size(results)))
            buttons << results[ordinal];
    };
    // A set arrives as an array and is walked member by member in order: [mbYes, mbNo] yields {6,
    // 7}. A lone ordinal is taken as a one-button set, and an empty array yields an empty list.
    if (set.isArray()) {
        set.rawArray()->forEach(add);
    } else {
        add(set);
    }
    return buttons;
}
Value messageDlg(Exec &x, Args a)
{
    // The dialog type is passed on as its mt constant number; the optional fourth argument,
    // HelpCtx, is accepted by the table but not read. The host's answer is returned as an integer.
    HostBridge::MessageRequest request;
    request.text = a[0].toString();
    request.type = int(a[1].toInt());
    request.buttons = dialogButtons(a[2]);
    return Value(qint64(x.program->host().messageDialog(request)));
}
// MsgBox(Prompt[, Buttons[, Title]]): vbOKOnly .. vbRetryCancel in the low bits, the icon
// (vbCritical, vbQuestion, vbExclamation, vbInformation) in the next ones.
Value msgBox(Exec &x, Args a)
{
    // Button lists per MsgBox style, in the same numbers as vbOK .. vbNo: style 0 (vbOKOnly) gives
    // {1}, 3 (vbYesNoCancel) gives {6, 7, 2}, 5 (vbRetryCancel) gives {4, 2}.
    static const QList<int> sets[] = {{1}, {1, 2}, {3, 4, 5}, {6, 7, 2}, {6, 7}, {4, 2}};
    // Maps the icon field to the mt kinds: 0 (no icon) gives 4 (mtCustom), vbCritical's 1 gives
    // mtError, vbQuestion's 2 mtConfirmation, vbExclamation's 3 mtWarning and vbInformation's 4
    // mtInformation.
    static const int types[] = {4, 1, 3, 0, 2};
    // Buttons defaults to 0, which gives a single OK button and no icon.
    const qint64 style = a.size() > 1 ? a[1].toInt() : 0;
    HostBridge::MessageRequest request;
    request.text = a[0].toString();
    // Only bits 0..2 choose the buttons, and values 6 and 7 clamp to vbRetryCancel; bits from 256
    // up, such as vbDefaultButton2 or vbSystemModal, are never read. vbYesNo + vbQuestion = 36
    // gives 36 & 7 = 4, buttons {6, 7}.
    request.buttons = sets[std::clamp<qint64>(style & 7, 0, 5)];
    // Bits 4..6 give the icon: (36 >> 4) & 7 is 2, so types[2] = 3, mtConfirmation; values 5..7
    // clamp to index 4.
    request.type = types[std::clamp<qint64>((style >> 4) & 7, 0, 4)];
    // Without a third argument the title stays as MessageRequest leaves it.
    if (a.size() > 2)
        request.title = a[2].toString();
    return Value(qint64(x.program->host().messageDialog(request)));
}
// InputBox(Caption, Prompt, Default) in Pascal; InputBox(Prompt[, Title[, Default]]) in
// Basic. A cancelled box answers the default (Pascal) or an empty text (Basic).
Value inputBox(Exec &x, Args a)
{
    // Pascal order is caption, prompt, default; the default both seeds the edit and is the answer
    // on cancel.
    QString value = a[2].toString();
    // Kept apart from value, which the host call receives and may change, so the cancel answer
    // does not depend on what the dialog left there.
    const QString fallback = value;
    if (!x.program->host().inputDialog(a[0].toString(), a[1].toString(), value))
        return Value(fallback);
    return Value(value);
}
Value inputBoxBasic(Exec &x, Args a)
{
    // Basic order is Prompt, Title, Default; both optional arguments fall back to an empty text.
    QString value = a.size() > 2 ? a[2].toString() : QString();
    // The host takes the title first and the prompt second, as Pascal's caption and prompt, so
    // Basic's first two arguments are swapped here.
    if (!x.program->host().inputDialog(a.size() > 1 ? a[1].toString() : QString(),
                                       a[0].toString(), value))
        return Value(QString());
    return Value(value);
}
Value inputQuery(Exec &x, Args a)
{
    // The third argument is the script variable itself (bit 2 in the table entry), reached through
    // target.
    Value &variable = target(a[2]);
    // The variable's current text seeds the box.
    QString value = variable.toString();
    // On cancel the variable is left as it was and False is returned; only OK stores the edited
    // text, which also turns a non-text variable into a text.
    if (!x.program->host().inputDialog(a[0].toString(), a[1].toString(), value))
        return Value(false);
    variable = Value(value);
    return Value(true);
}

// Conversions
Value intToStr(Exec &, ArgRefs a)
{
    return Value(QString::number(a[0].toInt()));
}
Value strToInt(Exec &, ArgRefs a)
{
    // An integer passes straight through, with no round trip through text.
    if (a[0].isInt())
        return a[0];
    // The reference textOf returns may point into scratch, so scratch has to stay alive while that
    // text is read.
    QString scratch;
    return Value(strictInt(textOf(a[0], scratch)));
}
Value strToIntDef(Exec &, ArgRefs a)
{
    bool ok = false;
    QString scratch;
    // Only plain decimal is accepted, unlike StrToInt's '$' hex: StrToIntDef('$10', 7) gives 7.
    // Any failure, an empty text included, answers the default's integer value instead of raising.
    const qint64 v = QStringView(textOf(a[0], scratch)).trimmed().toLongLong(&ok);
    return ok ? Value(v) : Value(a[1].toInt());
}
Value floatToStr(Exec &, Args a)
{
    return Value(floatToText(a[0].toDouble()));
}
Value strToFloat(Exec &, Args a)
{
    return Value(strictFloat(a[0].toString()));
}
Value strToFloatDef(Exec &, Args a)
{
    bool ok = false;
    const double v = a[0].toString().trimmed().toDouble(&ok);
    return ok ? Value(v) : Value(a[1].toDouble());
}
Value boolToStr(Exec &, Args a)
{
    // By default the text is the numeric form of Pascal's booleans, "-1" or "0"; a true second
    // argument switches to "True" and "False". BoolToStr(True) is "-1", BoolToStr(True, True) is
    // "True".
    const bool b = a[0].toBool();
    if (a.size() > 1 && a[1].toBool())
        return Value(b ? QStringLiteral("True") : QStringLiteral("False"));
    return Value(b ? QStringLiteral("-1") : QStringLiteral("0"));
}
Value strToBool(Exec &, Args a)
{
    // Which texts count as true is left to Value::toBool; nothing here raises on an unreadable
    // text.
    return Value(a[0].toBool());
}
Value varToStr(Exec &, Args a)
{
    return Value(a[0].toString());
}
Value intToHex(Exec &, Args a)
{
    // Digits goes through checkedLength before any padding; leaving it out pads nothing.
    const int digits = a.size() > 1 ? int(library::checkedLength(a[1].toInt())) : 0;
    // The cast to unsigned shows a negative number in 64-bit two's complement, so IntToHex(-1) is
    // "FFFFFFFFFFFFFFFF". IntToHex(255, 4) is "00FF"; rightJustified does not cut, so a longer
    // result keeps all its digits.
    return Value(QString::number(quint64(a[0].toInt()), 16).toUpper().rightJustified(digits, u'0'));
}
// Basic's Str keeps a place for the sign: Str(42) is " 42", Str(-42) "-42".
Value numberText(Exec &, Args a)
{
    // A text or Empty argument first goes through unary plus, so it is replaced by whatever that
    // operator makes of it; other kinds pass as they are.
    const Value v = a[0].isString() || a[0].isEmpty() ? applyUnary(ast::UnaryOp::Plus, a[0]) : a[0];
    const QString text = v.toString();
    // Only integer and double results get the leading space; a Boolean, a date or a text result is
    // returned without one.
    const bool signed_ = v.isInt() || v.isDouble();
    return Value(signed_ && !text.startsWith(u'-') ? u' ' + text : text);
}
Value toDouble(Exec &, Args a)
{
    return Value(a[0].toDouble());
}
Value toString(Exec &, ArgRefs a)
{
    return Value(a[0].toString());
}
Value toBoolean(Exec &, Args a)
{
    return Value(a[0].toBool());
}
Value val(Exec &, Args a)
{
    // Trimming first lets leading spaces through, so " 42" reads as 42.
    const QString text = a[0].toString().trimmed();
    qsizetype end = 0;
    while (end < text.size()
           && (text.at(end).isDigit() || text.at(end) == u'.'
               || (end == 0 && (text.at(0) == u'-' || text.at(0) == u'+'))))
        ++end;
    return Value(text.left(end).toDouble());
}
// A code above $FFFF gives its surrogate pair; one beyond Unicode is refused.
Value chr(Exec &, Args a)
{
    // codePointText decides which codes have a text; an empty answer becomes EArgumentException
    // naming the code.
    const qint64 code = a[0].toInt();
    std::optional<QString> text = codePointText(code);
    if (!text)
        throw ScriptException(QStringLiteral("Invalid character code %1").arg(code),
                              QStringLiteral("EArgumentException"));
    return Value(std::move(*text));
}
Value ord(Exec &, Args a)
{
    // For a text the answer is its first UTF-16 unit, so a character outside the Basic
    // Multilingual Plane gives its high surrogate; an empty text raises ERangeError instead.
    if (a[0].isString()) {
        if (a[0].rawString().isEmpty())
            throw ScriptException(QStringLiteral("Ord of an empty string"),
                                  QStringLiteral("ERangeError"));
        return Value(qint64(a[0].rawString().at(0).unicode()));
    }
    // Booleans give Pascal's ordinals, False 0 and True 1, rather than what toInt makes of them.
    if (a[0].isBool())
        return Value(qint64(a[0].rawBool() ? 1 : 0));
    return Value(a[0].toInt());
}

// Strings
Value length(Exec &, ArgRefs a)
{
    // An array's length is its element count and Empty counts as 0; anything else is measured as
    // text in UTF-16 units.
    if (a[0].isArray())
        return Value(a[0].rawArray()->size());
    if (a[0].isEmpty())
        return Value(qint64(0));
    QString scratch;
    return Value(qint64(textOf(a[0], scratch).size()));
}
// Pascal's Copy, shared by Mid, Basic's Mid and MidStr: an Index below 1 counts as 1, a missing
// Count means the rest, and Count is cut to what is left. Copy('Hello', 2, 3) is 'ell',
// Copy('Hello', 0, 2) is 'He', Copy('Hello', 4, 99) is 'lo'.
Value copy(Exec &, ArgRefs a)
{
    QString scratch;
    const QString &s = textOf(a[0], scratch);
    const qint64 index = std::max<qint64>(a[1].toInt(), 1);
    const qint64 count = a.size() > 2 ? a[2].toInt() : s.size();
    // An Index past the end or a Count of 0 or less gives an empty text, with no error.
    if (index > s.size() || count <= 0)
        return Value(QString());
    // Capping Count at the text's size keeps the 64-bit count inside qsizetype before mid trims it
    // to what follows Index.
    return Value(s.mid(qsizetype(index - 1), qsizetype(std::min<qint64>(count, s.size()))));
}
Value mid(Exec &x, ArgRefs a)
{
    return copy(x, a);
}
Value left(Exec &, Args a)
{
    // A negative count is raised to 0 and gives an empty text; a count over the length gives the
    // whole text.
    return Value(a[0].toString().left(qsizetype(std::max<qint64>(a[1].toInt(), 0))));
}
Value right(Exec &, Args a)
{
    return Value(a[0].toString().right(qsizetype(std::max<qint64>(a[1].toInt(), 0))));
}
// Basic's Mid, Left and Right refuse a start below 1 and a negative length, as VB does.
Value midBasic(Exec &x, ArgRefs a)
{
    // Adds Basic's errors in front of the shared Pascal path: Mid("abc", 0) raises where Pascal's
    // Mid gives "abc", while a Length of 0 passes and yields an empty text.
    if (a[1].toInt() < 1 || (a.size() > 2 && a[2].toInt() < 0))
        library::invalidArgument();
    return copy(x, a);
}
Value leftBasic(Exec &x, Args a)
{
    // Left("abc", -1) raises here; Pascal's Left would give "".
    if (a[1].toInt() < 0)
        library::invalidArgument();
    return left(x, a);
}
Value rightBasic(Exec &x, Args a)
{
    if (a[1].toInt() < 0)
        library::invalidArgument();
    return right(x, a);
}
Value pos(Exec &, ArgRefs a)
{
    // Pascal order: the substring comes first, the text second.
    QString subScratch;
    QString textScratch;
    const QString &sub = textOf(a[0], subScratch);
    // An empty substring answers 0 without searching.
    if (sub.isEmpty())
        return Value(qint64(0));
    // Pos reports positions counted from 1, hence the + 1 on findText's result.
    return Value(qint64(findText(textOf(a[1], textScratch), sub) + 1));
}
// A case of a text the caller no longer needs: in place where nobody shares it, and for
// plain ASCII without the Unicode tables. `from`..`from + 25` are the letters to change.
template<char16_t from>
QString caseMapped(QString &&text, QString (QString::*unicode)() &&)
{
    // to is the same letter in the other case, 'a' pairing with 'A', so one template serves both
    // UpperCase and LowerCase.
    constexpr char16_t to = from == u'a' ? u'A' : u'a';
    // A read-only view of the buffer for the two scans; writing goes through out below.
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    // Only the 26 ASCII letters of the source case change; from + 25 is 'z' or 'Z'.
    auto changes = [](char16_t c) { return c >= from && c <= from + 25; };
    qsizetype first = 0;
    // Skips leading ASCII characters that need no change, stopping at the first letter to change
    // or the first non-ASCII character.
    while (first < size && chars[first] < 0x80 && !changes(chars[first]))
        ++first;
    // Nothing to change: the text is returned as it came, neither copied nor detached;
    // UpperCase('ABC 1') takes this path.
    if (first == size)
        return std::move(text);
    // Any non-ASCII character from first on sends the whole text to Qt's Unicode case mapping; the
    // characters before first are already known to be ASCII.
    for (qsizetype i = first; i < size; ++i) {
        if (chars[i] >= 0x80)
            return (std::move(text).*unicode)();
    }
    // Reached only when some ASCII letter must change, so an unchanged text never pays for a
    // detach.
    QChar *out = text.data(); // detaches only when shared
    // Reads through out, not chars, because data() may have detached into a new buffer.
    for (qsizetype i = first; i < size; ++i) {
        // The offset arithmetic, upper-casing 'b': 0x62 - 0x61 + 0x41 = 0x42, which is 'B'.
        if (changes(out[i].unicode()))
            out[i] = QChar(char16_t(out[i].unicode() - from + to));
    }
    return std::move(text);
}

Value upperCase(Exec &, Args a)
{
    // movedText supplies the argument's text and caseMapped works on it in place where it can.
    return Value(caseMapped<u'a'>(movedText(a[0]), &QString::toUpper));
}
Value lowerCase(Exec &, Args a)
{
    return Value(caseMapped<u'A'>(movedText(a[0]), &QString::toLower));
}
Value trim(Exec &, Args a)
{
    // trimmed removes whitespace as QChar::isSpace defines it, tabs and line breaks included, at
    // both ends.
    return Value(movedText(a[0]).trimmed());
}
Value trimLeft(Exec &, Args a)
{
    QString s = movedText(a[0]);
    qsizetype i = 0;
    // The leading whitespace is counted first so the text is modified only when there is some to
    // remove.
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    if (i > 0)
        s.remove(0, i);
    return Value(std::move(s));
}
Value trimRight(Exec &, Args a)
{
    QString s = movedText(a[0]);
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1).isSpace())
        --end;
    // truncate at the unchanged size does nothing, so a text with no trailing space is returned as
    // it came.
    s.truncate(end);
    return Value(std::move(s));
}
// Flags may be a set, whose members are OR-ed together, or a plain integer; bit value 1 is
// rfReplaceAll and 2 is rfIgnoreCase, as the constants define them.
Value stringReplace(Exec &, ArgRefs a)
{
    QString fromScratch;
    QString toScratch;
    const QString &from = textOf(a[1], fromScratch);
    const QString &to = textOf(a[2], toScratch);
    qint64 flags = 0;
    if (a.size() > 3) {
        if (a[3].isArray()) {
            a[3].rawArray()->forEach([&](const Value &flag) { flags |= flag.toInt(); });
        } else {
            flags = a[3].toInt();
        }
    }
    const Qt::CaseSensitivity cs = flags & 2 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString s = a[0].toString();
    // An empty OldPattern returns the text unchanged.
    if (from.isEmpty())
        return Value(std::move(s));
    // With rfReplaceAll, library::replacedAll does the whole job; otherwise only the first match
    // is replaced: StringReplace('a-b-c', '-', '+') gives 'a+b-c', and with [rfReplaceAll]
    // 'a+b+c'.
    if (flags & 1)
        return Value(library::replacedAll(std::move(s), from, to, cs));
    // One replacement can grow the text by at most the new pattern's length, so that sum is
    // checked against the text limit before any work is done.
    requireTextLength(qint64(s.size()) + to.size());
    const qsizetype at = s.indexOf(from, 0, cs);
    if (at >= 0)
        s.replace(at, from.size(), to);
    return Value(std::move(s));
}
Value stringOfChar(Exec &, Args a)
{
    // Only the first character of Ch is used.
    const QString c = a[0].toString();
    // The count is checked before the empty-character case, so a bad count raises even when Ch is
    // empty.
    const qint64 n = library::checkedLength(a[1].toInt());
    if (c.isEmpty())
        return Value(QString());
    return Value(QString(qsizetype(n), c.at(0)));
}
Value space(Exec &, Args a)
{
    // Pascal's Space checks Count with checkedLength; Basic's Space is a separate table row
    // running library::spaces.
    return Value(QString(qsizetype(library::checkedLength(a[0].toInt())), u' '));
}
Value quotedStr(Exec &, Args a)
{
    QString s = a[0].toString();
    // The result's length is known exactly beforehand: the text, one more character per quote, and
    // the two enclosing quotes. "it's" needs 4 + 1 + 2 = 7 and gives 'it''s'.
    requireTextLength(qint64(s.size()) + s.count(u'\'') + 2);
    return Value(u'\'' + s.replace(u'\'', QStringLiteral("''")) + u'\'');
}
// Two texts read where they are, compared.
qint64 compareTexts(ArgRefs a, Qt::CaseSensitivity cs)
{
    QString first;
    QString second;
    // Only the sign of QString::compare carries meaning: CompareStr('a', 'b') is below 0, and a
    // non-zero magnitude is whatever Qt returns.
    return textOf(a[0], first).compare(textOf(a[1], second), cs);
}
Value compareText(Exec &, ArgRefs a)
{
    // Shared by CompareText and AnsiCompareText; both ignore case.
    return Value(compareTexts(a, Qt::CaseInsensitive));
}
Value compareStr(Exec &, ArgRefs a)
{
    return Value(compareTexts(a, Qt::CaseSensitive));
}
Value sameText(Exec &, ArgRefs a)
{
    // SameText and AnsiSameText test case-insensitive equality only.
    return Value(compareTexts(a, Qt::CaseInsensitive) == 0);
}
Value deleteText(Exec &, Args a)
{
    // S is the script variable itself (bit 0 in the table entry).
    Value &s = target(a[0]);
    QString text = s.toString();
    const qint64 index = a[1].toInt();
    const qint64 count = a[2].toInt();
    // Delete on 'Hello' with Index 2 and Count 3 leaves 'Ho'. An Index outside 1..Length or a
    // Count of 0 or less removes nothing, and a Count past the end removes the rest.
    if (index >= 1 && index <= text.size() && count > 0)
        text.remove(qsizetype(index - 1), qsizetype(std::min<qint64>(count, text.size())));
    // The variable is written back as text in every case, so a non-text variable becomes its text
    // even when nothing was removed.
    s = Value(std::move(text));
    return Value();
}
Value insertText(Exec &, Args a)
{
    // Source is the first argument and the variable the second (bit 1 in the table entry).
    Value &s = target(a[1]);
    QString text = s.toString();
    // Index is clamped into 1..Length + 1: Insert('x', S, 99) on 'ab' appends, giving 'abx', and
    // an Index of 0 or less inserts at the front.
    const qint64 index = std::clamp<qint64>(a[2].toInt(), 1, text.size() + 1);
    const QString inserted = a[0].toString();
    // The combined length is checked before the insert allocates.
    requireTextLength(qint64(text.size()) + inserted.size());
    text.insert(qsizetype(index - 1), inserted);
    s = Value(std::move(text));
    return Value();
}
Value formatFloat(Exec &, Args a)
{
    // Pattern first, then the number; formatFloatText does the formatting.
    return Value(formatFloatText(a[0].toString(), a[1].toDouble()));
}

// Numbers
Value absolute(Exec &, Args a)
{
    // Integers stay integers, and negating through unsigned keeps the arithmetic defined for every
    // 64-bit value; anything else is read as a double, so Abs('-2.5') gives 2.5.
    if (a[0].isInt())
        return Value(a[0].rawInt() < 0 ? qint64(0 - quint64(a[0].rawInt())) : a[0].rawInt());
    return Value(std::fabs(a[0].toDouble()));
}
qint64 checkedInteger(double v)
{
    // Refuses NaN, infinities and magnitudes past 9.2e18, a bound just inside the 64-bit range, so
    // the cast to qint64 below never gets an out-of-range double.
    if (!std::isfinite(v) || std::fabs(v) > 9.2e18)
        throw ScriptException(QStringLiteral("Invalid floating point operation"),
                              QStringLiteral("EInvalidOp"));
    return qint64(v);
}
Value roundNumber(Exec &, Args a)
{
    // nearbyint rounds in the current floating-point rounding mode; in the default mode ties go to
    // even, so Round(2.5) is 2 and Round(3.5) is 4.
    return Value(checkedInteger(std::nearbyint(a[0].toDouble())));
}
Value truncNumber(Exec &, Args a)
{
    return Value(checkedInteger(std::trunc(a[0].toDouble())));
}
// Pascal's Int drops the fraction (Int(-3.7) = -3, so Int(X) + Frac(X) = X); Basic's Int
// rounds down (Int(-3.7) = -4) and Fix drops the fraction.
Value intPart(Exec &, Args a)
{
    // Pascal's Int and Fix both truncate toward zero and stay doubles, unlike Trunc, which returns
    // an integer after the range check.
    return Value(std::trunc(a[0].toDouble()));
}
Value intFloor(Exec &, Args a)
{
    // Basic's Int rounds down, so Int(-3.7) is -4 while Fix(-3.7) is -3.
    return Value(std::floor(a[0].toDouble()));
}
Value fix(Exec &, Args a)
{
    return Value(std::trunc(a[0].toDouble()));
}
// Keeps the sign of X: Frac(-3.7) is about -0.7.
Value frac(Exec &, Args a)
{
    const double v = a[0].toDouble();
    return Value(v - std::trunc(v));
}
Value ceil(Exec &, Args a)
{
    // Ceil and Floor return integers and share Round's range check.
    return Value(checkedInteger(std::ceil(a[0].toDouble())));
}
Value floor(Exec &, Args a)
{
    return Value(checkedInteger(std::floor(a[0].toDouble())));
}
Value sqr(Exec &, Args a)
{
    // An integer squares to an integer, multiplied in unsigned 64-bit arithmetic so the operation
    // is defined for any input; only the double path goes through checkedFloat.
    if (a[0].isInt())
        return Value(qint64(quint64(a[0].rawInt()) * quint64(a[0].rawInt())));
    const double v = a[0].toDouble();
    return Value(checkedFloat(v * v));
}
// checkedMath applies checkedFloat's check; Sqrt and Power go through it.
double checkedMath(double v)
{
    return checkedFloat(v);
}
Value squareRoot(Exec &, Args a)
{
    return Value(checkedMath(std::sqrt(a[0].toDouble())));
}
Value sine(Exec &, Args a)
{
    return Value(std::sin(a[0].toDouble()));
}
Value cosine(Exec &, Args a)
{
    return Value(std::cos(a[0].toDouble()));
}
Value tangent(Exec &, Args a)
{
    return Value(checkedFloat(std::tan(a[0].toDouble())));
}
Value arcTan(Exec &, Args a)
{
    return Value(std::atan(a[0].toDouble()));
}
Value exponent(Exec &, Args a)
{
    return Value(checkedFloat(std::exp(a[0].toDouble())));
}
Value logarithm(Exec &, Args a)
{
    // Zero and negatives raise EInvalidOp before std::log runs; Pascal's Ln and Basic's Log both
    // land here.
    if (a[0].toDouble() <= 0)
        throw ScriptException(QStringLiteral("Invalid floating point operation"),
                              QStringLiteral("EInvalidOp"));
    return Value(std::log(a[0].toDouble()));
}
Value log10(Exec &, Args a)
{
    // Log10 refuses the same inputs as Ln, with the same class.
    if (a[0].toDouble() <= 0)
        throw ScriptException(QStringLiteral("Invalid floating point operation"),
                              QStringLiteral("EInvalidOp"));
    return Value(std::log10(a[0].toDouble()));
}
Value power(Exec &, Args a)
{
    // Power works in doubles whatever its arguments' kinds, and its result passes checkedMath.
    return Value(checkedMath(std::pow(a[0].toDouble(), a[1].toDouble())));
}
Value maximum(Exec &, Args a)
{
    // Max returns the first argument when the two compare equal, and the winner is returned as it
    // came, its kind kept.
    return compareValues(ast::BinaryOp::Ge, a[0], a[1]) ? a[0] : a[1];
}
Value minimum(Exec &, Args a)
{
    // Min mirrors Max: on equality the first argument wins.
    return compareValues(ast::BinaryOp::Le, a[0], a[1]) ? a[0] : a[1];
}
Value odd(Exec &, Args a)
{
    // The low bit of the two's complement value, so Odd(-3) is True.
    return Value((a[0].toInt() & 1) != 0);
}
Value pi(Exec &, Args)
{
    return Value(M_PI);
}
Value random(Exec &, Args a)
{
    // Without an argument the answer is a double from 0 up to but not including 1; a Range of 0 or
    // less gives 0 rather than an error; otherwise an integer from 0 to Range - 1.
    if (a.empty())
        return Value(QRandomGenerator::global()->generateDouble());
    const qint64 range = a[0].toInt();
    if (range <= 0)
        return Value(qint64(0));
    return Value(qint64(QRandomGenerator::global()->bounded(quint64(range))));
}
Value randomize(Exec &, Args)
{
    // Pascal's Randomize does nothing: Random always draws from QRandomGenerator::global(), which
    // is never seeded here.
    return Value();
}

// Variables
Value addTo(Args a, qint64 sign)
{
    // X is the script variable (bit 0 in the Inc and Dec entries).
    Value &v = target(a[0]);
    // N defaults to 1 and takes the call's sign: Inc(X, 5) steps by 5, Dec(X, 5) by -5. The
    // product is formed in unsigned arithmetic so it stays defined for every N.
    const qint64 by = qint64(quint64(a.size() > 1 ? a[1].toInt() : 1) * quint64(sign));
    // library::ordinalStep does the step for whatever ordinal kind the variable holds.
    v = library::ordinalStep(v, by);
    return Value();
}
Value increment(Exec &, Args a)
{
    return addTo(a, 1);
}
Value decrement(Exec &, Args a)
{
    return addTo(a, -1);
}
Value setLength(Exec &, Args a)
{
    Value &v = target(a[0]);
    const qint64 count = a[1].toInt();
    // The limit depends on what the variable holds, maxTextLength for a text and maxArrayElements
    // otherwise, and is checked before the kind is tested.
    if (count < 0 || count > (v.isString() ? maxTextLength : maxArrayElements))
        throw ScriptException(QStringLiteral("Invalid length %1").arg(count),
                              QStringLiteral("ERangeError"));
    if (v.isString()) {
        QString text = v.rawString();
        // Growing pads with spaces and shrinking cuts: 'ab' set to length 4 becomes 'ab  '.
        text.resize(qsizetype(count), u' ');
        v = Value(std::move(text));
    } else if (v.isArray()) {
        v.rawArray()->resize(count);
    } else if (v.isEmpty()) {
        // An Empty variable becomes a new array made by ArrayData::create(0, count).
        v = Value(ArrayData::create(0, count));
    } else {
        throw ScriptException(QStringLiteral("SetLength needs a string or an array"));
    }
    return Value();
}
const ArrayData &arrayOf(const Value &v)
{
    // Every routine here that needs an array reports a non-array the same way, as
    // EVariantInvalidOpError.
    if (!v.isArray())
        throw ScriptException(QStringLiteral("Array expected"),
                              QStringLiteral("EVariantInvalidOpError"));
    return *v.rawArray();
}
Value high(Exec &, Args a)
{
    // For a text, High equals the length since Pascal texts index from 1; Empty answers -1, one
    // below Low's 0, so a loop from Low to High runs no times.
    if (a[0].isString())
        return Value(qint64(a[0].rawString().size()));
    if (a[0].isEmpty())
        return Value(qint64(-1));
    return Value(arrayOf(a[0]).high());
}
Value low(Exec &, Args a)
{
    // A text starts at 1 and Empty at 0; an array gives its own low bound.
    if (a[0].isString() || a[0].isEmpty())
        return Value(qint64(a[0].isString() ? 1 : 0));
    return Value(arrayOf(a[0]).low);
}
// UBound(A[, Dimension]) and LBound: a further dimension is the arrays its elements hold.
const ArrayData &dimensionOf(Args a)
{
    // Dimension defaults to 1 and must be at least 1.
    const ArrayData *array = &arrayOf(a[0]);
    const qint64 dimension = a.size() > 1 ? a[1].toInt() : 1;
    // An array that records more than one dimension limits Dimension to that count; one recorded
    // as a single dimension allows any Dimension and is followed through nested arrays instead.
    if (dimension < 1 || (array->dimensions != 1 && dimension > array->dimensions))
        throw ScriptException(QStringLiteral("Subscript out of range"),
                              QStringLiteral("ERangeError"));
    // Each further dimension descends into the first element, which must itself be an array, so
    // UBound(A, 2) reports the bounds of A's first element. An empty array or a non-array element
    // raises Subscript out of range.
    for (qint64 d = 1; d < dimension; ++d) {
        const Value *first = array->isEmpty() ? nullptr : array->valueItem(0);
        if (!first || !first->isArray())
            throw ScriptException(QStringLiteral("Subscript out of range"),
                                  QStringLiteral("ERangeError"));
        array = first->rawArray();
    }
    return *array;
}
Value upperBound(Exec &, Args a)
{
    return Value(dimensionOf(a).high());
}
Value lowerBound(Exec &, Args a)
{
    return Value(dimensionOf(a).low);
}
// The variable is nil before the object goes, as Delphi does it.
Value freeAndNil(Exec &, Args a)
{
    Value &v = target(a[0]);
    // The object is taken before the variable is cleared, since the pointer is still needed once
    // the variable is nil; a variable holding no object frees nothing.
    QObject *object = v.toObject();
    v = Value(static_cast<QObject *>(nullptr));
    if (object)
        freeObject(object);
    return Value();
}
// Erase: every element back to its type's first value; the bounds stay. The rows of an array
// of several dimensions stay too.
void eraseElements(ArrayData &array, int dimensions)
{
    // With several dimensions, each row that is an array is erased one level down, and a row that
    // is not an array is reset to the element type's default value.
    if (dimensions > 1) {
        for (size_t i = 0, count = size_t(array.size()); i < count; ++i) {
            const Value *row = array.valueItem(i);
            if (row && row->isArray())
                eraseElements(*row->rawArray(), dimensions - 1);
            else
                array.setItem(i, defaultValue(array.elementType()));
        }
        return;
    }
    // Emptied and grown again: the bulk fill with the type's first value.
    const qint64 count = array.size();
    // The count is saved before resize(0) loses it; regrowing to it lets resize do the fill.
    array.resize(0);
    array.resize(count);
}
Value erase(Exec &, Args a)
{
    Value &v = target(a[0]);
    // Only arrays can be erased; anything else raises Type mismatch as EInvalidCast.
    if (!v.isArray())
        throw ScriptException(QStringLiteral("Type mismatch"), QStringLiteral("EInvalidCast"));
    // The array's own dimension count decides how many levels the erase descends.
    eraseElements(*v.rawArray(), v.rawArray()->dimensions);
    return Value();
}
Value isObject(Exec &, Args a)
{
    return Value(a[0].isObject());
}
Value isArray(Exec &, Args a)
{
    return Value(a[0].isArray());
}
// VarType's numbers: Integers are Integer (2), Long (3) or LongLong (20) by their size.
qint64 varTypeOf(const Value &v)
{
    // Every integer is one kind here, and the VarType code is chosen by its size: 100 gives 2,
    // 100000 gives 3, 2^40 gives 20.
    switch (v.kind()) {
    case Value::Kind::Null: return 1;
    case Value::Kind::Integer:
        return v.rawInt() >= -32768 && v.rawInt() <= 32767             ? 2
               : v.rawInt() >= INT32_MIN && v.rawInt() <= INT32_MAX ? 3
                                                                     : 20;
    case Value::Kind::Double: return 5;
    case Value::Kind::Date: return 7;
    case Value::Kind::String: return 8;
    case Value::Kind::Object: return 9;
    case Value::Kind::Boolean: return 11;
    // 8204 is vbArray (8192) plus vbVariant (12).
    case Value::Kind::Array: return 8204;
    // Empty and any kind not listed answer 0, vbEmpty.
    default: return 0;
    }
}
Value varType(Exec &, Args a)
{
    return Value(varTypeOf(a[0]));
}
Value typeName(Exec &, Args a)
{
    const Value &v = a[0];
    // Objects are named by their class through Component::classNameOf; a null object is "Nothing".
    if (v.isObject())
        return Value(v.rawObject() ? Component::classNameOf(v.rawObject()->metaObject())
                                   : QStringLiteral("Nothing"));
    static const QHash<qint64, QString> names = {
        {1, QStringLiteral("Null")},     {2, QStringLiteral("Integer")},
        {3, QStringLiteral("Long")},     {5, QStringLiteral("Double")},
        {7, QStringLiteral("Date")},     {8, QStringLiteral("String")},
        {11, QStringLiteral("Boolean")}, {8204, QStringLiteral("Variant()")},
        {20, QStringLiteral("LongLong")},
    };
    // Codes missing from the map, 0 among them, answer "Empty".
    return Value(names.value(varTypeOf(v), QStringLiteral("Empty")));
}
Value toByte(Exec &, Args a)
{
    // toInt's conversion comes first, then the range test: CByte(255) is 255, while CByte(256) and
    // CByte(-1) raise Overflow.
    const qint64 v = a[0].toInt();
    if (v < 0 || v > 255)
        throw ScriptException(QStringLiteral("Overflow"), QStringLiteral("EOverflow"));
    return Value(v);
}
Value assigned(Exec &, Args a)
{
    // For an object, Assigned means a non-null pointer; for any other kind, anything but Empty or
    // Null, so Assigned(0) and Assigned('') are True.
    return Value(a[0].isObject() ? a[0].rawObject() != nullptr
                                 : !(a[0].isEmpty() || a[0].isNull()));
}
Value varIsNull(Exec &, Args a)
{
    return Value(a[0].isNull());
}
Value varIsEmpty(Exec &, Args a)
{
    return Value(a[0].isEmpty());
}
Value exceptionMessage(Exec &x, Args)
{
    // The innermost exception being handled is the last in x.handling; outside any handler the
    // answer is an empty text.
    return Value(x.handling.empty() ? QString() : x.handling.back()->message());
}

// Date and time
Value now(Exec &, Args)
{
    return Value::date(currentDateTime());
}
Value date(Exec &, Args)
{
    // floor drops the time of day: a current value of 10.25 gives 10 here and 0.25 from Time.
    return Value::date(std::floor(currentDateTime()));
}
Value time(Exec &, Args)
{
    // Read once, so the whole and fractional parts come from the same instant.
    const double v = currentDateTime();
    return Value::date(v - std::floor(v));
}
Value formatDateTime(Exec &, Args a)
{
    // Pascal order: the pattern first, then the date.
    return Value(formatDateTimeText(a[0].toString(), a[1].toDouble()));
}
Value dateToStr(Exec &, Args a)
{
    // DateToStr, TimeToStr and DateTimeToStr each pass one fixed pattern to formatDateTimeText.
    return Value(formatDateTimeText(QStringLiteral("dd/mm/yyyy"), a[0].toDouble()));
}
Value timeToStr(Exec &, Args a)
{
    return Value(formatDateTimeText(QStringLiteral("hh:nn:ss"), a[0].toDouble()));
}
Value dateTimeToStr(Exec &, Args a)
{
    return Value(formatDateTimeText(QStringLiteral("c"), a[0].toDouble()));
}
Value encodeDate(Exec &, Args a)
{
    // Each part passes through library::encodingPart; hours, minutes, seconds and milliseconds are
    // zero.
    return Value::date(encodeDateTime(library::encodingPart(a[0]), library::encodingPart(a[1]),
                                      library::encodingPart(a[2]), 0, 0, 0, 0));
}
Value encodeTime(Exec &, Args a)
{
    // The calendar fields are fixed, so only the time fields vary; MSec defaults to 0 when the
    // fourth argument is left out.
    return Value::date(encodeDateTime(1899, 12, 30, library::encodingPart(a[0]),
                                      library::encodingPart(a[1]), library::encodingPart(a[2]),
                                      a.size() > 3 ? library::encodingPart(a[3]) : 0));
}
Value tickCount(Exec &, Args)
{
    // The static timer starts on the first call, so GetTickCount counts milliseconds from the
    // first call in the process, not from system start, and its first answer is about 0.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return Value(qint64(timer.elapsed()));
}

// Short names for the table's dialect field; a row without one belongs to both dialects.
constexpr auto pascal = ast::Dialect::Pascal;
constexpr auto basic = ast::Dialect::Basic;
// Argument bitmasks for the table: bit i marks argument i, so first is argument 0 and second
// argument 1.
constexpr quint32 first = 1u;
constexpr quint32 second = 2u;
// Bounds for CLng, the full 64-bit range.
constexpr qint64 qint64Min = std::numeric_limits<qint64>::min();
constexpr qint64 qint64Max = std::numeric_limits<qint64>::max();
using T = TypeTag;

// One row per script name and dialect: the name, the fewest and most arguments (-1 for no limit),
// the bitmask of arguments the routine writes through target, the result type, the routine, a
// signature text and an optional dialect. Routines take either Args or ArgRefs. A name needs one
// row per dialect only where the dialects differ, as with Str, Mid or Round.
const Builtin table[] = {
    {"WriteLn", 0, -1, 0, T::Variant, writeLn, "procedure WriteLn(Values)"},
    {"Print", 0, -1, 0, T::Variant, writeLn, "SUB Print(Values)"},
    {"ShowMessage", 1, 1, 0, T::Variant, showMessage, "procedure ShowMessage(const Msg: string)"},
    {"MsgBox", 1, 3, 0, T::Integer, msgBox, "FUNCTION MsgBox(Prompt, Buttons, Title) AS Integer",
     basic},
    {"Write", 0, -1, 0, T::Variant, write, "procedure Write(Values)", pascal},
    {"Abort", 0, 0, 0, T::Variant, abortRun, "procedure Abort"},
    {"MessageDlg", 3, 4, 0, T::Integer, messageDlg,
     "function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; "
     "HelpCtx: Longint): Integer"},
    {"InputBox", 3, 3, 0, T::String, inputBox,
     "function InputBox(const ACaption, APrompt, ADefault: string): string", pascal},
    {"InputBox", 1, 3, 0, T::String, inputBoxBasic,
     "FUNCTION InputBox(Prompt, Title, Default) AS String", basic},
    {"InputQuery", 3, 3, 1u << 2, T::Boolean, inputQuery,
     "function InputQuery(const ACaption, APrompt: string; var Value: string): Boolean"},
    {"IntToStr", 1, 1, 0, T::String, intToStr, "function IntToStr(Value: Integer): string"},
    {"StrToInt", 1, 1, 0, T::Integer, strToInt, "function StrToInt(const S: string): Integer"},
    {"StrToIntDef", 2, 2, 0, T::Integer, strToIntDef,
     "function StrToIntDef(const S: string; Default: Integer): Integer"},
    {"FloatToStr", 1, 1, 0, T::String, floatToStr, "function FloatToStr(Value: Double): string"},
    {"StrToFloat", 1, 1, 0, T::Double, strToFloat, "function StrToFloat(const S: string): Double"},
    {"StrToFloatDef", 2, 2, 0, T::Double, strToFloatDef,
     "function StrToFloatDef(const S: string; Default: Double): Double"},
    {"BoolToStr", 1, 2, 0, T::String, boolToStr,
     "function BoolToStr(B: Boolean; UseBoolStrs: Boolean = False): string"},
    {"StrToBool", 1, 1, 0, T::Boolean, strToBool, "function StrToBool(const S: string): Boolean"},
    {"VarToStr", 1, 1, 0, T::String, varToStr, "function VarToStr(const V: Variant): string"},
    {"IntToHex", 1, 2, 0, T::String, intToHex,
     "function IntToHex(Value: Integer; Digits: Integer): string"},
    {"CStr", 1, 1, 0, T::String, library::toText, "FUNCTION CStr(Value) AS String"},
    {"Str", 1, 1, 0, T::String, toString, "function Str(Value): string", pascal},
    {"Str", 1, 1, 0, T::String, numberText, "FUNCTION Str(Number) AS String", basic},
    {"CInt", 1, 1, 0, T::Integer, library::toIntegerWithin<-32768, 32767>,
     "FUNCTION CInt(Value) AS Integer"},
    {"CLng", 1, 1, 0, T::Integer, library::toIntegerWithin<qint64Min, qint64Max>,
     "FUNCTION CLng(Value) AS Integer"},
    {"CDbl", 1, 1, 0, T::Double, toDouble, "FUNCTION CDbl(Value) AS Double"},
    {"CBool", 1, 1, 0, T::Boolean, toBoolean, "FUNCTION CBool(Value) AS Boolean"},
    {"Val", 1, 1, 0, T::Double, val, "FUNCTION Val(Text) AS Double"},
    {"Chr", 1, 1, 0, T::String, chr, "function Chr(X: Integer): Char"},
    {"Ord", 1, 1, 0, T::Integer, ord, "function Ord(X): Integer"},
    {"Asc", 1, 1, 0, T::Integer, library::asc, "FUNCTION Asc(Text) AS Integer", basic},
    {"AscW", 1, 1, 0, T::Integer, library::asc, "FUNCTION AscW(Text) AS Integer", basic},
    {"ChrW", 1, 1, 0, T::String, library::chrWide, "FUNCTION ChrW(Code) AS String", basic},
    {"Length", 1, 1, 0, T::Integer, length, "function Length(S): Integer"},
    {"Len", 1, 1, 0, T::Integer, length, "function Len(S): Integer", pascal},
    {"Len", 1, 1, 0, T::Variant, library::nullPassingReader<length>,
     "FUNCTION Len(Text) AS Integer", basic},
    {"Copy", 2, 3, 0, T::String, copy,
     "function Copy(const S: string; Index, Count: Integer): string"},
    {"Mid", 2, 3, 0, T::String, mid, "function Mid(S; Start, Count: Integer): string", pascal},
    {"Mid", 2, 3, 0, T::Variant, library::nullPassingReader<midBasic>,
     "FUNCTION Mid(Text, Start, Length) AS String", basic},
    {"Left", 2, 2, 0, T::String, left, "function Left(S; Count: Integer): string", pascal},
    {"Left", 2, 2, 0, T::Variant, library::nullPassing<leftBasic>,
     "FUNCTION Left(Text, Length) AS String", basic},
    {"Right", 2, 2, 0, T::String, right, "function Right(S; Count: Integer): string", pascal},
    {"Right", 2, 2, 0, T::Variant, library::nullPassing<rightBasic>,
     "FUNCTION Right(Text, Length) AS String", basic},
    {"Pos", 2, 2, 0, T::Integer, pos, "function Pos(const SubStr, S: string): Integer"},
    {"InStr", 2, 4, 0, T::Variant, library::inStr,
     "FUNCTION InStr(Start, Text, Find, Compare) AS Integer"},
    {"StrComp", 2, 3, 0, T::Variant, library::strComp,
     "FUNCTION StrComp(Text1, Text2, Compare) AS Integer", basic},
    {"UpperCase", 1, 1, 0, T::String, upperCase, "function UpperCase(const S: string): string"},
    {"LowerCase", 1, 1, 0, T::String, lowerCase, "function LowerCase(const S: string): string"},
    {"UCase", 1, 1, 0, T::String, upperCase, "function UCase(S): string", pascal},
    {"UCase", 1, 1, 0, T::Variant, library::nullPassing<upperCase>,
     "FUNCTION UCase(Text) AS String", basic},
    {"LCase", 1, 1, 0, T::String, lowerCase, "function LCase(S): string", pascal},
    {"LCase", 1, 1, 0, T::Variant, library::nullPassing<lowerCase>,
     "FUNCTION LCase(Text) AS String", basic},
    {"Trim", 1, 1, 0, T::String, trim, "function Trim(const S: string): string", pascal},
    {"Trim", 1, 1, 0, T::Variant, library::nullPassing<trim>, "FUNCTION Trim(Text) AS String",
     basic},
    {"TrimLeft", 1, 1, 0, T::String, trimLeft, "function TrimLeft(const S: string): string"},
    {"TrimRight", 1, 1, 0, T::String, trimRight, "function TrimRight(const S: string): string"},
    {"LTrim", 1, 1, 0, T::String, trimLeft, "function LTrim(S): string", pascal},
    {"LTrim", 1, 1, 0, T::Variant, library::nullPassing<trimLeft>,
     "FUNCTION LTrim(Text) AS String", basic},
    {"RTrim", 1, 1, 0, T::String, trimRight, "function RTrim(S): string", pascal},
    {"RTrim", 1, 1, 0, T::Variant, library::nullPassing<trimRight>,
     "FUNCTION RTrim(Text) AS String", basic},
    {"StringReplace", 3, 4, 0, T::String, stringReplace,
     "function StringReplace(const S, OldPattern, NewPattern: string; Flags): string"},
    {"Replace", 3, 6, 0, T::String, library::replace,
     "FUNCTION Replace(Text, Find, ReplaceWith, Start, Count, Compare) AS String"},
    {"StringOfChar", 2, 2, 0, T::String, stringOfChar,
     "function StringOfChar(Ch: Char; Count: Integer): string"},
    {"Space", 1, 1, 0, T::String, space, "function Space(Count: Integer): string", pascal},
    {"Space", 1, 1, 0, T::String, library::spaces, "FUNCTION Space(Count) AS String", basic},
    {"QuotedStr", 1, 1, 0, T::String, quotedStr, "function QuotedStr(const S: string): string"},
    {"CompareText", 2, 2, 0, T::Integer, compareText,
     "function CompareText(const S1, S2: string): Integer"},
    {"CompareStr", 2, 2, 0, T::Integer, compareStr,
     "function CompareStr(const S1, S2: string): Integer"},
    {"SameText", 2, 2, 0, T::Boolean, sameText,
     "function SameText(const S1, S2: string): Boolean"},
    {"Delete", 3, 3, first, T::Variant, deleteText,
     "procedure Delete(var S: string; Index, Count: Integer)"},
    {"Insert", 3, 3, second, T::Variant, insertText,
     "procedure Insert(const Source: string; var S: string; Index: Integer)"},
    {"Format", 1, -1, 0, T::String, library::formatBoth,
     "function Format(const Format: string; const Args: array of const): string", pascal},
    {"Format", 1, -1, 0, T::String, library::formatBoth, "FUNCTION Format(Value, Format) AS String",
     basic},
    {"FormatFloat", 2, 2, 0, T::String, formatFloat,
     "function FormatFloat(const Format: string; Value: Double): string"},
    {"Abs", 1, 1, 0, T::Variant, absolute, "function Abs(X)", pascal},
    {"Abs", 1, 1, 0, T::Variant, library::nullPassing<absolute>, "FUNCTION Abs(Number)",
     basic},
    {"Round", 1, 1, 0, T::Integer, roundNumber, "function Round(X: Double): Integer", pascal},
    {"Trunc", 1, 1, 0, T::Integer, truncNumber, "function Trunc(X: Double): Integer"},
    {"Int", 1, 1, 0, T::Double, intPart, "function Int(X: Double): Double", pascal},
    {"Int", 1, 1, 0, T::Variant, library::nullPassing<intFloor>, "FUNCTION Int(Number) AS Double",
     basic},
    {"Fix", 1, 1, 0, T::Double, fix, "function Fix(X: Double): Double", pascal},
    {"Fix", 1, 1, 0, T::Variant, library::nullPassing<fix>, "FUNCTION Fix(Number) AS Double",
     basic},
    {"Frac", 1, 1, 0, T::Double, frac, "function Frac(X: Double): Double"},
    {"Ceil", 1, 1, 0, T::Integer, ceil, "function Ceil(X: Double): Integer"},
    {"Floor", 1, 1, 0, T::Integer, floor, "function Floor(X: Double): Integer"},
    {"Sqr", 1, 1, 0, T::Variant, sqr, "function Sqr(X)", pascal},
    {"Sqr", 1, 1, 0, T::Double, squareRoot, "FUNCTION Sqr(Number) AS Double", basic},
    {"Sqrt", 1, 1, 0, T::Double, squareRoot, "function Sqrt(X: Double): Double"},
    {"Sin", 1, 1, 0, T::Double, sine, "function Sin(X: Double): Double"},
    {"Cos", 1, 1, 0, T::Double, cosine, "function Cos(X: Double): Double"},
    {"Tan", 1, 1, 0, T::Double, tangent, "function Tan(X: Double): Double"},
    {"ArcTan", 1, 1, 0, T::Double, arcTan, "function ArcTan(X: Double): Double"},
    {"Atn", 1, 1, 0, T::Double, arcTan, "FUNCTION Atn(Number) AS Double"},
    {"Exp", 1, 1, 0, T::Double, exponent, "function Exp(X: Double): Double"},
    {"Ln", 1, 1, 0, T::Double, logarithm, "function Ln(X: Double): Double"},
    {"Log", 1, 1, 0, T::Double, logarithm, "FUNCTION Log(Number) AS Double"},
    {"Log10", 1, 1, 0, T::Double, log10, "function Log10(X: Double): Double"},
    {"Power", 2, 2, 0, T::Double, power, "function Power(Base, Exponent: Double): Double"},
    {"Max", 2, 2, 0, T::Variant, maximum, "function Max(A, B)"},
    {"Min", 2, 2, 0, T::Variant, minimum, "function Min(A, B)"},
    {"Odd", 1, 1, 0, T::Boolean, odd, "function Odd(X: Integer): Boolean"},
    {"Pi", 0, 0, 0, T::Double, pi, "function Pi: Double"},
    {"Random", 0, 1, 0, T::Variant, random, "function Random(Range: Integer): Integer"},
    {"Rnd", 0, 1, 0, T::Double, library::rnd, "FUNCTION Rnd(Number) AS Double", basic},
    {"Randomize", 0, 0, 0, T::Variant, randomize, "procedure Randomize", pascal},
    {"Randomize", 0, 1, 0, T::Variant, library::randomizeRnd, "SUB Randomize(Number)", basic},
    {"Inc", 1, 2, first, T::Variant, increment, "procedure Inc(var X; N: Integer = 1)"},
    {"Dec", 1, 2, first, T::Variant, decrement, "procedure Dec(var X; N: Integer = 1)"},
    {"SetLength", 2, 2, first, T::Variant, setLength,
     "procedure SetLength(var A; NewLength: Integer)"},
    {"High", 1, 1, 0, T::Integer, high, "function High(A): Integer"},
    {"Low", 1, 1, 0, T::Integer, low, "function Low(A): Integer"},
    {"UBound", 1, 2, 0, T::Integer, upperBound, "FUNCTION UBound(Array, Dimension) AS Integer"},
    {"LBound", 1, 2, 0, T::Integer, lowerBound, "FUNCTION LBound(Array, Dimension) AS Integer"},
    {"Assigned", 1, 1, 0, T::Boolean, assigned, "function Assigned(const P): Boolean"},
    {"FreeAndNil", 1, 1, first, T::Variant, freeAndNil, "procedure FreeAndNil(var Obj)", pascal},
    {"IsObject", 1, 1, 0, T::Boolean, isObject, "FUNCTION IsObject(Value) AS Boolean", basic},
    {"Erase", 1, 1, first, T::Variant, erase, "SUB Erase(Array)", basic},
    {"Filter", 2, 4, 0, T::Array, library::filter,
     "FUNCTION Filter(List, Match, Include, Compare) AS Array", basic},
    {"IsArray", 1, 1, 0, T::Boolean, isArray, "FUNCTION IsArray(Value) AS Boolean", basic},
    {"VarType", 1, 1, 0, T::Integer, varType, "function VarType(const V: Variant): Integer"},
    {"TypeName", 1, 1, 0, T::String, typeName, "FUNCTION TypeName(Value) AS String", basic},
    {"CSng", 1, 1, 0, T::Double, toDouble, "FUNCTION CSng(Value) AS Double", basic},
    {"CByte", 1, 1, 0, T::Integer, toByte, "FUNCTION CByte(Value) AS Integer", basic},
    {"CDate", 1, 1, 0, T::Variant, library::toDate, "FUNCTION CDate(Value) AS Date", basic},
    {"IsDate", 1, 1, 0, T::Boolean, library::isDate, "FUNCTION IsDate(Value) AS Boolean", basic},
    {"DateValue", 1, 1, 0, T::Variant, library::dateValue, "FUNCTION DateValue(Text) AS Date",
     basic},
    {"TimeValue", 1, 1, 0, T::Variant, library::timeValue, "FUNCTION TimeValue(Text) AS Date",
     basic},
    {"VarIsNull", 1, 1, 0, T::Boolean, varIsNull, "function VarIsNull(const V: Variant): Boolean"},
    {"VarIsEmpty", 1, 1, 0, T::Boolean, varIsEmpty,
     "function VarIsEmpty(const V: Variant): Boolean"},
    {"IsNull", 1, 1, 0, T::Boolean, varIsNull, "FUNCTION IsNull(Value) AS Boolean"},
    {"IsEmpty", 1, 1, 0, T::Boolean, varIsEmpty, "FUNCTION IsEmpty(Value) AS Boolean"},
    {"ExceptionMessage", 0, 0, 0, T::String, exceptionMessage,
     "function ExceptionMessage: string"},
    {"Now", 0, 0, 0, T::Variant, now, "function Now: TDateTime"},
    {"Date", 0, 0, 0, T::Variant, date, "function Date: TDateTime"},
    {"Time", 0, 0, 0, T::Variant, time, "function Time: TDateTime"},
    {"FormatDateTime", 2, 2, 0, T::String, formatDateTime,
     "function FormatDateTime(const Format: string; DateTime: TDateTime): string", pascal},
    {"FormatDateTime", 1, 2, 0, T::String, library::formatDateTimeNamed,
     "FUNCTION FormatDateTime(Date, NamedFormat) AS String", basic},
    {"FormatPercent", 1, 2, 0, T::String, library::formatPercent,
     "FUNCTION FormatPercent(Number, Decimals) AS String", basic},
    {"DatePart", 2, 4, 0, T::Integer, library::datePartOf,
     "FUNCTION DatePart(Interval, Date, FirstDayOfWeek, FirstWeekOfYear) AS Integer", basic},
    {"CCur", 1, 1, 0, T::Double, library::toCurrency, "FUNCTION CCur(Value) AS Currency", basic},
    {"RGB", 3, 3, 0, T::Integer, library::rgb, "FUNCTION RGB(Red, Green, Blue) AS Integer",
     basic},
    {"DateToStr", 1, 1, 0, T::String, dateToStr,
     "function DateToStr(const DateTime: TDateTime): string"},
    {"TimeToStr", 1, 1, 0, T::String, timeToStr,
     "function TimeToStr(const DateTime: TDateTime): string"},
    {"DateTimeToStr", 1, 1, 0, T::String, dateTimeToStr,
     "function DateTimeToStr(const DateTime: TDateTime): string"},
    {"EncodeDate", 3, 3, 0, T::Variant, encodeDate,
     "function EncodeDate(Year, Month, Day: Word): TDateTime"},
    {"EncodeTime", 3, 4, 0, T::Variant, encodeTime,
     "function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime"},
    {"GetTickCount", 0, 0, 0, T::Integer, tickCount, "function GetTickCount: Cardinal"},
    {"Succ", 1, 1, 0, T::Variant, library::succ, "function Succ(X): Ordinal", pascal},
    {"Pred", 1, 1, 0, T::Variant, library::pred, "function Pred(X): Ordinal", pascal},
    {"UpCase", 1, 1, 0, T::String, library::upCase, "function UpCase(Ch: Char): Char", pascal},
    {"PosEx", 2, 3, 0, T::Integer, library::posEx,
     "function PosEx(const SubStr, S: string; Offset: Integer = 1): Integer", pascal},
    {"FloatToStrF", 4, 4, 0, T::String, library::floatToStrF,
     "function FloatToStrF(Value: Double; Format: TFloatFormat; Precision, Digits: Integer): "
     "string",
     pascal},
    {"IfThen", 2, 3, 0, T::Variant, library::ifThen,
     "function IfThen(AValue: Boolean; ATrue, AFalse): Variant", pascal},
    {"Sign", 1, 1, 0, T::Integer, library::sign, "function Sign(AValue: Double): Integer",
     pascal},
    {"RoundTo", 2, 2, 0, T::Double, library::roundTo,
     "function RoundTo(AValue: Double; ADigit: Integer): Double", pascal},
    {"DecodeDate", 4, 4, (1u << 1) | (1u << 2) | (1u << 3), T::Variant, library::decodeDate,
     "procedure DecodeDate(const DateTime: TDateTime; var Year, Month, Day: Word)", pascal},
    {"DecodeTime", 5, 5, (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4), T::Variant,
     library::decodeTime,
     "procedure DecodeTime(const DateTime: TDateTime; var Hour, Min, Sec, MSec: Word)", pascal},
    {"DayOfWeek", 1, 1, 0, T::Integer, library::dayOfWeek,
     "function DayOfWeek(const DateTime: TDateTime): Word", pascal},
    {"IncMonth", 1, 2, 0, T::Variant, library::incMonth,
     "function IncMonth(const DateTime: TDateTime; NumberOfMonths: Integer = 1): TDateTime",
     pascal},
    {"StrToDate", 1, 1, 0, T::Variant, library::strToDate,
     "function StrToDate(const S: string): TDateTime", pascal},
    {"StrToDateTime", 1, 1, 0, T::Variant, library::strToDateTime,
     "function StrToDateTime(const S: string): TDateTime", pascal},
    {"ExtractFileName", 1, 1, 0, T::String, library::extractFileName,
     "function ExtractFileName(const FileName: string): string"},
    {"ExtractFilePath", 1, 1, 0, T::String, library::extractFilePath,
     "function ExtractFilePath(const FileName: string): string"},
    {"ChangeFileExt", 2, 2, 0, T::String, library::changeFileExt,
     "function ChangeFileExt(const FileName, Extension: string): string"},
    {"Hex", 1, 1, 0, T::Variant, library::nullPassing<library::hex>,
     "FUNCTION Hex(Number) AS String", basic},
    {"Oct", 1, 1, 0, T::Variant, library::nullPassing<library::oct>,
     "FUNCTION Oct(Number) AS String", basic},
    {"Split", 1, 4, 0, T::Array, library::split,
     "FUNCTION Split(Text, Delimiter, Limit, Compare) AS Array", basic},
    {"Join", 1, 2, 0, T::String, library::join, "FUNCTION Join(List, Delimiter) AS String",
     basic},
    {"Sgn", 1, 1, 0, T::Integer, library::sign, "FUNCTION Sgn(Number) AS Integer", basic},
    {"Round", 1, 2, 0, T::Variant, library::nullPassing<library::roundDigits>,
     "FUNCTION Round(Number, Decimals)", basic},
    {"StrReverse", 1, 1, 0, T::String, library::strReverse,
     "FUNCTION StrReverse(Text) AS String", basic},
    {"IIf", 3, 3, 0, T::Variant, library::ifThen, "FUNCTION IIf(Condition, TruePart, FalsePart)",
     basic},
    {"String", 1, 2, 0, T::String, library::stringOf, "FUNCTION String(Count, Character) AS String",
     basic},
    {"Array", 0, -1, 0, T::Array, library::makeArray, "FUNCTION Array(Values) AS Array", basic},
    {"IsNumeric", 1, 1, 0, T::Boolean, library::isNumeric, "FUNCTION IsNumeric(Value) AS Boolean",
     basic},
    {"InStrRev", 2, 4, 0, T::Variant, library::inStrRev,
     "FUNCTION InStrRev(Text, Find, Start, Compare) AS Integer", basic},
    {"Year", 1, 1, 0, T::Variant, library::nullPassing<library::basicDatePart<0>>,
     "FUNCTION Year(Date) AS Integer", basic},
    {"Month", 1, 1, 0, T::Variant, library::nullPassing<library::basicDatePart<1>>,
     "FUNCTION Month(Date) AS Integer", basic},
    {"Day", 1, 1, 0, T::Variant, library::nullPassing<library::basicDatePart<2>>,
     "FUNCTION Day(Date) AS Integer", basic},
    {"Hour", 1, 1, 0, T::Variant, library::nullPassing<library::basicDatePart<3>>,
     "FUNCTION Hour(Time) AS Integer", basic},
    {"Minute", 1, 1, 0, T::Variant, library::nullPassing<library::basicDatePart<4>>,
     "FUNCTION Minute(Time) AS Integer", basic},
    {"Second", 1, 1, 0, T::Variant, library::nullPassing<library::basicDatePart<5>>,
     "FUNCTION Second(Time) AS Integer", basic},
    {"DateSerial", 3, 3, 0, T::Variant, library::dateSerial,
     "FUNCTION DateSerial(Year, Month, Day) AS Date", basic},
    {"TimeSerial", 3, 3, 0, T::Variant, library::timeSerial,
     "FUNCTION TimeSerial(Hour, Minute, Second) AS Date", basic},
    {"Timer", 0, 0, 0, T::Double, library::timer, "FUNCTION Timer AS Double", basic},
    {"FormatNumber", 1, 2, 0, T::String, library::formatNumber,
     "FUNCTION FormatNumber(Number, Decimals) AS String", basic},
    {"DateAdd", 3, 3, 0, T::Variant, library::dateAdd,
     "FUNCTION DateAdd(Interval, Number, Date) AS Date", basic},
    {"DateDiff", 3, 4, 0, T::Integer, library::dateDiff,
     "FUNCTION DateDiff(Interval, Date1, Date2, FirstDayOfWeek) AS Integer", basic},
    {"Weekday", 1, 2, 0, T::Variant, library::nullPassing<library::weekday>,
     "FUNCTION Weekday(Date, FirstDayOfWeek) AS Integer", basic},
    {"WeekdayName", 1, 3, 0, T::String, library::weekdayName,
     "FUNCTION WeekdayName(Weekday, Abbreviate, FirstDayOfWeek) AS String", basic},
    {"MonthName", 1, 2, 0, T::String, library::monthName,
     "FUNCTION MonthName(Month, Abbreviate) AS String", basic},
    {"ArcTan2", 2, 2, 0, T::Double, library::arcTan2, "function ArcTan2(Y, X: Double): Double",
     pascal},
    {"RadToDeg", 1, 1, 0, T::Double, library::radToDeg,
     "function RadToDeg(Radians: Double): Double", pascal},
    {"DegToRad", 1, 1, 0, T::Double, library::degToRad,
     "function DegToRad(Degrees: Double): Double", pascal},
    {"IntPower", 2, 2, 0, T::Double, library::intPower,
     "function IntPower(Base: Double; Exponent: Integer): Double", pascal},
    {"Log2", 1, 1, 0, T::Double, library::log2, "function Log2(X: Double): Double", pascal},
    {"LogN", 2, 2, 0, T::Double, library::logN, "function LogN(Base, X: Double): Double",
     pascal},
    {"Hypot", 2, 2, 0, T::Double, library::hypot, "function Hypot(X, Y: Double): Double",
     pascal},
    {"Sinh", 1, 1, 0, T::Double, library::sinh, "function Sinh(X: Double): Double", pascal},
    {"Cosh", 1, 1, 0, T::Double, library::cosh, "function Cosh(X: Double): Double", pascal},
    {"Tanh", 1, 1, 0, T::Double, library::tanh, "function Tanh(X: Double): Double", pascal},
    {"IsNaN", 1, 1, 0, T::Boolean, library::isNaN, "function IsNaN(const AValue: Double): Boolean",
     pascal},
    {"IsInfinite", 1, 1, 0, T::Boolean, library::isInfinite,
     "function IsInfinite(const AValue: Double): Boolean", pascal},
    {"EnsureRange", 3, 3, 0, T::Variant, library::ensureRange,
     "function EnsureRange(const AValue, AMin, AMax): Variant", pascal},
    {"InRange", 3, 3, 0, T::Boolean, library::inRange,
     "function InRange(const AValue, AMin, AMax): Boolean", pascal},
    {"AnsiCompareStr", 2, 2, 0, T::Integer, compareStr,
     "function AnsiCompareStr(const S1, S2: string): Integer", pascal},
    {"AnsiCompareText", 2, 2, 0, T::Integer, compareText,
     "function AnsiCompareText(const S1, S2: string): Integer", pascal},
    {"AnsiUpperCase", 1, 1, 0, T::String, upperCase,
     "function AnsiUpperCase(const S: string): string", pascal},
    {"AnsiLowerCase", 1, 1, 0, T::String, lowerCase,
     "function AnsiLowerCase(const S: string): string", pascal},
    {"AnsiSameText", 2, 2, 0, T::Boolean, sameText,
     "function AnsiSameText(const S1, S2: string): Boolean", pascal},
    {"AnsiPos", 2, 2, 0, T::Integer, pos, "function AnsiPos(const Substr, S: string): Integer",
     pascal},
    {"LeftStr", 2, 2, 0, T::String, left,
     "function LeftStr(const AText: string; const ACount: Integer): string", pascal},
    {"RightStr", 2, 2, 0, T::String, right,
     "function RightStr(const AText: string; const ACount: Integer): string", pascal},
    {"MidStr", 3, 3, 0, T::String, copy,
     "function MidStr(const AText: string; const AStart, ACount: Integer): string", pascal},
    {"ReverseString", 1, 1, 0, T::String, library::strReverse,
     "function ReverseString(const AText: string): string", pascal},
    {"DupeString", 2, 2, 0, T::String, library::dupeString,
     "function DupeString(const AText: string; ACount: Integer): string", pascal},
    {"IsLeapYear", 1, 1, 0, T::Boolean, library::isLeapYear,
     "function IsLeapYear(Year: Word): Boolean", pascal},
    {"DaysInMonth", 1, 1, 0, T::Integer, library::daysInMonth,
     "function DaysInMonth(const AValue: TDateTime): Word", pascal},
    {"DaysInAMonth", 2, 2, 0, T::Integer, library::daysInAMonth,
     "function DaysInAMonth(const AYear, AMonth: Word): Word", pascal},
    {"DaysInYear", 1, 1, 0, T::Integer, library::daysInYear,
     "function DaysInYear(const AValue: TDateTime): Word", pascal},
    {"IncYear", 1, 2, 0, T::Variant, library::incYear,
     "function IncYear(const AValue: TDateTime; const ANumberOfYears: Integer = 1): TDateTime",
     pascal},
    {"IncWeek", 1, 2, 0, T::Variant, library::incWeek,
     "function IncWeek(const AValue: TDateTime; const ANumberOfWeeks: Integer = 1): TDateTime",
     pascal},
    {"IncDay", 1, 2, 0, T::Variant, library::incDay,
     "function IncDay(const AValue: TDateTime; const ANumberOfDays: Integer = 1): TDateTime",
     pascal},
    {"IncHour", 1, 2, 0, T::Variant, library::incHour,
     "function IncHour(const AValue: TDateTime; const ANumberOfHours: Integer = 1): TDateTime",
     pascal},
    {"IncMinute", 1, 2, 0, T::Variant, library::incMinute,
     "function IncMinute(const AValue: TDateTime; const ANumberOfMinutes: Integer = 1): "
     "TDateTime",
     pascal},
    {"IncSecond", 1, 2, 0, T::Variant, library::incSecond,
     "function IncSecond(const AValue: TDateTime; const ANumberOfSeconds: Integer = 1): "
     "TDateTime",
     pascal},
    {"YearsBetween", 2, 2, 0, T::Integer, library::yearsBetween,
     "function YearsBetween(const ANow, AThen: TDateTime): Integer", pascal},
    {"MonthsBetween", 2, 2, 0, T::Integer, library::monthsBetween,
     "function MonthsBetween(const ANow, AThen: TDateTime): Integer", pascal},
    {"WeeksBetween", 2, 2, 0, T::Integer, library::weeksBetween,
     "function WeeksBetween(const ANow, AThen: TDateTime): Integer", pascal},
    {"DaysBetween", 2, 2, 0, T::Integer, library::daysBetween,
     "function DaysBetween(const ANow, AThen: TDateTime): Integer", pascal},
    {"HoursBetween", 2, 2, 0, T::Integer, library::hoursBetween,
     "function HoursBetween(const ANow, AThen: TDateTime): Int64", pascal},
    {"MinutesBetween", 2, 2, 0, T::Integer, library::minutesBetween,
     "function MinutesBetween(const ANow, AThen: TDateTime): Int64", pascal},
    {"SecondsBetween", 2, 2, 0, T::Integer, library::secondsBetween,
     "function SecondsBetween(const ANow, AThen: TDateTime): Int64", pascal},
    {"YearOf", 1, 1, 0, T::Integer, library::year,
     "function YearOf(const AValue: TDateTime): Word", pascal},
    {"MonthOf", 1, 1, 0, T::Integer, library::month,
     "function MonthOf(const AValue: TDateTime): Word", pascal},
    {"DayOf", 1, 1, 0, T::Integer, library::day, "function DayOf(const AValue: TDateTime): Word",
     pascal},
    {"HourOf", 1, 1, 0, T::Integer, library::hour,
     "function HourOf(const AValue: TDateTime): Word", pascal},
    {"MinuteOf", 1, 1, 0, T::Integer, library::minute,
     "function MinuteOf(const AValue: TDateTime): Word", pascal},
    {"SecondOf", 1, 1, 0, T::Integer, library::second,
     "function SecondOf(const AValue: TDateTime): Word", pascal},
    {"DayOfTheWeek", 1, 1, 0, T::Integer, library::dayOfTheWeek,
     "function DayOfTheWeek(const AValue: TDateTime): Word", pascal},
    {"DayOfTheYear", 1, 1, 0, T::Integer, library::dayOfTheYear,
     "function DayOfTheYear(const AValue: TDateTime): Word", pascal},
    {"DateOf", 1, 1, 0, T::Variant, library::dateOnly,
     "function DateOf(const AValue: TDateTime): TDateTime", pascal},
    {"TimeOf", 1, 1, 0, T::Variant, library::timeOnly,
     "function TimeOf(const AValue: TDateTime): TDateTime", pascal},
    {"StartOfTheMonth", 1, 1, 0, T::Variant, library::startOfTheMonth,
     "function StartOfTheMonth(const AValue: TDateTime): TDateTime", pascal},
    {"EndOfTheMonth", 1, 1, 0, T::Variant, library::endOfTheMonth,
     "function EndOfTheMonth(const AValue: TDateTime): TDateTime", pascal},
    {"Today", 0, 0, 0, T::Variant, date, "function Today: TDateTime", pascal},
    {"Yesterday", 0, 0, 0, T::Variant, library::yesterday, "function Yesterday: TDateTime",
     pascal},
    {"Tomorrow", 0, 0, 0, T::Variant, library::tomorrow, "function Tomorrow: TDateTime", pascal},
    {"EncodeDateTime", 7, 7, 0, T::Variant, library::encodeDateAndTime,
     "function EncodeDateTime(const AYear, AMonth, ADay, AHour, AMinute, ASecond, "
     "AMilliSecond: Word): TDateTime",
     pascal},
};

} // namespace

// Answers nullptr for a name unknown in that dialect, since QHash::value default-constructs the
// pointer.
const Builtin *findBuiltin(const QString &name, ast::Dialect dialect)
{
    // By dialect, then lower-case name.
    static const std::array<QHash<QString, const Builtin *>, 2> index = [] {
        // Two maps indexed by the dialect's numeric value, so Pascal and Basic must convert to 0
        // and 1.
        std::array<QHash<QString, const Builtin *>, 2> maps;
        for (const Builtin &builtin : table) {
            // Keys are lower-cased and the lookup lowers the name as well, so "writeln" and
            // "WRITELN" both find WriteLn.
            const QString key = QString::fromLatin1(builtin.name).toLower();
            for (ast::Dialect d : {ast::Dialect::Pascal, ast::Dialect::Basic}) {
                // A row with no dialect goes into both maps; a later row with the same key and
                // dialect would replace an earlier one, since insert overwrites.
                if (!builtin.dialect || *builtin.dialect == d)
                    maps[size_t(d)].insert(key, &builtin);
            }
        }
        // Built once, as a function-local static, on the first lookup.
        return maps;
    }();
    return index[size_t(dialect)].value(name.toLower());
}

std::span<const Builtin> builtins()
{
    // The whole table in declaration order, rows of both dialects included, so a name may appear
    // twice.
    return table;
}

bool givesIntegerText(const Builtin &builtin)
{
    // Compared by routine pointer: true only for the rows running intToStr (IntToStr) and toString
    // (Pascal's Str).
    return builtin.code.reader == intToStr || builtin.code.reader == toString;
}

namespace {

const QHash<QString, Value> &constants()
{
    // Keys must be lower case, because findBuiltinConstant lowers the name it looks up. Several
    // names share a value, such as empty and unassigned, or crlf, vbcrlf and vbnewline.
    static const QHash<QString, Value> map = {
        {QStringLiteral("true"), Value(true)},
        {QStringLiteral("false"), Value(false)},
        {QStringLiteral("null"), Value::null()},
        {QStringLiteral("unassigned"), Value()},
        {QStringLiteral("empty"), Value()},
        {QStringLiteral("maxint"), Value(qint64(2147483647))},
        {QStringLiteral("rfreplaceall"), Value(qint64(1))},
        {QStringLiteral("rfignorecase"), Value(qint64(2))},
        {QStringLiteral("crlf"), Value(QStringLiteral("\r\n"))},
        {QStringLiteral("vbcrlf"), Value(QStringLiteral("\r\n"))},
        {QStringLiteral("vbnewline"), Value(QStringLiteral("\r\n"))},
        {QStringLiteral("vbcr"), Value(QStringLiteral("\r"))},
        {QStringLiteral("vblf"), Value(QStringLiteral("\n"))},
        {QStringLiteral("vbtab"), Value(QStringLiteral("\t"))},
        // StrComp's, InStr's, Split's and Replace's comparisons; the first days of the week.
        {QStringLiteral("vbbinarycompare"), Value(qint64(0))},
        {QStringLiteral("vbtextcompare"), Value(qint64(1))},
        {QStringLiteral("vbusesystemdayofweek"), Value(qint64(0))},
        {QStringLiteral("vbsunday"), Value(qint64(1))},
        {QStringLiteral("vbmonday"), Value(qint64(2))},
        {QStringLiteral("vbtuesday"), Value(qint64(3))},
        {QStringLiteral("vbwednesday"), Value(qint64(4))},
        {QStringLiteral("vbthursday"), Value(qint64(5))},
        {QStringLiteral("vbfriday"), Value(qint64(6))},
        {QStringLiteral("vbsaturday"), Value(qint64(7))},
        // VarType's numbers.
        {QStringLiteral("vbempty"), Value(qint64(0))},
        {QStringLiteral("vbnull"), Value(qint64(1))},
        {QStringLiteral("vbinteger"), Value(qint64(2))},
        {QStringLiteral("vblong"), Value(qint64(3))},
        {QStringLiteral("vbsingle"), Value(qint64(4))},
        {QStringLiteral("vbdouble"), Value(qint64(5))},
        {QStringLiteral("vbcurrency"), Value(qint64(6))},
        {QStringLiteral("vbdate"), Value(qint64(7))},
        {QStringLiteral("vbstring"), Value(qint64(8))},
        {QStringLiteral("vbobject"), Value(qint64(9))},
        {QStringLiteral("vberror"), Value(qint64(10))},
        {QStringLiteral("vbboolean"), Value(qint64(11))},
        {QStringLiteral("vbvariant"), Value(qint64(12))},
        {QStringLiteral("vbdataobject"), Value(qint64(13))},
        {QStringLiteral("vbdecimal"), Value(qint64(14))},
        {QStringLiteral("vbbyte"), Value(qint64(17))},
        {QStringLiteral("vbarray"), Value(qint64(8192))},
        // FormatDateTime's named formats.
        {QStringLiteral("vbgeneraldate"), Value(qint64(0))},
        {QStringLiteral("vblongdate"), Value(qint64(1))},
        {QStringLiteral("vbshortdate"), Value(qint64(2))},
        {QStringLiteral("vblongtime"), Value(qint64(3))},
        {QStringLiteral("vbshorttime"), Value(qint64(4))},
        // The tristate of FormatNumber's options.
        {QStringLiteral("vbtrue"), Value(qint64(-1))},
        {QStringLiteral("vbfalse"), Value(qint64(0))},
        {QStringLiteral("vbusedefault"), Value(qint64(-2))},
        // Err.Raise vbObjectError + n for an object's own errors.
        {QStringLiteral("vbobjecterror"), Value(qint64(-2147221504))},
        // Colours as RGB makes them.
        {QStringLiteral("vbblack"), Value(qint64(0x000000))},
        {QStringLiteral("vbred"), Value(qint64(0x0000FF))},
        {QStringLiteral("vbgreen"), Value(qint64(0x00FF00))},
        {QStringLiteral("vbyellow"), Value(qint64(0x00FFFF))},
        {QStringLiteral("vbblue"), Value(qint64(0xFF0000))},
        {QStringLiteral("vbmagenta"), Value(qint64(0xFF00FF))},
        {QStringLiteral("vbcyan"), Value(qint64(0xFFFF00))},
        {QStringLiteral("vbwhite"), Value(qint64(0xFFFFFF))},
        // DatePart's first week of the year.
        {QStringLiteral("vbusesystem"), Value(qint64(0))},
        {QStringLiteral("vbfirstjan1"), Value(qint64(1))},
        {QStringLiteral("vbfirstfourdays"), Value(qint64(2))},
        {QStringLiteral("vbfirstfullweek"), Value(qint64(3))},
        // Texts of single control characters.
        {QStringLiteral("vbnullstring"), Value(QString())},
        {QStringLiteral("vbnullchar"), Value(QString(QChar(u'\0')))},
        {QStringLiteral("vbformfeed"), Value(QStringLiteral("\f"))},
        {QStringLiteral("vbverticaltab"), Value(QStringLiteral("\v"))},
        // MsgBox's default buttons and modality.
        {QStringLiteral("vbdefaultbutton1"), Value(qint64(0))},
        {QStringLiteral("vbdefaultbutton2"), Value(qint64(256))},
        {QStringLiteral("vbdefaultbutton3"), Value(qint64(512))},
        {QStringLiteral("vbdefaultbutton4"), Value(qint64(768))},
        {QStringLiteral("vbapplicationmodal"), Value(qint64(0))},
        {QStringLiteral("vbsystemmodal"), Value(qint64(4096))},
        {QStringLiteral("nan"), Value(std::numeric_limits<double>::quiet_NaN())},
        {QStringLiteral("infinity"), Value(std::numeric_limits<double>::infinity())},
        {QStringLiteral("neginfinity"), Value(-std::numeric_limits<double>::infinity())},
        // The close actions of OnClose(Sender, var Action).
        {QStringLiteral("canone"), Value(qint64(0))},
        {QStringLiteral("cahide"), Value(qint64(1))},
        {QStringLiteral("cafree"), Value(qint64(2))},
        {QStringLiteral("caminimize"), Value(qint64(3))},
        // MessageDlg's kinds, buttons and modal results; MsgBox's styles and answers.
        {QStringLiteral("mtwarning"), Value(qint64(0))},
        {QStringLiteral("mterror"), Value(qint64(1))},
        {QStringLiteral("mtinformation"), Value(qint64(2))},
        {QStringLiteral("mtconfirmation"), Value(qint64(3))},
        {QStringLiteral("mtcustom"), Value(qint64(4))},
        {QStringLiteral("mbyes"), Value(qint64(0))},
        {QStringLiteral("mbno"), Value(qint64(1))},
        {QStringLiteral("mbok"), Value(qint64(2))},
        {QStringLiteral("mbcancel"), Value(qint64(3))},
        {QStringLiteral("mbabort"), Value(qint64(4))},
        {QStringLiteral("mbretry"), Value(qint64(5))},
        {QStringLiteral("mbignore"), Value(qint64(6))},
        {QStringLiteral("mball"), Value(qint64(7))},
        {QStringLiteral("mbnotoall"), Value(qint64(8))},
        {QStringLiteral("mbyestoall"), Value(qint64(9))},
        {QStringLiteral("mbhelp"), Value(qint64(10))},
        {QStringLiteral("mbclose"), Value(qint64(11))},
        {QStringLiteral("mrnone"), Value(qint64(0))},
        {QStringLiteral("mrok"), Value(qint64(1))},
        {QStringLiteral("mrcancel"), Value(qint64(2))},
        {QStringLiteral("mrabort"), Value(qint64(3))},
        {QStringLiteral("mrretry"), Value(qint64(4))},
        {QStringLiteral("mrignore"), Value(qint64(5))},
        {QStringLiteral("mryes"), Value(qint64(6))},
        {QStringLiteral("mrno"), Value(qint64(7))},
        {QStringLiteral("mrall"), Value(qint64(8))},
        {QStringLiteral("mrnotoall"), Value(qint64(9))},
        {QStringLiteral("mryestoall"), Value(qint64(10))},
        {QStringLiteral("vbokonly"), Value(qint64(0))},
        {QStringLiteral("vbokcancel"), Value(qint64(1))},
        {QStringLiteral("vbabortretryignore"), Value(qint64(2))},
        {QStringLiteral("vbyesnocancel"), Value(qint64(3))},
        {QStringLiteral("vbyesno"), Value(qint64(4))},
        {QStringLiteral("vbretrycancel"), Value(qint64(5))},
        {QStringLiteral("vbcritical"), Value(qint64(16))},
        {QStringLiteral("vbquestion"), Value(qint64(32))},
        {QStringLiteral("vbexclamation"), Value(qint64(48))},
        {QStringLiteral("vbinformation"), Value(qint64(64))},
        {QStringLiteral("vbok"), Value(qint64(1))},
        {QStringLiteral("vbcancel"), Value(qint64(2))},
        {QStringLiteral("vbabort"), Value(qint64(3))},
        {QStringLiteral("vbretry"), Value(qint64(4))},
        {QStringLiteral("vbignore"), Value(qint64(5))},
        {QStringLiteral("vbyes"), Value(qint64(6))},
        {QStringLiteral("vbno"), Value(qint64(7))},
        {QStringLiteral("ffgeneral"), Value(qint64(0))},
        {QStringLiteral("ffexponent"), Value(qint64(1))},
        {QStringLiteral("fffixed"), Value(qint64(2))},
        {QStringLiteral("ffnumber"), Value(qint64(3))},
        {QStringLiteral("ffcurrency"), Value(qint64(4))},
    };
    return map;
}

} // namespace

std::optional<Value> findBuiltinConstant(const QString &name)
{
    // Case-insensitive like findBuiltin: "vbCrLf" finds the vbcrlf entry; an unknown name gives
    // nullopt.
    const auto it = constants().constFind(name.toLower());
    if (it == constants().cend())
        return std::nullopt;
    return *it;
}

QStringList builtinConstantNames()
{
    // A subset of the constants map, spelled in display case; each name here, lower-cased, is a
    // key of that map.
    return {QStringLiteral("True"),
            QStringLiteral("False"),
            QStringLiteral("Null"),
            QStringLiteral("Unassigned"),
            QStringLiteral("MaxInt"),
            QStringLiteral("rfReplaceAll"),
            QStringLiteral("rfIgnoreCase"),
            QStringLiteral("vbCrLf"),
            QStringLiteral("vbTab"),
            QStringLiteral("caNone"),
            QStringLiteral("caHide"),
            QStringLiteral("caFree"),
            QStringLiteral("caMinimize"),
            QStringLiteral("mtWarning"),
            QStringLiteral("mtError"),
            QStringLiteral("mtInformation"),
            QStringLiteral("mtConfirmation"),
            QStringLiteral("mtCustom"),
            QStringLiteral("mbYes"),
            QStringLiteral("mbNo"),
            QStringLiteral("mbOK"),
            QStringLiteral("mbCancel"),
            QStringLiteral("mrOk"),
            QStringLiteral("mrCancel"),
            QStringLiteral("mrYes"),
            QStringLiteral("mrNo"),
            QStringLiteral("vbOKOnly"),
            QStringLiteral("vbOKCancel"),
            QStringLiteral("vbYesNo"),
            QStringLiteral("vbYesNoCancel"),
            QStringLiteral("vbOK"),
            QStringLiteral("vbCancel"),
            QStringLiteral("vbYes"),
            QStringLiteral("vbNo"),
            QStringLiteral("ffGeneral"),
            QStringLiteral("ffExponent"),
            QStringLiteral("ffFixed"),
            QStringLiteral("ffNumber"),
            QStringLiteral("ffCurrency"),
            QStringLiteral("vbBinaryCompare"),
            QStringLiteral("vbTextCompare"),
            QStringLiteral("vbSunday"),
            QStringLiteral("vbMonday"),
            QStringLiteral("vbEmpty"),
            QStringLiteral("NaN"),
            QStringLiteral("Infinity"),
            QStringLiteral("vbNull"),
            QStringLiteral("vbInteger"),
            QStringLiteral("vbLong"),
            QStringLiteral("vbDouble"),
            QStringLiteral("vbDate"),
            QStringLiteral("vbString"),
            QStringLiteral("vbObject"),
            QStringLiteral("vbBoolean"),
            QStringLiteral("vbArray"),
            QStringLiteral("vbGeneralDate"),
            QStringLiteral("vbLongDate"),
            QStringLiteral("vbShortDate"),
            QStringLiteral("vbLongTime"),
            QStringLiteral("vbShortTime"),
            QStringLiteral("vbTrue"),
            QStringLiteral("vbFalse"),
            QStringLiteral("vbUseDefault"),
            QStringLiteral("vbObjectError"),
            QStringLiteral("vbBlack"),
            QStringLiteral("vbRed"),
            QStringLiteral("vbGreen"),
            QStringLiteral("vbBlue"),
            QStringLiteral("vbWhite"),
            QStringLiteral("vbFirstJan1")};
}

QStringList exceptionClassNames()
{
    // Each class name that the routines above pass to ScriptException is on this list.
    return {
        QStringLiteral("Exception"),
        QStringLiteral("EConvertError"),
        QStringLiteral("EDivByZero"),
        QStringLiteral("ERangeError"),
        QStringLiteral("EAccessViolation"),
        QStringLiteral("EInvalidCast"),
        QStringLiteral("EInvalidOp"),
        QStringLiteral("EStackOverflow"),
        QStringLiteral("EVariantTypeCastError"),
        QStringLiteral("EVariantInvalidOpError"),
        QStringLiteral("EAbort"),
        QStringLiteral("EOutOfMemory"),
        QStringLiteral("EOverflow"),
        QStringLiteral("EZeroDivide"),
        QStringLiteral("EMathError"),
        QStringLiteral("EIntError"),
        QStringLiteral("EUnderflow"),
        QStringLiteral("EIntOverflow"),
        QStringLiteral("EStringListError"),
        QStringLiteral("EFOpenError"),
        QStringLiteral("EFCreateError"),
        QStringLiteral("EArgumentException"),
        QStringLiteral("EVariantArrayLockedError"),
        QStringLiteral("EInvalidNull"),
    };
}

bool isExceptionClass(const QString &name)
{
    // The list is built once into a static; the search walks it ignoring case, so "econverterror"
    // matches EConvertError.
    static const QStringList names = exceptionClassNames();
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace quenvaris::platform::script
