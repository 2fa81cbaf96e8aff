/*
 * Maps named cursor values and font character sets to and from their identifiers, and registers
 * each table once under its type name. Both registrations build an IntegerIdents pair from a
 * static table: one function finds the name for a value, and the other finds the value for a name.
 * A function-local static makes only the first call of each register function do any work.
 * cursorShape separately turns a cursor value into a Qt pointer shape.
 */
#include "Idents.h"

#include "platform/core/PublishedProperties.h"

#include <array>
#include <optional>

namespace quenvaris::platform {

namespace {

// A value paired with its identifier literal; a value may appear in several rows.
struct Named
{
    int value;
    const char *ident;
};

// The first entry of a value is the name written; later aliases are read only.
constexpr std::array cursors{
    Named{0, "crDefault"},     Named{-1, "crNone"},       Named{-2, "crArrow"},
    Named{-3, "crCross"},      Named{-4, "crIBeam"},      Named{-22, "crSizeAll"},
    Named{-22, "crSize"},      Named{-6, "crSizeNESW"},   Named{-7, "crSizeNS"},
    Named{-8, "crSizeNWSE"},   Named{-9, "crSizeWE"},     Named{-10, "crUpArrow"},
    Named{-11, "crHourGlass"}, Named{-12, "crDrag"},      Named{-13, "crNoDrop"},
    Named{-14, "crHSplit"},    Named{-15, "crVSplit"},    Named{-16, "crMultiDrag"},
    Named{-17, "crSQLWait"},   Named{-18, "crNo"},        Named{-19, "crAppStart"},
    Named{-20, "crHelp"},      Named{-21, "crHandPoint"},
};

// Value 129 appears twice: lookup by value writes HANGEUL_CHARSET, while HANGUL_CHARSET is still
// read as 129.
constexpr std::array charsets{
    Named{0, "ANSI_CHARSET"},        Named{1, "DEFAULT_CHARSET"},
    Named{2, "SYMBOL_CHARSET"},      Named{77, "MAC_CHARSET"},
    Named{128, "SHIFTJIS_CHARSET"},  Named{129, "HANGEUL_CHARSET"},
    Named{130, "JOHAB_CHARSET"},     Named{134, "GB2312_CHARSET"},
    Named{136, "CHINESEBIG5_CHARSET"}, Named{161, "GREEK_CHARSET"},
    Named{162, "TURKISH_CHARSET"},   Named{163, "VIETNAMESE_CHARSET"},
    Named{177, "HEBREW_CHARSET"},    Named{178, "ARABIC_CHARSET"},
    Named{186, "BALTIC_CHARSET"},    Named{204, "RUSSIAN_CHARSET"},
    Named{222, "THAI_CHARSET"},      Named{238, "EASTEUROPE_CHARSET"},
    Named{255, "OEM_CHARSET"},       Named{129, "HANGUL_CHARSET"},
};

// The lambdas hold the table by reference, which stays valid because both callers pass
// namespace-scope arrays that live for the whole program.
template<std::size_t N>
IntegerIdents identsOf(const std::array<Named, N> &table)
{
    // Scans in table order and returns the earliest matching row, so -22 gives "crSizeAll" and
    // never "crSize".
    return {[&table](qint64 value) -> std::optional<QString> {
                for (const Named &n : table) {
                    if (n.value == value)
                        return QLatin1String(n.ident);
                }
                // An unknown value gives no name rather than a fallback.
                return std::nullopt;
            },
            [&table](const QString &ident) -> std::optional<qint64> {
                for (const Named &n : table) {
                    // Names match without regard to case, so "CRHANDPOINT" reads as -21.
                    if (ident.compare(QLatin1String(n.ident), Qt::CaseInsensitive) == 0)
                        return n.value;
                }
                return std::nullopt;
            }};
}

} // namespace

void registerCursorIdents()
{
    // A static's initialiser runs exactly once even when several threads call at the same time, so
    // repeated calls do not register the table twice.
    static const bool registered = [] {
        registerIntegerIdents(QStringLiteral("TCursor"), identsOf(cursors));
        return true;
    }();
    (void)registered;
}

void registerCharsetIdents()
{
    static const bool registered = [] {
        registerIntegerIdents(QStringLiteral("TFontCharset"), identsOf(charsets));
        return true;
    }();
    (void)registered;
}

// shape must be non-null, and it is written only when the function returns true.
bool cursorShape(int cursor, Qt::CursorShape *shape)
{
    switch (cursor) {
    case -1: *shape = Qt::BlankCursor; return true;
    case -2: *shape = Qt::ArrowCursor; return true;
    case -3: *shape = Qt::CrossCursor; return true;
    case -4: *shape = Qt::IBeamCursor; return true;
    case -22: *shape = Qt::SizeAllCursor; return true;
    case -6: *shape = Qt::SizeBDiagCursor; return true;
    case -7: *shape = Qt::SizeVerCursor; return true;
    case -8: *shape = Qt::SizeFDiagCursor; return true;
    case -9: *shape = Qt::SizeHorCursor; return true;
    case -10: *shape = Qt::UpArrowCursor; return true;
    // Several cursor values share one Qt shape: crHourGlass (-11) and crSQLWait (-17) both give
    // the wait cursor.
    case -11: case -17: *shape = Qt::WaitCursor; return true;
    case -12: case -16: *shape = Qt::DragMoveCursor; return true;
    case -13: case -18: *shape = Qt::ForbiddenCursor; return true;
    case -14: *shape = Qt::SplitHCursor; return true;
    case -15: *shape = Qt::SplitVCursor; return true;
    case -19: *shape = Qt::BusyCursor; return true;
    case -20: *shape = Qt::WhatsThisCursor; return true;
    case -21: *shape = Qt::PointingHandCursor; return true;
    // 0 lands here as well, and in every such case *shape keeps whatever it held before.
    default: return false;
    }
}

} // namespace quenvaris::platform
