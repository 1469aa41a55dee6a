#include "platform/Acentos.h"

namespace {
// Each accented letter, in both cases, above its base letter. The server's upper() leaves
// non-ASCII letters alone in a database whose locale is C, so the lower-case ones are listed too.
constexpr char16_t kComAcento[] = u"ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ";
constexpr char16_t kSemAcento[] = u"AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN";
static_assert(sizeof(kComAcento) == sizeof(kSemAcento));

QStringView ComAcento() {
  return QStringView(kComAcento);
}
}  // namespace

bool LetraComAcento(QChar letra) {
  return ComAcento().contains(letra);
}

QString SemAcentos(const QString& texto) {
  QString dobrado = texto.normalized(QString::NormalizationForm_C);
  for (QChar& c : dobrado) {
    const qsizetype i = ComAcento().indexOf(c);
    c = i >= 0 ? QChar(kSemAcento[i]) : c.toUpper();
  }
  return dobrado;
}

QString SqlSemAcentos(const QString& expressao) {
  return QStringLiteral("translate(upper(normalize(%1, NFC)), '%2', '%3')")
      .arg(expressao, ComAcento(), QStringView(kSemAcento));
}

QString SqlTextoDeBusca(const QString& expressao) {
  return SqlSemAcentos(QStringLiteral("cast(%1 as varchar(254))").arg(expressao));
}

QString SqlOrdemDeLeitura(const QString& expressao) {
  return SqlTextoDeBusca(expressao) + QStringLiteral(", ") + expressao;
}
