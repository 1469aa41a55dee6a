/*
 * Checks two helpers that judge outside input: the conversion of text to a 32-bit integer, and the
 * test of whether a path lies inside a folder. The integer cases run the same text through the
 * optional-returning, the classifying and the throwing function, so the three must agree. The path
 * cases share one temporary tree of folders, files and symbolic links, built once before the first
 * case and only read by the cases.
 */
#include "platform/Exception.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace {
struct Conversao {
  const char* texto;
  std::optional<int32_t> valor;
  // Set only where the text is a well-formed integer too large or too small for int32_t; such a
  // row has no valor, yet IsWholeNumber must still accept it.
  bool inteiroForaDoIntervalo = false;
};

void PrintTo(const Conversao& c, std::ostream* os) {
  *os << '"' << c.texto << '"';
}

class StrToIntTest : public ::testing::TestWithParam<Conversao> {};

TEST_P(StrToIntTest, ConvertsDecimalIntegersOrNamesTheTextInTheError) {
  const Conversao& caso = GetParam();
  const QString texto = QString::fromUtf8(caso.texto);
  EXPECT_EQ(TryStrToInt(texto), caso.valor);
  // A whole number beyond the range is still one: only its size keeps it from converting.
  EXPECT_EQ(IsWholeNumber(texto), caso.valor || caso.inteiroForaDoIntervalo);
  if (caso.valor) {
    EXPECT_EQ(StrToInt(texto), *caso.valor);
  } else {
    // Caught by hand because the message is compared too, with the rejected text quoted in it.
    // FAIL leaves the test at once if nothing is thrown.
    try {
      StrToInt(texto);
      FAIL() << "no error for " << caso.texto;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    }
  }
}

// The limits sit side by side: 2147483647 converts, 2147483648 is whole but out of range. The
// 30-digit row would overflow 64 bits as well, so a wider integer type is not enough to recognise
// a whole number. Digits of other scripts are refused.
INSTANTIATE_TEST_SUITE_P(
    Textos, StrToIntTest,
    ::testing::Values(Conversao{"7", 7}, Conversao{"007", 7}, Conversao{"-3", -3},
                      Conversao{"+5", 5}, Conversao{"2147483647", 2147483647},
                      Conversao{"-2147483648", INT32_MIN}, Conversao{"", std::nullopt},
                      Conversao{"12a", std::nullopt}, Conversao{"99999999999", std::nullopt, true},
                      Conversao{"2147483648", std::nullopt, true},
                      Conversao{"-123456789012345678901234567890", std::nullopt, true},
                      Conversao{"-", std::nullopt}, Conversao{" 1", std::nullopt},
                      Conversao{"1,2", std::nullopt}, Conversao{"١٢", std::nullopt}));
}  // namespace

namespace {
// A program folder with its report folder, a folder beside it and links in every direction.
class PathInsideFolderTest : public ::testing::TestWithParam<std::pair<const char*, bool>> {
 protected:
  static void SetUpTestSuite() {
    sBase = std::make_unique<QTemporaryDir>();
    const QDir base(sBase->path());
    // Folders come first, since opening a file for writing does not create its parent. The name
    // relatorios-outros begins with relatorios, so a plain prefix comparison of paths would
    // wrongly take it as inside.
    for (const char* pasta : {"relatorios/sub", "relatorios-outros", "fora"}) base.mkpath(pasta);
    for (const char* arquivo : {"relatorios/a.json", "relatorios-outros/b.json", "fora/x.json"}) {
      QFile(base.filePath(arquivo)).open(QIODevice::WriteOnly);
    }
    // The target comes first, the link second. The links are a file leading out, a file leading
    // in, a folder leading out and one whose target does not exist.
    QFile::link(base.filePath("fora/x.json"), base.filePath("relatorios/para_fora.json"));
    QFile::link(base.filePath("relatorios/a.json"), base.filePath("fora/para_dentro.json"));
    QFile::link(base.filePath("fora"), base.filePath("relatorios/pasta_fora"));
    QFile::link(base.filePath("fora/nada.json"), base.filePath("relatorios/quebrado.json"));
  }
  // Destroying the QTemporaryDir deletes the tree from disk.
  static void TearDownTestSuite() { sBase.reset(); }
  static std::unique_ptr<QTemporaryDir> sBase;
};
std::unique_ptr<QTemporaryDir> PathInsideFolderTest::sBase;

TEST_P(PathInsideFolderTest, ResolvesLinksAndDotsBeforeComparing) {
  const auto& [relativo, dentro] = GetParam();
  EXPECT_EQ(PathInsideFolder(sBase->path() + u'/' + QString::fromUtf8(relativo),
                             sBase->path() + "/relatorios"),
            dentro);
}

// Only the last component may be missing: relatorios/ainda_nao_existe is inside, but
// relatorios/nao/existe/x is not, as its parent folder does not exist. A broken link is not taken
// for such a new file. The folder itself does not count as inside, and relatorios/sub/../../fora/x
// resolves to fora/x, outside.
INSTANTIATE_TEST_SUITE_P(Casos, PathInsideFolderTest,
                         ::testing::Values(std::pair{"relatorios/a.json", true},
                                           std::pair{"relatorios/ainda_nao_existe", true},
                                           std::pair{"relatorios/sub/../a.json", true},
                                           std::pair{"fora/para_dentro.json", true},
                                           std::pair{"relatorios/../fora/x.json", false},
                                           std::pair{"relatorios/sub/../../fora/x", false},
                                           std::pair{"relatorios/para_fora.json", false},
                                           std::pair{"relatorios/pasta_fora/x.json", false},
                                           std::pair{"relatorios/pasta_fora/novo", false},
                                           std::pair{"relatorios/quebrado.json", false},
                                           std::pair{"relatorios/..", false},
                                           std::pair{"relatorios", false},
                                           std::pair{"relatorios-outros/b.json", false},
                                           std::pair{"relatorios/nao/existe/x", false}));
}  // namespace
