#include "tests/support/PaginasImpressas.h"

#include "tests/support/Poppler.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace {
const QRegularExpression kRodape(QStringLiteral("^Página \\d+ de \\d+$"));
}  // namespace

QList<QStringList> PaginasDaPlanilha(const QString& planilha) {
  QProcess leitor;
  // Debian's own python, where python3-openpyxl installs.
  leitor.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(TREVALIS_TEST_SUPPORT_DIR "/ler_linhas.py"),
                QStringLiteral("paginas"), planilha});
  EXPECT_TRUE(leitor.waitForFinished(60000));
  EXPECT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
  return PaginasDoTexto(QString::fromUtf8(leitor.readAllStandardOutput()));
}

QString ImpressaoDoLibreOffice(const QString& arquivo, const QString& pasta) {
  // Apart from a PDF of the same name that the viewer wrote beside the file.
  const QString saida = pasta + QStringLiteral("/libreoffice");
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.remove(QStringLiteral("DISPLAY"));
  ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
  // Numbers as a Brazilian's spreadsheet shows them, as the PDF prints them.
  ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
  QProcess soffice;
  soffice.setProcessEnvironment(ambiente);
  soffice.start(QStringLiteral("soffice"),
                {"-env:UserInstallation=" + QUrl::fromLocalFile(saida + "/perfil").toString(),
                 "--headless", "--convert-to", "pdf", "--outdir", saida, arquivo});
  EXPECT_TRUE(soffice.waitForFinished(180000));
  const QString pdf = saida + u'/' + QFileInfo(arquivo).completeBaseName() + ".pdf";
  EXPECT_TRUE(QFileInfo::exists(pdf)) << soffice.readAllStandardError().toStdString();
  return pdf;
}

QList<QStringList> Corpos(const QList<QStringList>& paginas, const QString& titulos) {
  QList<QStringList> corpos;
  for (const QStringList& pagina : paginas) {
    QStringList corpo = pagina.mid(pagina.indexOf(titulos) + 1);
    corpo.removeIf([](const QString& linha) {
      return linha.endsWith(QStringLiteral(" (continuação)")) || kRodape.match(linha).hasMatch();
    });
    corpos.append(corpo);
  }
  return corpos;
}

QStringList Rodapes(const QList<QStringList>& paginas) {
  QStringList rodapes;
  for (const QStringList& pagina : paginas) rodapes.append(pagina.filter(kRodape).join(u'|'));
  return rodapes;
}

void CompararPaginas(const QList<QStringList>& impressas, const QList<QStringList>& esperadas) {
  EXPECT_EQ(impressas.size(), esperadas.size());
  int diferentes = 0;
  for (qsizetype i = 0; i < std::min(impressas.size(), esperadas.size()) && diferentes < 3; ++i) {
    if (impressas[i] == esperadas[i]) continue;
    ++diferentes;
    ADD_FAILURE() << "page " << i + 1 << ":\n"
                  << impressas[i].join(u'\n').toStdString() << "\ninstead of:\n"
                  << esperadas[i].join(u'\n').toStdString();
  }
}
