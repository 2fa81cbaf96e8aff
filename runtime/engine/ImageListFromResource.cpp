#include "ImageListFromResource.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>

// The pictures live in this static library; a program links them only when asked to.
static void initImageListResources()
{
    Q_INIT_RESOURCE(imagelist);
}

namespace quenvaris::runtime {

static const QString kResourceFolder = QStringLiteral(":/imagelist");

// Resource paths are case-sensitive; picture names are not.
static QString resourcePathFor(const QString &name)
{
    QDirIterator pictures(kResourceFolder, QDir::Files);
    while (pictures.hasNext()) {
        pictures.next();
        if (pictures.fileInfo().completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
            return pictures.filePath();
    }
    return QString();
}

TZELImageListFromResource::TZELImageListFromResource(QObject *owner)
    : QObject(owner)
{
    initImageListResources();
}

int TZELImageListFromResource::GetImageIndexByName(const QString &aImageName)
{
    for (int i = 0; i < FLoadedBitmaps.size(); ++i) {
        if (FLoadedBitmaps.at(i).compare(aImageName, Qt::CaseInsensitive) == 0)
            return i;
    }
    if (aImageName.isEmpty())
        return -1;
    const QString path = resourcePathFor(aImageName);
    if (path.isEmpty())
        return -1;
    QPixmap picture(path);
    if (picture.isNull())
        return -1;
    // Keeps the index of the name and of the picture equal even for a wrongly sized picture.
    if (picture.size() != QSize(kImageSize, kImageSize))
        picture = picture.scaled(kImageSize, kImageSize, Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    m_images.append(picture);
    FLoadedBitmaps.append(aImageName);
    return int(FLoadedBitmaps.size()) - 1;
}

QPixmap TZELImageListFromResource::pixmap(int index) const
{
    return index >= 0 && index < m_images.size() ? m_images.at(index) : QPixmap();
}

QIcon TZELImageListFromResource::icon(int index) const
{
    const QPixmap picture = pixmap(index);
    return picture.isNull() ? QIcon() : QIcon(picture);
}

TZELImageListFromResource *GetResourceImageList()
{
    static QPointer<TZELImageListFromResource> shared;
    if (!shared)
        shared = new TZELImageListFromResource(QCoreApplication::instance());
    return shared;
}

} // namespace quenvaris::runtime
