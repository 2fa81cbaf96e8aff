/*
 * Finds the palette picture of a component class among the pictures compiled into this library's
 * resources. A class without a picture of its own falls back to its nearest ancestor that has one.
 * The ancestors are found through the meta-object chain, or, for a bare class name, through the
 * class registry.
 */
#include "PaletteBitmaps.h"

#include "platform/core/ClassRegistry.h"

#include <QFile>

// The pictures live in this static library; a program links them only when asked to.
static void initPaletteResources()
{
    Q_INIT_RESOURCE(palette);
}

namespace quenvaris::runtime {

namespace {

QString bareClassName(const QString &className)
{
    const qsizetype separator = className.lastIndexOf(QLatin1String("::"));
    // Strips any namespace, so "a::b::TMyLed" gives "TMyLed"; a name without "::" is returned
    // whole.
    return separator < 0 ? className : className.mid(separator + 2);
}

QPixmap ownPicture(const QString &className)
{
    // The function-local static runs the resource initialisation once, on the first lookup.
    static const bool initialized = (initPaletteResources(), true);
    (void)initialized;
    // For example, "TMyLed" is looked up as ":/palette/TMYLED.png".
    const QString name = bareClassName(className).toUpper();
    const QString path = QStringLiteral(":/palette/%1.png").arg(name);
    return QFile::exists(path) ? QPixmap(path) : QPixmap();
}

} // namespace

QPixmap paletteBitmap(const QMetaObject *componentClass)
{
    for (const QMetaObject *meta = componentClass; meta; meta = meta->superClass()) {
        QPixmap picture = ownPicture(QString::fromLatin1(meta->className()));
        if (!picture.isNull())
            return picture;
    }
    return {};
}

QPixmap paletteBitmap(const QString &className)
{
    QPixmap picture = ownPicture(className);
    if (!picture.isNull())
        return picture;
    const platform::ClassRegistry::Entry *entry =
        platform::ClassRegistry::instance().find(bareClassName(className));
    // The class itself was already tried, so the search goes on from its superclass. A name that
    // is not registered yields a null pixmap.
    return entry ? paletteBitmap(entry->metaObject->superClass()) : QPixmap();
}

} // namespace quenvaris::runtime
