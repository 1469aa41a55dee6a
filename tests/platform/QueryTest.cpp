/*
 * Exercises the query class against a real server session, from parameter binding and typed values
 * to cursor moves, in-memory edits, filters and the controls bound to a row. The fixture fills a
 * temporary table and hands out one shared query object, which each test gives its SQL and
 * parameters before opening it. Edits go through Edit or Append, then Post or Cancel, and stay in
 * the client's copy of the rows. Several tests open a second query on the same session to see what
 * the server itself holds.
 */
#include "platform/Exception.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Forms.h"
#include "tests/support/ConexaoTeste.h"
#include "tests/support/ImprimirVariant.h"
#include "tests/support/Modal.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>

namespace {
class TFDQueryTest : public BancoTest {
 protected:
  void SetUp() override {
    // A temporary table is visible only to the session that made it, so the tests must query
    // through this same connection. The drop clears a table left by an earlier test on that
    // session.
    Conexao().Executar(
        "drop table if exists itens; create temp table itens (id int primary key, nome text);"
        "insert into itens values (1, 'a'), (2, 'b'), (3, 'c')");
  }
  // A query over the data module's session.
  TFDQuery& Consulta(const QString& sql) {
    // Every call reconfigures the same object, so a reference from an earlier call then sees the
    // new SQL.
    fQuery.SetConnection(&Conexao().Conexao());
    fQuery.SetSQL(sql);
    return fQuery;
  }
  TFDQuery fQuery;
};

TEST_F(TFDQueryTest, TheCommandSentHasServerParametersAndValuesNeverChangeIt) {
  TFDQuery& query = Consulta("select nome from itens where nome = :0 or id = :1");
  EXPECT_EQ(query.Text(), "select nome from itens where nome = $1 or id = $2");
  // Pasted into the SQL, this text would make the condition true for all rows. Sent as a value it
  // matches no name, and only id = 3 brings back "c".
  query.Params()[0].Value = "x' or '1'='1";
  query.Params()[1].Value = 3;
  query.Open();
  EXPECT_EQ(query.RecordCount(), 1);
  EXPECT_EQ(query.FieldByName("nome")->AsString(), "c");
}

TEST_F(TFDQueryTest, TextValuesAreUntypedSoTheServerInfersTheColumnType) {
  TFDQuery& query = Consulta("select nome from itens where id = :0");
  // If the value were declared as text, the server would reject the comparison, having no operator
  // for integer = text.
  query.Params()[0].Value = "2";
  query.Open();
  EXPECT_EQ(query.Fields(0)->AsString(), "b");
}

struct TipoDoParametro {
  Variant valor;
  const char* tipo;  // as pg_typeof names it
};

void PrintTo(const TipoDoParametro& t, std::ostream* os) {
  *os << t.tipo;
}

// The fixture is not itself parameterised, so the parameter interface is mixed in beside it.
class ParametroTest : public TFDQueryTest, public ::testing::WithParamInterface<TipoDoParametro> {};

TEST_P(ParametroTest, AValueTravelsAsItsKindAndComesBackUnchanged) {
  TFDQuery& query = Consulta("select pg_typeof(:0)::text, :0");
  query.Params()[0].Value = GetParam().valor;
  query.Open();
  EXPECT_EQ(query.Fields(0)->AsString(), GetParam().tipo);
  EXPECT_EQ(query.Fields(1)->Value(), GetParam().valor);
}

// The kind depends on the value: 1 << 40 does not fit 32 bits and goes as bigint, and a date with
// no time part goes as date. 50'700'250 is milliseconds since midnight, 14:05:00.250, which makes
// the last case a timestamp.
INSTANTIATE_TEST_SUITE_P(
    Tipos, ParametroTest,
    ::testing::Values(TipoDoParametro{7, "integer"}, TipoDoParametro{int64_t(1) << 40, "bigint"},
                      TipoDoParametro{1234.5, "double precision"}, TipoDoParametro{true, "boolean"},
                      TipoDoParametro{TDateTime::Encode(QDate(1500, 1, 1)), "date"},
                      TipoDoParametro{TDateTime::Encode(QDate(2026, 12, 13), 50'700'250),
                                      "timestamp without time zone"}));

// A numeric read from the server goes back to it as the decimal it was read as, not as the
// nearest double.
TEST_F(TFDQueryTest, ANumericTravelsBackAsItsExactDecimal) {
  // The first value has 19 significant digits, more than a double keeps, and 2.675 has no exact
  // binary form. A detour through double would change both.
  for (const char* decimal :
       {"12345678901234567.89", "-0.0000000000000000000000000001", "2.675", "NaN"}) {
    SCOPED_TRACE(decimal);
    Consulta(QStringLiteral("select '%1'::numeric").arg(QString::fromLatin1(decimal))).Open();
    // Copied out first, because the next Consulta call replaces the statement on this same query.
    const Variant lido = fQuery.Fields(0)->Value();
    Consulta("select pg_typeof(:0)::text, :0::text").Params()[0].Value = lido;
    fQuery.Open();
    EXPECT_EQ(fQuery.Fields(0)->AsString(), "numeric");
    EXPECT_EQ(fQuery.Fields(1)->AsString(), decimal);
  }
}

TEST_F(TFDQueryTest, NullTravelsAsNull) {
  TFDQuery& query = Consulta("select :0::int is null");
  // Null counts as an assigned value, unlike a parameter that was never set, which makes Open
  // fail.
  query.Params()[0].Value = Variant::Null();
  query.Open();
  EXPECT_EQ(query.Fields(0)->Value(), Variant(true));
}

TEST_F(TFDQueryTest, AParameterWithoutValueFailsBeforeTheServerIsAsked) {
  TFDQuery& query = Consulta("select :0::int, :1::int");
  query.Params()[0].Value = 1;
  try {
    query.Open();
    FAIL() << "opened without a value for :1";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains(":1")) << e.Message().toStdString();
  }
  EXPECT_FALSE(query.Active());
  EXPECT_THROW(query.Params()[2], EListError);
  EXPECT_THROW(query.Params().ParamByName("2"), EDatabaseError);
  // Parameters are named by their number, so the name "1" and the index 1 reach the same object,
  // and with two parameters both 2 and "2" are out of range.
  EXPECT_EQ(&query.Params().ParamByName("1"), &query.Params()[1]);
}

TEST_F(TFDQueryTest, MovesThroughTheRowsAndFindsFieldsByNameWithoutRegardToCase) {
  TFDQuery& query = Consulta("select id, nome as \"Nome\" from itens order by id");
  query.Open();
  EXPECT_TRUE(query.Active());
  EXPECT_EQ(query.RecordCount(), 3);
  EXPECT_EQ(query.RecNo(), 1);
  EXPECT_FALSE(query.Eof());
  QStringList nomes;
  for (query.First(); !query.Eof(); query.Next()) nomes << query.FieldByName("NOME")->AsString();
  EXPECT_EQ(nomes, (QStringList{"a", "b", "c"}));
  // Next on the last row sets Eof but leaves the cursor there, so RecNo is 3 and not 4.
  EXPECT_EQ(query.RecNo(), 3);
  query.SetRecNo(2);
  EXPECT_EQ(query.Fields(0)->Value(), Variant(2));
  // Row numbers run from 1 to RecordCount, while field indexes start at 0: with two columns,
  // Fields(2) is already out of range.
  EXPECT_THROW(query.SetRecNo(4), EDatabaseError);
  EXPECT_THROW(query.Fields(2), EListError);
  EXPECT_EQ(query.FindField("outro"), nullptr);
  EXPECT_THROW(query.FieldByName("outro"), EDatabaseError);
  query.Close();
  EXPECT_FALSE(query.Active());
  EXPECT_EQ(query.FieldCount(), 0);
}

TEST_F(TFDQueryTest, AnEmptyResultIsAtEofAndItsFieldsAreNull) {
  TFDQuery& query = Consulta("select id, nome from itens where id < 0");
  query.Open();
  EXPECT_TRUE(query.IsEmpty());
  EXPECT_TRUE(query.Eof());
  // 0 stands for no current row, since the first row is 1.
  EXPECT_EQ(query.RecNo(), 0);
  EXPECT_TRUE(query.Fields(0)->IsNull());
  EXPECT_EQ(query.Fields(1)->AsString(), "");
}

TEST_F(TFDQueryTest, FailuresRaiseTheServerMessageAndLeaveTheQueryClosed) {
  TFDQuery& query = Consulta("select * from tabela_que_nao_existe");
  try {
    query.Open();
    FAIL() << "opened a missing table";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains("tabela_que_nao_existe")) << e.Message().toStdString();
  }
  EXPECT_FALSE(query.Active());
  // A DO block succeeds on the server but returns no result set, which Open treats as an error.
  EXPECT_THROW(Consulta("do $$ begin end $$").Open(), EDatabaseError);
  TFDQuery semConexao;
  semConexao.SetSQL("select 1");
  EXPECT_THROW(semConexao.Open(), EDatabaseError);
  // A COPY is refused before it is sent; the session stays usable.
  for (const char* copia : {"copy (select 1) to stdout", "copy itens from stdin"}) {
    try {
      Consulta(copia).Open();
      ADD_FAILURE() << "opened " << copia;
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message(), "O comando COPY não é suportado");
    }
    // A COPY that had started would leave the connection in copy mode, where the next command
    // fails. This second query shows that it did not.
    TFDQuery depois(&Conexao().Conexao());
    depois.SetSQL("select nome from itens where id = 1");
    depois.Open();
    EXPECT_EQ(depois.Fields(0)->AsString(), "a");
  }
}

TEST_F(TFDQueryTest, ATextWithANulRaisesTheConversionErrorBeforeTheServerIsAsked) {
  TFDQuery& query = Consulta("select nome from itens where nome = :0");
  // libpq takes text parameters as NUL-terminated strings, so without the check the server would
  // silently receive "12".
  query.Params()[0].Value = QStringLiteral("12") + QChar(0) + QStringLiteral("345");
  EXPECT_THROW(query.Open(), EConvertError);
  EXPECT_FALSE(query.Active());
}

TEST_F(TFDQueryTest, ColumnsTheServerComputedAreReadOnly) {
  // The last two columns are expressions with no table column behind them, unlike id and nome.
  TFDQuery& query = Consulta("select id, nome, '' as marca, id + 1 as proximo from itens");
  query.Open();
  EXPECT_FALSE(query.FieldByName("id")->ReadOnly);
  EXPECT_FALSE(query.FieldByName("nome")->ReadOnly);
  EXPECT_TRUE(query.FieldByName("marca")->ReadOnly);
  EXPECT_TRUE(query.FieldByName("proximo")->ReadOnly);
}

TEST_F(TFDQueryTest, CachedEditsStayInMemoryAndTheFilterShowsTheMarkedRows) {
  TFDQuery& query = Consulta("select id, nome, '' as marca from itens order by id");
  query.CachedUpdates = true;
  query.Open();
  TField* marca = query.FieldByName("marca");
  EXPECT_THROW(marca->SetAsString("X"), EDatabaseError);  // not in edit state
  query.Edit();
  EXPECT_THROW(marca->SetAsString("X"), EDatabaseError);  // read-only
  // The computed column is opened for editing by hand, to serve as a mark kept only on the client.
  marca->ReadOnly = false;
  marca->SetAsString("X");
  query.FieldByName("nome")->SetAsString("alterado");
  EXPECT_EQ(marca->AsString(), "X");
  query.Post();
  query.SetRecNo(3);
  query.Edit();
  marca->SetAsString("X");
  query.Cancel();
  // Cancel brings back the value from before Edit, so row 3 stays unmarked and the filter below
  // finds only row 1.
  EXPECT_EQ(marca->AsString(), "");

  query.SetFilter(" marca = 'X' ");
  query.SetFiltered(true);
  ASSERT_EQ(query.RecordCount(), 1);
  EXPECT_EQ(query.FieldByName("id")->Value(), Variant(1));
  EXPECT_EQ(query.FieldByName("nome")->AsString(), "alterado");
  query.SetFiltered(false);
  EXPECT_EQ(query.RecordCount(), 3);
  EXPECT_EQ(marca->Value(), Variant("X"));

  // A fresh query reads the table again and still finds "a": Post changed the rows in memory and
  // sent nothing.
  TFDQuery servidor(&Conexao().Conexao());
  servidor.SetSQL("select nome from itens where id = 1");
  servidor.Open();
  EXPECT_EQ(servidor.Fields(0)->AsString(), "a");
}

TEST_F(TFDQueryTest, PostingUnderTheFilterKeepsTheEditedRowCurrent) {
  TFDQuery& query = Consulta("select id, '' as marca from itens order by id");
  query.CachedUpdates = true;
  query.Open();
  TField* marca = query.FieldByName("marca");
  marca->ReadOnly = false;
  query.SetFilter("marca = ''");
  query.SetFiltered(true);
  query.SetRecNo(2);
  query.Edit();
  query.FieldByName("id")->SetAsString("20");
  query.Post();
  // Posting does not sort the rows again: by id, 20 would now come last, yet it keeps place 2.
  EXPECT_EQ(query.RecNo(), 2);
  EXPECT_EQ(query.FieldByName("id")->AsString(), "20");
  // A row that no longer passes the filter leaves its place to the next one.
  query.Edit();
  marca->SetAsString("X");
  query.Post();
  EXPECT_EQ(query.RecordCount(), 2);
  // Rows 1 and 3 remain, so place 2 now holds the row with id 3.
  EXPECT_EQ(query.RecNo(), 2);
  EXPECT_EQ(query.FieldByName("id")->AsString(), "3");
}

// How the cursor leaves the row whose edit is pending.
struct MovimentoEmEdicao {
  const char* nome;
  std::function<void(TFDQuery&)> mover;
};

void PrintTo(const MovimentoEmEdicao& m, std::ostream* os) {
  *os << m.nome;
}

class MovimentoEmEdicaoTest : public TFDQueryTest,
                              public ::testing::WithParamInterface<MovimentoEmEdicao> {};

// Each case edits row 2 and then moves without calling Post. The mark must end on row 2 alone,
// neither lost nor written to the row the cursor reaches.
TEST_P(MovimentoEmEdicaoTest, APendingEditIsPostedOnItsOwnRowBeforeTheCursorMoves) {
  TFDQuery& query = Consulta("select id, '' as marca from itens order by id");
  query.CachedUpdates = true;
  query.Open();
  TField* marca = query.FieldByName("marca");
  marca->ReadOnly = false;
  // Set but not switched on, so that all rows show until the SetFiltered case turns it on.
  query.SetFilter("marca = 'X'");
  query.SetRecNo(2);
  query.Edit();
  marca->SetAsString("X");
  GetParam().mover(query);
  EXPECT_EQ(query.State(), dsBrowse);
  // With no edit pending this changes nothing. Had the move kept the edit open, the mark would
  // show up on the wrong row below.
  query.Post();
  query.SetFiltered(false);
  QStringList marcas;
  for (query.First(); !query.Eof(); query.Next()) marcas << marca->AsString();
  EXPECT_EQ(marcas, (QStringList{"", "X", ""}));
}

INSTANTIATE_TEST_SUITE_P(
    Movimentos, MovimentoEmEdicaoTest,
    ::testing::Values(MovimentoEmEdicao{"First", [](TFDQuery& q) { q.First(); }},
                      MovimentoEmEdicao{"Next", [](TFDQuery& q) { q.Next(); }},
                      MovimentoEmEdicao{"SetRecNo", [](TFDQuery& q) { q.SetRecNo(3); }},
                      MovimentoEmEdicao{"SetFiltered", [](TFDQuery& q) { q.SetFiltered(true); }}));

TEST_F(TFDQueryTest, EditingNeedsCachedUpdates) {
  TFDQuery& query = Consulta("select id from itens");
  query.Open();
  EXPECT_THROW(query.Edit(), EDatabaseError);
}

TEST_F(TFDQueryTest, TheFilterTakesOneFieldEqualToOneQuotedValue) {
  TFDQuery& query = Consulta("select nome from itens");
  EXPECT_THROW(query.SetFilter("nome like 'a%'"), EDatabaseError);
  EXPECT_THROW(query.SetFilter("nome = a"), EDatabaseError);
  // A doubled quote stands for one, so the filter looks for it's and no row passes.
  query.SetFilter("nome = 'it''s'");
  query.SetFiltered(true);
  query.Open();
  EXPECT_TRUE(query.IsEmpty());
  // Changing the text while the filter is on applies it to the open rows at once.
  query.SetFilter("nome = 'b'");
  EXPECT_EQ(query.RecordCount(), 1);
  query.Close();
  // A closed query has no fields to check the name against, so the unknown field surfaces only at
  // Open.
  query.SetFilter("outro = 'b'");
  EXPECT_THROW(query.Open(), EDatabaseError);
  EXPECT_FALSE(query.Active());
}

TEST_F(TFDQueryTest, DataAwareControlsFollowTheCurrentRowUnlessControlsAreDisabled) {
  TFDQuery& query = Consulta("select nome from itens order by id");
  TDataSource fonte;
  fonte.SetDataSet(&query);
  TDBEdit edit;
  edit.SetDataSource(&fonte);
  edit.SetDataField("NOME");
  query.Open();
  EXPECT_EQ(edit.Text(), "a");
  query.Next();
  EXPECT_EQ(edit.Text(), "b");
  query.DisableControls();
  // The calls are counted: after two disables, the first enable still leaves "b" on screen
  // although the cursor is on "c", and only the second refreshes the control.
  query.DisableControls();
  query.Next();
  query.EnableControls();
  EXPECT_EQ(edit.Text(), "b");
  query.EnableControls();
  EXPECT_EQ(edit.Text(), "c");
  query.Close();
  EXPECT_EQ(edit.Text(), "");
}

TEST_F(TFDQueryTest, AFieldThatCannotShowItsValueEndsInTheErrorBoxNotInTheMove) {
  TFDQuery& query = Consulta("select '92233720368547758.07'::money as valor");
  TDataSource fonte;
  fonte.SetDataSet(&query);
  TDBEdit edit;
  edit.SetDataSource(&fonte);
  edit.SetDataField("valor");
  query.Open();
  query.FieldByName("valor")->DisplayFormat = "#,##0.00";
  CaixaDeErro caixa;
  // Prepared before First, because the box appears during that call. The bound control fails to
  // format the amount, and the move itself must still succeed.
  AceitarCaixaDeErro(caixa);
  EXPECT_NO_THROW(query.First());
  EXPECT_TRUE(caixa.mostrada);
  EXPECT_TRUE(caixa.texto.contains("fora do intervalo")) << caixa.texto.toStdString();
}

TEST_F(TFDQueryTest, AnAppendedRowLivesInMemoryUntilCancelledOrClosed) {
  TFDQuery& query = Consulta("select id, nome from itens where id > :0 order by id");
  query.Params()[0].Value = 2;
  query.CachedUpdates = true;
  query.Open();
  query.Append();
  EXPECT_EQ(query.State(), dsInsert);
  // Only id 3 passes id > 2, so the appended row is the second and becomes the current one.
  EXPECT_EQ(query.RecordCount(), 2);
  EXPECT_EQ(query.RecNo(), 2);
  EXPECT_TRUE(query.FieldByName("id")->IsNull());
  EXPECT_EQ(query.FieldByName("nome")->AsString(), "");
  query.FieldByName("id")->SetAsString("40");
  query.Post();
  EXPECT_EQ(query.State(), dsBrowse);
  EXPECT_EQ(query.FieldByName("id")->Value(), Variant(int32_t(40)));
  query.Append();
  query.Cancel();
  // Cancelling an append removes the new row altogether and returns to the row that was current
  // before it.
  EXPECT_EQ(query.RecordCount(), 2);
  EXPECT_EQ(query.FieldByName("id")->Value(), Variant(int32_t(40)));
  query.Close();
  query.Params()[0].Value = 3;
  query.Open();
  // The row with id 40 would satisfy id > 3 if it had reached the server, so an empty result
  // proves that Close discarded it.
  EXPECT_TRUE(query.IsEmpty());
  query.Append();  // an empty result takes a new row too
  query.FieldByName("nome")->SetAsString("novo");
  query.Post();
  EXPECT_EQ(query.RecordCount(), 1);
  EXPECT_EQ(query.FieldByName("nome")->AsString(), "novo");
}

TEST_F(TFDQueryTest, FieldsTakeValuesInEditAndInsertStatesOnly) {
  TFDQuery& query = Consulta("select id from itens order by id");
  query.CachedUpdates = true;
  query.Open();
  TField* id = query.Fields(0);
  EXPECT_THROW(id->Clear(), EDatabaseError);
  query.Edit();
  id->Clear();
  EXPECT_TRUE(id->IsNull());
  query.Post();
  query.Append();
  id->SetAsString("7");
  query.Post();
  EXPECT_EQ(id->AsString(), "7");
  // Post has returned the query to browse state, so the same field refuses values again.
  EXPECT_THROW(id->SetAsString("8"), EDatabaseError);
}

struct TextoDoCampo {
  const char* expressao;  // a column of the type, from a table so it is writable
  const char* texto;
  // An empty Variant marks a case that must raise, while Variant::Null() is a successful
  // conversion to null.
  Variant valor;  // empty: the text does not convert
};
void PrintTo(const TextoDoCampo& caso, std::ostream* os) {
  *os << caso.expressao << " <- '" << caso.texto << "'";
}

class TextoDoCampoTest : public TFDQueryTest, public ::testing::WithParamInterface<TextoDoCampo> {};

TEST_P(TextoDoCampoTest, TextAssignedToAFieldBecomesAValueOfItsType) {
  // Inserting only defaults gives one row of nulls, so after a failed conversion a field that is
  // still null shows that nothing was stored.
  Conexao().Executar(
      "drop table if exists tipos; create temp table tipos (i2 int2, i4 int4, i8 int8, "
      "n numeric(10,2), b boolean, d date, ts timestamp, t text); insert into tipos default "
      "values");
  TFDQuery& query = Consulta(QStringLiteral("select %1 from tipos").arg(GetParam().expressao));
  query.CachedUpdates = true;
  query.Open();
  query.Edit();
  TField* campo = query.Fields(0);
  if (GetParam().valor.IsEmpty()) {
    EXPECT_THROW(campo->SetAsString(GetParam().texto), EConvertError);
    EXPECT_TRUE(campo->IsNull());
  } else {
    campo->SetAsString(GetParam().texto);
    EXPECT_EQ(campo->Value(), GetParam().valor);
  }
}

// Empty text becomes null in an integer column but stays an empty string in a text one. 70000 is
// beyond int2's limit of 32767, and "1.234,5" takes the dot as grouping and the comma as decimal,
// giving 1234.5.
INSTANTIATE_TEST_SUITE_P(
    Tipos, TextoDoCampoTest,
    ::testing::Values(TextoDoCampo{"i4", "12", int32_t(12)},
                      TextoDoCampo{"i4", "", Variant::Null()},
                      TextoDoCampo{"i4", "VÁRIOS", Variant()},
                      TextoDoCampo{"i2", "70000", Variant()},
                      TextoDoCampo{"i8", "-5000000000", int64_t(-5'000'000'000)},
                      TextoDoCampo{"n", "1.234,5", 1234.5}, TextoDoCampo{"b", "Falso", false},
                      TextoDoCampo{"d", "13/12/2026", TDateTime::Encode(QDate(2026, 12, 13))},
                      TextoDoCampo{"ts", "13/12/2026 14:05:00",
                                   TDateTime::Encode(QDate(2026, 12, 13), 50'700'000)},
                      TextoDoCampo{"t", "", QString()}, TextoDoCampo{"t", "12", "12"}));

TEST_F(TFDQueryTest, AFieldFocusesTheDataAwareControlThatEditsIt) {
  TFDQuery& query = Consulta("select id, nome from itens order by id");
  TDataSource fonte;
  fonte.SetDataSet(&query);
  // Declared after the data source, so the form and the edits its layout gives it are destroyed
  // before the source they point to.
  TForm form;
  auto* layout = new QVBoxLayout(&form);
  auto* editId = new TDBEdit;
  auto* editNome = new TDBEdit;
  layout->addWidget(editId);
  layout->addWidget(editNome);
  editId->SetDataSource(&fonte);
  editId->SetDataField("id");
  editNome->SetDataSource(&fonte);
  editNome->SetDataField("nome");
  form.show();
  query.Open();
  // Both edits share one data source, so only their DataField tells which of them belongs to the
  // field.
  query.FieldByName("nome")->FocusControl();
  EXPECT_EQ(form.ActiveControl(), editNome);
  query.FieldByName("id")->FocusControl();
  EXPECT_EQ(form.ActiveControl(), editId);
}
}  // namespace
