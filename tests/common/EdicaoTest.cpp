/*
 * Checks the handlers behind entry fields: the colours on entering and leaving, the filter on
 * typed characters, and two functions that clean up numeric text. The colour test works through
 * Amostra, so one test body serves controls that keep their colours in different ways. It builds a
 * sample, paints it, reads back what it shows, then calls the enter and exit handlers in that
 * order, comparing after each. The other checks are mostly tables of input and expected result.
 */
#include "common/Eventos.h"
#include "common/EventosNumero.h"
#include "platform/Exception.h"
#include "platform/ui/DBControls.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// TColor holds blue in the high byte and red in the low one, so 0x0000FF is red and 0xC08000 is
// mostly blue.
constexpr TColor kCinza = 0xC0C0C0;
constexpr TColor kVermelho = 0x0000FF;
constexpr TColor kAzulDeFoco = 0xC08000;

struct Cores {
  TColor fundo;
  TColor fonte;
  TFontStyles estilo;
  bool operator==(const Cores&) const = default;
};
// The three sets differ from one another in background, font colour and style alike, so a handler
// that forgets one of them is caught.
constexpr Cores kInicial{kCinza, kVermelho, fsItalic};
constexpr Cores kFoco{kAzulDeFoco, clWhite, fsBold};
constexpr Cores kNormal{clWhite, clBlack, 0};

// A control of one kind, with the colours it shows.
struct Amostra {
  // Samples are deleted through this base by unique_ptr, which requires a virtual destructor.
  virtual ~Amostra() = default;
  virtual QObject* Objeto() = 0;
  virtual Cores Ler() = 0;
  virtual void Pintar(const Cores& cores) = 0;
};

template <class Controle>
struct AmostraDeControle : Amostra {
  // The enabled state is fixed here, before painting, because the handlers' result can depend on
  // it.
  explicit AmostraDeControle(bool habilitado) { controle.setEnabled(habilitado); }
  QObject* Objeto() override { return &controle; }
  Cores Ler() override { return {controle.Color(), controle.FontColor(), controle.FontStyle()}; }
  void Pintar(const Cores& c) override {
    controle.SetColor(c.fundo);
    controle.SetFontColor(c.fonte);
    controle.SetFontStyle(c.estilo);
  }
  Controle controle;
};

// A grid column keeps its colours in public fields instead of setters, so it cannot use the
// template above.
struct AmostraDeColuna : Amostra {
  QObject* Objeto() override { return &coluna; }
  Cores Ler() override { return {coluna.Color, coluna.Font.Color, coluna.Font.Style}; }
  void Pintar(const Cores& c) override {
    coluna.Color = c.fundo;
    coluna.Font = {c.fonte, c.estilo};
  }
  TColumn coluna;
};

// A label has no entry colours: its palette and font are what is read.
struct AmostraDeRotulo : Amostra {
  QObject* Objeto() override { return &rotulo; }
  Cores Ler() override {
    return {FromQColor(rotulo.palette().color(QPalette::Window)),
            FromQColor(rotulo.palette().color(QPalette::WindowText)),
            TFontStyles(rotulo.font().bold() ? fsBold : 0)};
  }
  // Nothing is painted, so the label keeps its own palette; the test therefore compares with what
  // it reads, not with kInicial.
  void Pintar(const Cores&) override {}
  TLabel rotulo;
};

struct Caso {
  const char* nome;
  // A factory, not a control: test parameters are built before the tests run and must be copyable,
  // while Qt widgets cannot be copied and need the application object to exist first.
  std::function<std::unique_ptr<Amostra>()> criar;
  bool entra;  // takes the focus colours
  bool sai;    // takes the normal colours
};

void PrintTo(const Caso& c, std::ostream* os) {
  *os << c.nome;
}

template <class Controle>
Caso Controle_(const char* nome, bool habilitado, bool entra, bool sai) {
  // habilitado is captured by value because the lambda runs long after this function has returned.
  return {nome, [habilitado] { return std::make_unique<AmostraDeControle<Controle>>(habilitado); },
          entra, sai};
}

class CoresDeEntradaTest : public ::testing::TestWithParam<Caso> {};

TEST_P(CoresDeEntradaTest, EnterGivesTheFocusColoursAndExitTheNormalOnes) {
  const std::unique_ptr<Amostra> amostra = GetParam().criar();
  amostra->Pintar(kInicial);
  const Cores antes = amostra->Ler();
  OnEnterDoDBEdit(amostra->Objeto());
  const Cores aposEntrar = amostra->Ler();
  // A control that does not take the focus colours must be left exactly as it was.
  EXPECT_EQ(aposEntrar, GetParam().entra ? kFoco : antes);
  OnExitDoDBEdit(amostra->Objeto());
  // When exit does nothing, the expected colours are those left by entering. A disabled TEdit, for
  // instance, takes the focus colours and then keeps them.
  EXPECT_EQ(amostra->Ler(), GetParam().sai ? kNormal : aposEntrar);
}

// Being disabled matters on exit only, and not for all kinds: TEdit and TMaskEdit then keep their
// colours, while TDBEdit still goes back to normal. A column takes the focus colours but not the
// normal ones. The last argument names each test after its case, so names must be unique and
// contain only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Controles, CoresDeEntradaTest,
    ::testing::Values(
        Controle_<TDBEdit>("DBEdit", true, true, true),
        Controle_<TDBEdit>("DBEditDesabilitado", false, true, true),
        Controle_<TDBComboBox>("DBComboBox", true, true, true),
        Controle_<TEdit>("Edit", true, true, true),
        Controle_<TEdit>("EditDesabilitado", false, true, false),
        Controle_<TMaskEdit>("MaskEdit", true, true, true),
        Controle_<TMaskEdit>("MaskEditDesabilitado", false, true, false),
        Controle_<TMemo>("Memo", true, true, true), Controle_<TDBMemo>("DBMemo", true, true, true),
        Controle_<TDateTimePicker>("DateTimePicker", true, true, true),
        Controle_<TComboBox>("ComboBoxSemDados", true, false, false),
        Controle_<TButton>("Botao", true, false, false),
        Caso{"Coluna", [] { return std::make_unique<AmostraDeColuna>(); }, true, false},
        Caso{"Rotulo", [] { return std::make_unique<AmostraDeRotulo>(); }, false, false}),
    [](const auto& info) { return std::string(info.param.nome); });

// Unlike the table's case, no enter comes first, so the grey itself has to survive the exit.
TEST(OnExitDoDBEdit, ADisabledPlainEditKeepsItsGreyBackground) {
  TEdit edit;
  edit.setEnabled(false);
  edit.SetColor(kCinza);
  OnExitDoDBEdit(&edit);
  EXPECT_EQ(edit.Color(), kCinza);
}

struct Tecla {
  QChar tecla;
  bool passa;
};

void PrintTo(const Tecla& t, std::ostream* os) {
  *os << "character " << int(t.tecla.unicode());
}

class OnKeyPressDosNumerosTest : public ::testing::TestWithParam<Tecla> {};

TEST_P(OnKeyPressDosNumerosTest, OnlyDigitsCommaBackspaceAndEnterPass) {
  // The handler works on the character by reference and refuses it by setting it to zero, so it
  // needs a copy that can be changed.
  QChar tecla = GetParam().tecla;
  OnKeyPressDosNumeros(tecla);
  EXPECT_EQ(tecla, GetParam().passa ? GetParam().tecla : QChar(0));
}

// Control characters other than 8 and 13 are refused, and so is U+0663, a digit in Unicode but not
// one of 0 to 9.
INSTANTIATE_TEST_SUITE_P(Teclas, OnKeyPressDosNumerosTest,
                         ::testing::Values(Tecla{u'0', true}, Tecla{u'7', true}, Tecla{u'9', true},
                                           Tecla{u',', true}, Tecla{QChar(8), true},
                                           Tecla{QChar(13), true}, Tecla{u'a', false},
                                           Tecla{u'.', false}, Tecla{u'-', false},
                                           Tecla{u' ', false}, Tecla{QChar(27), false},
                                           Tecla{QChar(3), false}, Tecla{QChar(22), false},
                                           Tecla{QChar(24), false}, Tecla{QChar(0x0663), false}));

struct Texto {
  const char* entrada;
  const char* saida;
};

void PrintTo(const Texto& t, std::ostream* os) {
  *os << '"' << t.entrada << '"';
}

class SomenteNumerosTest : public ::testing::TestWithParam<Texto> {};

TEST_P(SomenteNumerosTest, KeepsTheDigitsInOrder) {
  EXPECT_EQ(SomenteNumeros(QString::fromUtf8(GetParam().entrada)),
            QString::fromUtf8(GetParam().saida));
}

// Here the comma is dropped, although the key filter lets it through. Of "١٢3" only the 3 remains,
// since the Arabic digits do not count.
INSTANTIATE_TEST_SUITE_P(Textos, SomenteNumerosTest,
                         ::testing::Values(Texto{"12.345-6", "123456"}, Texto{"abc", ""},
                                           Texto{"1,2,3", "123"}, Texto{"", ""},
                                           Texto{"١٢3", "3"}));

// A suite of its own, though the parameter type is the same, so that each function gets its own
// table of texts.
class ValorSemZerosAEsqTest : public ::testing::TestWithParam<Texto> {};

TEST_P(ValorSemZerosAEsqTest, RemovesTheLeadingZeros) {
  EXPECT_EQ(ValorSemZerosAEsq(QString::fromUtf8(GetParam().entrada)),
            QString::fromUtf8(GetParam().saida));
}

// Removal stops at the first character that is not a zero, so a leading space or minus sign
// protects the zeros after it, and "0,5" becomes ",5". Text made only of zeros keeps one.
INSTANTIATE_TEST_SUITE_P(Textos, ValorSemZerosAEsqTest,
                         ::testing::Values(Texto{"00123", "123"}, Texto{"000", "0"},
                                           Texto{"0", "0"}, Texto{"100", "100"}, Texto{"0A1", "A1"},
                                           Texto{" 01", " 01"}, Texto{"0,5", ",5"},
                                           Texto{"-01", "-01"}, Texto{"", ""}));

TEST(ValorSemZerosAEsq, HoldsAtMost256Characters) {
  // 255 zeros and a 7 make exactly 256 characters, which still pass. At 257 the function throws
  // rather than cutting the text short.
  EXPECT_EQ(ValorSemZerosAEsq(QString(255, u'0') + u'7'), "7");
  EXPECT_THROW(ValorSemZerosAEsq(QString(257, u'1')), ERangeError);
}
}  // namespace
