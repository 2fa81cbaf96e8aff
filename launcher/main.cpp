#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Quenvaris Launcher"));
    window.show();
    return app.exec();
}
