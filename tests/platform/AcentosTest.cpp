#include "platform/Acentos.h"
#include "platform/db/Query.h"
#include "tests/support/ConexaoTeste.h"
#include "tests/support/QtGTest.h"

#include <gtest/gtest.h>

namespace {
TEST(SemAcentos, FoldsCaseAndTheAccentsOfPortugueseOneComposedCharacterForOne) {
  const struct {
    const char* texto;
    const char* dobrado;
  } casos[] = {{"feijão", "FEIJAO"},
               {"FEIJÃO", "FEIJAO"},
               {"Açúcar", "ACUCAR"},
               {"ÁÀÂÃÄ áàâãä", "AAAAA AAAAA"},
               {"ÉÈÊË éèêë ÍÌÎÏ íìîï", "EEEE EEEE IIII IIII"},
               {"ÓÒÔÕÖ óòôõö ÚÙÛÜ úùûü", "OOOOO OOOOO UUUU UUUU"},
               {"Ç ç Ñ ñ", "C C N N"},
               // LIKE's wildcards and escape, digits and signs are kept.
               {"%a\\_b 1,5-\"&/", "%A\\_B 1,5-\"&/"},
               // Letters the search does not fold are only put in capitals.
               {"ýø", "ÝØ"},
               // A letter stored as its base letter and a combining mark, as imports write it,
               // is the accented letter: composed first, then folded.
               {"Feija\u0303o", "FEIJAO"},
               {"FEIJA\u0303O", "FEIJAO"},
               {"AC\u0327U\u0301CAR", "ACUCAR"},
               {"pa\u0303o de ac\u0327u\u0301car", "PAO DE ACUCAR"},
               {"E\u0301 e\u0300 I\u0302 o\u0308 N\u0303", "E E I O N"},
               // A mark that composes with no letter stays, beside its letter in capitals.
               {"x\u0303", "X\u0303"}};
  for (const auto& caso : casos) {
    EXPECT_EQ(SemAcentos(QString::fromUtf8(caso.texto)), QString::fromUtf8(caso.dobrado));
  }
}

TEST(SemAcentos, KnowsWhichLettersItFolds) {
  for (QChar c : QStringLiteral("ÁàÂãÄéÈêËÍìÎïÓòÔõÖúÙûÜÇñ"))
    EXPECT_TRUE(LetraComAcento(c)) << QString(c).toStdString();
  for (QChar c : QStringLiteral("aZ0 %_\\ýØßÆ"))
    EXPECT_FALSE(LetraComAcento(c)) << QString(c).toStdString();
}

// The server folds a column exactly as the program folds typed text, also where upper() knows
// only ASCII (the C collation).
class SqlSemAcentosTest : public BancoTest {};

TEST_F(SqlSemAcentosTest, TheServerFoldsAsTheProgramDoes) {
  // Composed and decomposed (a base letter and a combining mark) alike.
  const QString texto = QString::fromUtf8(
      "Feijão AÇÚCAR ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ áàâãäéèêëíìîïóòôõöúùûüçñ abc XYZ 1%_\\ "
      "Feija\u0303o AC\u0327U\u0301CAR e\u0301 O\u0302 n\u0303 x\u0303");
  for (const char* collation : {"default", "C"}) {
    SCOPED_TRACE(collation);
    TFDQuery query(&Conexao().Conexao());
    query.SetSQL(
        QStringLiteral("select %1")
            .arg(SqlSemAcentos(
                QStringLiteral("cast(:0 as varchar(254)) collate \"%1\"").arg(collation))));
    query.Params()[0].Value = texto;
    query.Open();
    EXPECT_EQ(query.Fields(0)->AsString(), SemAcentos(texto));
    EXPECT_TRUE(
        query.Fields(0)->AsString().endsWith(QString::fromUtf8("FEIJAO ACUCAR E O N X\u0303")));
  }
}

// A search compares a text's first 254 characters, cut before it is folded: a cut between a
// letter and its combining mark leaves the letter, which folds as the accented letter does.
TEST_F(SqlSemAcentosTest, ACutBetweenALetterAndItsMarkFoldsAsTheWholeLetter) {
  const QString texto = QString(253, u'x') + QString::fromUtf8("A\u0303");
  TFDQuery query(&Conexao().Conexao());
  query.SetSQL(
      QStringLiteral("select %1").arg(SqlTextoDeBusca(QStringLiteral("cast(:0 as text)"))));
  query.Params()[0].Value = texto;
  query.Open();
  EXPECT_EQ(query.Fields(0)->AsString(), QString(253, u'X') + u'A');
  EXPECT_EQ(query.Fields(0)->AsString(), SemAcentos(texto));
}
}  // namespace
