#include "platform/Acentos.h"
#include "platform/db/Query.h"
#include "tests/support/ConexaoTeste.h"
#include "tests/support/QtGTest.h"

#include <gtest/gtest.h>

namespace {
TEST(SemAcentos, FoldsCaseAndTheAccentsOfPortugueseOneCharacterForOne) {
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
               {"ýø", "ÝØ"}};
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
  const QString texto = QStringLiteral(
      "Feijão AÇÚCAR ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ áàâãäéèêëíìîïóòôõöúùûüçñ abc XYZ 1%_\\");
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
  }
}
}  // namespace
