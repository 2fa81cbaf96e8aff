/*
 * Tests lookups over properties declared with Q_PROPERTY and annotated through Q_CLASSINFO keys
 * such as "Default.Rate", "Type.Rate", "SHOWININSPECTOR", "HIDEININSPECTOR", "IDEHINT" and "Kept".
 * It checks lookup by name ignoring case, defaults and types taken from the most derived class,
 * and inspector marks that belong to the most derived declaration. It also checks hints that come
 * from the class itself, kept-name lists, and comparison of current values with declared defaults
 * in text form. Marked, Redeclared, Retuned, Priced, Keeping and KeepingMore each set up one of
 * these situations.
 */
#include "platform/core/Component.h"
#include "platform/core/PublishedProperties.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;

namespace {

class Marked : public TComponent
{
    Q_OBJECT
public:
    // TMode and TOptions are registered with Qt so their values have text names, as "mdAuto" and
    // "[opB]" below.
    enum TMode { mdOff, mdOn, mdAuto };
    Q_ENUM(TMode)
    enum TOption { opA = 1, opB = 2, opC = 4 };
    Q_DECLARE_FLAGS(TOptions, TOption)
    Q_FLAG(TOptions)

    Q_PROPERTY(int Rate READ rate WRITE setRate)
    Q_CLASSINFO("Default.Rate", "1000")
    Q_CLASSINFO("SHOWININSPECTOR", "Rate")
    Q_PROPERTY(TMode Mode READ mode WRITE setMode)
    Q_CLASSINFO("Default.Mode", "mdOn")
    Q_PROPERTY(TOptions Options READ options WRITE setOptions)
    Q_CLASSINFO("Default.Options", "[opA, opC]")
    Q_PROPERTY(QString Hidden READ hidden WRITE setHidden)
    Q_CLASSINFO("HIDEININSPECTOR", "Hidden")
    Q_CLASSINFO("IDEHINT", "First line")
    Q_CLASSINFO("IDEHINT", "Second line")

public:
    int rate() const { return m_rate; }
    void setRate(int v) { m_rate = v; }
    TMode mode() const { return m_mode; }
    void setMode(TMode v) { m_mode = v; }
    TOptions options() const { return m_options; }
    void setOptions(TOptions v) { m_options = v; }
    // Hidden has no declared default, so it never compares equal to one.
    QString hidden() const { return {}; }
    void setHidden(const QString &) {}

private:
    // These starting values match the declared defaults, so a fresh object equals them all.
    int m_rate = 1000;
    TMode m_mode = mdOn;
    TOptions m_options = TOptions(opA | opC);
};

// Redeclares Rate without a mark: the ancestor's mark is hidden.
class Redeclared : public Marked
{
    Q_OBJECT
    Q_PROPERTY(int Rate READ rate WRITE setRate)
};

// Declares its own default and type of an inherited property.
class Retuned : public Marked
{
    Q_OBJECT
    Q_CLASSINFO("Default.Rate", "50")
    Q_CLASSINFO("Type.Rate", "Currency")
};

} // namespace

TEST(PublishedProperties, FoundByNameIgnoringCaseWithTheMostDerivedDefaultAndType)
{
    for (const char *name : {"Rate", "rate", "RATE", "rAtE"}) {
        // Every spelling finds the same property and answers its declared name, "Rate".
        const auto property = publishedProperty(&Retuned::staticMetaObject, QLatin1String(name));
        ASSERT_TRUE(property) << name;
        EXPECT_STREQ(property->name(), "Rate");
    }
    // "Rat" is only a prefix and finds nothing; Qt's own objectName is not published.
    EXPECT_FALSE(publishedProperty(&Retuned::staticMetaObject, "Rat"));
    EXPECT_FALSE(publishedProperty(&Retuned::staticMetaObject, "objectName"));
    // Retuned's "50" overrides the 1000 that Marked declares.
    EXPECT_EQ(declaredDefault(&Retuned::staticMetaObject, "Rate"), QString("50"));
    EXPECT_EQ(declaredDefault(&Marked::staticMetaObject, "Rate"), QString("1000"));
    EXPECT_EQ(declaredDefault(&Retuned::staticMetaObject, "Mode"), QString("mdOn"));
    // A property without a Default entry gives no default at all.
    EXPECT_FALSE(declaredDefault(&Retuned::staticMetaObject, "Hidden"));
    EXPECT_TRUE(isCurrencyProperty(&Retuned::staticMetaObject, "Rate"));
    EXPECT_FALSE(isCurrencyProperty(&Marked::staticMetaObject, "Rate"));
}

TEST(PublishedProperties, QtOwnPropertiesAreNotPublishedAndRedeclarationsAppearOnce)
{
    Redeclared object;
    QStringList names;
    for (const QMetaProperty &p : publishedProperties(object.metaObject()))
        names << QLatin1String(p.name());
    // Rate appears once although Redeclared declares it again, and Qt's objectName is absent.
    EXPECT_EQ(names, (QStringList{"Name", "Tag", "Rate", "Mode", "Options", "Hidden"}));
}

TEST(PublishedProperties, MarksBelongToTheMostDerivedDeclaration)
{
    EXPECT_EQ(propertyMark(&Marked::staticMetaObject, "Rate"), PropertyMark::ShowInInspector);
    EXPECT_EQ(propertyMark(&Marked::staticMetaObject, "Hidden"), PropertyMark::HideInInspector);
    EXPECT_EQ(propertyMark(&Marked::staticMetaObject, "Mode"), PropertyMark::None);
    // The redeclaration carries no mark, which hides Marked's ShowInInspector. Hidden is not
    // redeclared, so it keeps its mark.
    EXPECT_EQ(propertyMark(&Redeclared::staticMetaObject, "Rate"), PropertyMark::None);
    EXPECT_EQ(propertyMark(&Redeclared::staticMetaObject, "Hidden"), PropertyMark::HideInInspector);
}

TEST(PublishedProperties, HintsAreThoseOfTheClassItself)
{
    // Both IDEHINT entries are answered in declaration order; Redeclared declares none and
    // inherits none.
    EXPECT_EQ(ownIdeHints(&Marked::staticMetaObject), (QStringList{"First line", "Second line"}));
    EXPECT_TRUE(ownIdeHints(&Redeclared::staticMetaObject).isEmpty());
}

TEST(PublishedProperties, DefaultsCompareInTheirTextForm)
{
    Marked object;
    auto prop = [&](const char *n) {
        return object.metaObject()->property(object.metaObject()->indexOfProperty(n));
    };
    EXPECT_TRUE(equalsDeclaredDefault(&object, prop("Rate")));
    EXPECT_TRUE(equalsDeclaredDefault(&object, prop("Mode")));
    EXPECT_TRUE(equalsDeclaredDefault(&object, prop("Options")));
    EXPECT_TRUE(equalsDeclaredDefault(&object, prop("Tag")));
    object.setRate(50);
    object.setMode(Marked::mdAuto);
    object.setOptions(Marked::opB);
    EXPECT_FALSE(equalsDeclaredDefault(&object, prop("Rate")));
    // An enum value is given as its key name and a flag set as bracketed names, matching the form
    // in which defaults are declared.
    EXPECT_EQ(valueAsDefaultText(&object, prop("Mode")), "mdAuto");
    EXPECT_EQ(valueAsDefaultText(&object, prop("Options")), "[opB]");
    EXPECT_FALSE(equalsDeclaredDefault(&object, prop("Hidden")));
}

namespace {

class Priced : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_CLASSINFO("Default.Caption", "Start")
    Q_PROPERTY(double Price READ price WRITE setPrice)
    Q_CLASSINFO("Type.Price", "Currency")
    Q_PROPERTY(double Ratio READ price WRITE setPrice)

public:
    QString caption() const { return m_caption; }
    void setCaption(const QString &v) { m_caption = v; }
    double price() const { return 0; }
    void setPrice(double) {}

private:
    // Starts equal to the declared default "Start".
    QString m_caption = "Start";
};

} // namespace

TEST(PublishedProperties, ATextDefaultIsTheExactText)
{
    Priced object;
    const QMetaProperty caption = *publishedProperty(object.metaObject(), "Caption");
    EXPECT_TRUE(equalsDeclaredDefault(&object, caption));
    // "START" differs only in letter case, and still does not count as the default, since text is
    // compared exactly.
    object.setCaption("START");
    EXPECT_FALSE(equalsDeclaredDefault(&object, caption));
}

namespace {

// A Kept entry is a space-separated list of names; a dotted name keeps only that sub-property.
class Keeping : public TComponent
{
    Q_OBJECT
    Q_CLASSINFO("Kept", "DragKind Touch Font.Pitch")
};

class KeepingMore : public Keeping
{
    Q_OBJECT
    Q_CLASSINFO("Kept", "Extra")
};

} // namespace

TEST(PublishedProperties, KeptNamesIgnoreCaseAndAPlainEntryKeepsItsDottedNames)
{
    struct Case
    {
        const QMetaObject *meta;
        const char *name;
        bool kept;
    };
    // "Touch" keeps any dotted name under it, while "Font.Pitch" keeps only itself, not "Font" or
    // "Font.Name". "Drag" is no prefix match. KeepingMore adds "Extra" and keeps its ancestor's
    // list.
    const Case cases[] = {
        {&Keeping::staticMetaObject, "DragKind", true},
        {&Keeping::staticMetaObject, "dragkind", true},
        {&Keeping::staticMetaObject, "Touch.InteractiveGestures", true},
        {&Keeping::staticMetaObject, "Font.Pitch", true},
        {&Keeping::staticMetaObject, "FONT.PITCH", true},
        {&Keeping::staticMetaObject, "Font.Name", false},
        {&Keeping::staticMetaObject, "Font", false},
        {&Keeping::staticMetaObject, "Drag", false},
        {&Keeping::staticMetaObject, "Extra", false},
        {&KeepingMore::staticMetaObject, "Extra", true},
        {&KeepingMore::staticMetaObject, "DragKind", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isKeptProperty(c.meta, QLatin1String(c.name)), c.kept)
            << c.meta->className() << " " << c.name;
}

TEST(PublishedProperties, CurrencyIsDeclaredPerProperty)
{
    EXPECT_TRUE(isCurrencyProperty(&Priced::staticMetaObject, "Price"));
    // Ratio uses the same accessors as Price but has no Type.Ratio entry, so it is not Currency.
    EXPECT_FALSE(isCurrencyProperty(&Priced::staticMetaObject, "Ratio"));
}

#include "published_properties_test.moc"
