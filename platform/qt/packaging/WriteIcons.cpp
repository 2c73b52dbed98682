// Writes the program's icon as PNG files at the desktop's usual sizes, drawn by the same code
// as the window icon: WriteIcons FOLDER SIZE... gives FOLDER/SIZExSIZE.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/Artwork.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: WriteIcons FOLDER SIZE...\n", stderr);
    return EXIT_FAILURE;
  }
  int qtArgc = 1;
  QGuiApplication application(qtArgc, argv);
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "WriteIcons: cannot make %s\n", argv[1]);
    return EXIT_FAILURE;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    const QString file = folder.filePath(QStringLiteral("%1x%1.png").arg(size));
    if (size <= 0 || !parvex::qt::DrawIconPixmap(size).save(file)) {
      std::fprintf(stderr, "WriteIcons: cannot write %s\n", qPrintable(file));
      return EXIT_FAILURE;
    }
  }
  return EXIT_SUCCESS;
}
