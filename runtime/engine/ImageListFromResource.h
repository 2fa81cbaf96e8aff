#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QStringList>

namespace quenvaris::runtime {

// The node pictures of the tree views: 24 x 24 pictures loaded from the program's resources
// the first time their name is asked for. A picture's index is the position of its name in
// FLoadedBitmaps; names compare ignoring case.
class TZELImageListFromResource : public QObject
{
    Q_OBJECT

public:
    static constexpr int kImageSize = 24;

    explicit TZELImageListFromResource(QObject *owner = nullptr);

    // The index of the named picture, loading it on first use; -1 (and nothing added) when
    // the resources hold no picture of that name.
    int GetImageIndexByName(const QString &aImageName);

    int count() const { return int(m_images.size()); }
    int width() const { return kImageSize; }
    int height() const { return kImageSize; }
    // A null pixmap or icon for an index out of range (-1 included).
    QPixmap pixmap(int index) const;
    QIcon icon(int index) const;
    const QStringList &loadedNames() const { return FLoadedBitmaps; }

private:
    QStringList FLoadedBitmaps;
    QList<QPixmap> m_images;
};

// The one list of the process, created on the first call and owned by the application.
TZELImageListFromResource *GetResourceImageList();

} // namespace quenvaris::runtime
