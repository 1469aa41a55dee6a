// Saves a picture of the X display to the file named on the command line: the whole display, or
// its top-left WIDTHxHEIGHT when given (a window without a window manager sits there).
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s FILE.png [WIDTHxHEIGHT]\n", argv[0]);
    return 2;
  }
  int width = -1;
  int height = -1;
  if (argc == 3) {
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(QString::fromLatin1(argv[2]));
    if (!size.hasMatch()) {
      std::fprintf(stderr, "not a size: %s\n", argv[2]);
      return 2;
    }
    width = size.captured(1).toInt();
    height = size.captured(2).toInt();
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen ||
      !screen->grabWindow(0, 0, 0, width, height).save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "could not save a screenshot to %s\n", argv[1]);
    return 1;
  }
  return 0;
}
