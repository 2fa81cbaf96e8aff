/*
 * Tests integer properties stored by name. registerIntegerIdents binds a type name to a pair of
 * conversions, one from integer to identifier and one from identifier to integer. A published int
 * property whose class info names that type is written as the identifier when one exists, and as a
 * number otherwise. TShade's Shade property has the type TShadeValue, and registerShades names
 * only 255, as shRed. The test writes both forms, reads a name in any case, and expects an unknown
 * name to make the read fail without leaving a child behind.
 */
#include "platform/core/ClassRegistry.h"
#include "platform/core/PublishedProperties.h"
#include "platform/streaming/ComponentText.h"
#include "platform/streaming/StreamError.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;

namespace {

class TShade : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(int Shade READ shade WRITE setShade)
    Q_CLASSINFO("Type.Shade", "TShadeValue")

public:
    // Qt's meta-object system can only construct a class by name through a Q_INVOKABLE
    // constructor.
    Q_INVOKABLE TShade() = default;
    int shade() const { return m_shade; }
    void setShade(int v) { m_shade = v; }

private:
    int m_shade = 0;
};

void registerShades()
{
    registerIntegerIdents(QStringLiteral("TShadeValue"),
                          {[](qint64 v) -> std::optional<QString> {
                               if (v == 255)
                                   return QStringLiteral("shRed");
                               // Every other value has no name, so it is written as a plain
                               // number.
                               return std::nullopt;
                           },
                           [](const QString &s) -> std::optional<qint64> {
                               // The name is compared without regard to case, so "SHRED" in a text
                               // reads as 255.
                               if (s.compare(QLatin1String("shRed"), Qt::CaseInsensitive) == 0)
                                   return 255;
                               return std::nullopt;
                           }});
}

} // namespace

TEST(IntegerIdents, NamedValuesAreStoredByNameAndReadInBothForms)
{
    registerShades();
    registerClass<TShade>();
    auto *root = createComponent<TComponent>(nullptr);
    root->setName("Root");
    auto *shade = createComponent<TShade>(root);
    shade->setName("S1");
    shade->setShade(255);
    const QString text = writeComponentText(root);
    EXPECT_TRUE(text.contains("    Shade = shRed\r\n")) << text.toStdString();
    shade->setShade(7);
    // 7 has no name, so it is written as a number.
    EXPECT_TRUE(writeComponentText(root).contains("    Shade = 7\r\n"));
    root->free();

    auto *loaded = createComponent<TComponent>(nullptr);
    readComponentText(QStringLiteral("object Root: TComponent\r\n  object S1: TShade\r\n"
                                     "    Shade = SHRED\r\n  end\r\nend\r\n"),
                      loaded);
    auto *s1 = qobject_cast<TShade *>(loaded->findComponent("S1")->object());
    EXPECT_EQ(s1->shade(), 255);
    loaded->free();

    auto *bad = createComponent<TComponent>(nullptr);
    EXPECT_THROW(readComponentText(QStringLiteral("object Root: TComponent\r\n  object S1: TShade\r\n"
                                                  "    Shade = shBlue\r\n  end\r\nend\r\n"),
                                   bad),
                 StreamError);
    // The failed read leaves the root with no components, so a partly read S1 is not kept.
    EXPECT_EQ(bad->componentCount(), 0);
    bad->free();
}

#include "integer_idents_test.moc"
