// The start-up benchmark's baseline (PartidaBench.cpp): a minimal Qt program showing an empty
// window with the stock position window's title and size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget janela;
  janela.setWindowTitle(QStringLiteral("Controle de inventário"));
  janela.resize(946, 430);
  janela.show();
  return QApplication::exec();
}
