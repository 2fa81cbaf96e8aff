// Draws the 24 x 24 pictures of the tree views and of the component palette.
#include "Style.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Drawing needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The environment variable is set before the application is constructed because the platform
    // is chosen at construction.
    QGuiApplication app(argc, argv);
    // mid(1) drops the program name, and --palette is recognised only as the first argument.
    QStringList args = app.arguments().mid(1);
    const bool palette = !args.isEmpty() && args.first() == QLatin1String("--palette");
    if (palette)
        args.removeFirst();
    if (args.size() != 1 && args.size() != 2) {
        std::fprintf(stderr, "usage: imagelist-icons [--palette] <output folder> [preview.png]\n");
        // A usage error exits with 2; a failed write exits with 1.
        return 2;
    }
    // The output folder is not created here, so if it is missing the first save fails.
    const QDir out(args.at(0));
    const std::vector<icons::Picture> pictures = palette ? icons::palettePictures()
                                                         : icons::treePictures();
    QList<QImage> drawn;
    for (const icons::Picture &picture : pictures) {
        const QImage image = icons::render(picture);
        const QString file = out.filePath(QString::fromLatin1(picture.name) + ".png");
        // The loop stops at the first failed save, and files already written stay in place.
        if (!image.save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        drawn.append(image);
    }
    // The preview is built only when a second path is given, and it uses the images in table
    // order.
    if (args.size() == 2 && !icons::previewSheet(drawn).save(args.at(1))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
