// Saves what the X server shows in a rectangle of the screen as a PNG: the
// end-to-end tests look at the windows of the built programs with it.
//
// Usage: screen_grab OUTPUT.png X Y WIDTH HEIGHT

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 6) {
    std::cerr << "usage: screen_grab OUTPUT.png X Y WIDTH HEIGHT\n";
    return 2;
  }
  const QPixmap shot = app.primaryScreen()->grabWindow(0, std::stoi(argv[2]), std::stoi(argv[3]),
                                                       std::stoi(argv[4]), std::stoi(argv[5]));
  if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::cerr << "cannot save the screenshot\n";
    return 1;
  }
  return 0;
}
