// Test entry: a real QApplication (offscreen) in the Brazilian locale, as the program has.
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  QApplication::setApplicationName(ApplicationTitle());
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  return RUN_ALL_TESTS();
}
