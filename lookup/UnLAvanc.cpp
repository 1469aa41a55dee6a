#include "lookup/UnLAvanc.h"

#include "common/Eventos.h"
#include "lookup/EventosString.h"
#include "platform/Exception.h"
#include "platform/db/ControlesSuspensos.h"

#include <QHeaderView>

namespace {
const QString kMarca = QStringLiteral("X");
}  // namespace

TFormLAvanc::TFormLAvanc()
    : TFormBusca(QSize(734, 448), 200, ColAntDBGridBL, EstadoLookup.JanelaLAvanc) {
  setObjectName(QStringLiteral("FormLAvanc"));
  QueryLoc.CachedUpdates = true;
  DBGridB->OnDblClick = [this](QObject* Sender) { DBGridBDblClick(Sender); };
  DBGridB->OnKeyPress = [this](QObject* Sender, QChar& Key) { DBGridBKeyPress(Sender, Key); };
  DBGridB->OnTitleClick = [this](TColumn* Column) { DBGridBTitleClick(Column); };
  OnShow = [this](QObject* Sender) { FormShow(Sender); };
}

int TFormLAvanc::ColunaDaOrdem(int colunas) {
  // Column 0 holds the marks, so it is not a sort column: with 5 columns, a remembered 3 stays 3,
  // while 0 or 7 gives 1. A list of fewer than two columns still gives 1, which is why the callers
  // check the result against their own columns.
  return ColAntDBGridBL >= colunas || ColAntDBGridBL == 0 ? 1 : ColAntDBGridBL;
}

void TFormLAvanc::AbrirLista(const QString& sql) {
  fSqlSemOrdem = sql;
  const QStringList nomes = NomesDaListaSelect(sql);
  const int coluna = ColunaDaOrdem(int(nomes.size()));
  const QString nome = nomes.value(coluna);
  if (!nome.isEmpty() && AbrirOrdenada(nome)) {
    fColunaDaAbertura = coluna;
    fNomeDaAbertura = nome;
    return;
  }
  Abrir(sql);
}

// The SQL a title click on the column, searched already, would give, in the column's own order:
// its type is known only once the list is open. False when the rewrite refuses the SQL or the
// server the rewritten one, whose errors the sort on show then reports as it always did.
bool TFormLAvanc::AbrirOrdenada(const QString& nome) {
  try {
    Abrir(ReescreverSQLBusca(fSqlSemOrdem, nome, kReescritaTitulo, true, TOrdemDaColuna::Propria));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void TFormLAvanc::Abrir(const QString& sql) {
  QueryLoc.SetSQL(sql);
  QueryLoc.Params()[0].Value = QStringLiteral("%");
  sql_OpenQuery(QueryLoc);
}

void TFormLAvanc::FormShow(QObject*) {
  ColAntDBGridBL = ColunaDaOrdem(DBGridB->ColumnCount());
  if (ColAntDBGridBL < DBGridB->ColumnCount()) {
    TColumn* coluna = DBGridB->Columns(ColAntDBGridBL);
    // Known now that the list is open (and before its SQL is put back, which drops its fields).
    const TOrdemDaColuna ordem = OrdemDoCampo(coluna->Field());
    // Opened in its own order, a text column is read again in the order a reader sorts it.
    if (coluna->Index() == fColunaDaAbertura && coluna->FieldName == fNomeDaAbertura &&
        ordem == TOrdemDaColuna::Propria) {
      // Opened in this order: the list is not read again, the rest is as a title click sets it.
      BuscarNaColuna(coluna);
    } else {
      if (fColunaDaAbertura >= 0) QueryLoc.SetSQL(fSqlSemOrdem);
      OnTitleClickDoDBGridB(coluna, ordem);
    }
    if (TField* field = coluna->Field()) DBGridB->SetSelectedField(field);
  }
  DBGridB->SetSelectedIndex(0);
}

void TFormLAvanc::Marcar(const QString& marca) {
  QueryLoc.Edit();
  TField* check = QueryLoc.Fields(0);
  // The server computed the column, so it is read-only until the window writes it.
  check->ReadOnly = false;
  check->SetAsString(marca);
  QueryLoc.Post();
}

void TFormLAvanc::marcar() {
  // An empty list has no row to mark.
  if (!QueryLoc.Active() || QueryLoc.IsEmpty()) return;
  Marcar(QueryLoc.Fields(0)->AsString() == kMarca ? QString() : kMarca);
}

void TFormLAvanc::marcarTodos(TColumn* Column) {
  // The caption alone holds the toggle's state, whatever the rows say: after a click has marked
  // every row, unmarking one by hand leaves X in the title, so the next click clears them all.
  Column->Title.Caption = Column->Title.Caption == kMarca ? QString() : kMarca;
  DBGridB->horizontalHeader()->viewport()->update();
  const TControlesSuspensos suspensos(QueryLoc);
  for (QueryLoc.First(); !QueryLoc.Eof(); QueryLoc.Next()) Marcar(Column->Title.Caption);
  QueryLoc.First();
}

void TFormLAvanc::DBGridBTitleClick(TColumn* Column) {
  const TField* field = Column->Field();
  if (field && field->Index() == 0) {
    marcarTodos(Column);
  } else {
    OnTitleClickDoDBGridB(Column, OrdemDoCampo(field));
  }
  if (TField* campoDaColuna = Column->Field()) DBGridB->SetSelectedField(campoDaColuna);
}

void TFormLAvanc::DBGridBDblClick(QObject*) {
  marcar();
}

void TFormLAvanc::DBGridBKeyPress(QObject*, QChar& Key) {
  FiltrarTecla(Key, false);
  if (Key.isNull()) return;
  // Tested before DigitarNaBusca, so that a space here marks the row instead of reaching the
  // search text.
  if (Key == u' ' && DBGridB->SelectedIndex() == 0) {
    Key = QChar();
    marcar();
    return;
  }
  DigitarNaBusca(Key);
  if (Key == QChar(13)) {
    Key = QChar();
    Confirmar();
  } else if (Key == QChar(27)) {
    Key = QChar();
    QueryLoc.Close();
    close();
  }
}

void TFormLAvanc::FiltrarMarcados() {
  QueryLoc.SetFiltered(false);
  QueryLoc.SetFilter(QStringLiteral(" check = 'X' "));
  QueryLoc.SetFiltered(true);
}

QList<QStringList> TFormLAvanc::Marcados() {
  const TControlesSuspensos suspensos(QueryLoc);
  FiltrarMarcados();
  QList<QStringList> linhas;
  for (QueryLoc.First(); !QueryLoc.Eof(); QueryLoc.Next()) {
    QStringList& linha = linhas.emplace_back();
    for (int coluna = 0; coluna < QueryLoc.FieldCount(); ++coluna) {
      linha << FormataValorEmString(QueryLoc.Fields(coluna)->Value());
    }
  }
  QueryLoc.SetFiltered(false);
  return linhas;
}

void TFormLAvanc::Confirmar() {
  if (!QueryLoc.Active()) return;
  // Taken before the filter can move the cursor. With no marks and the cursor on row 4, the filter
  // finds nothing and is lifted, row 4 is marked and the second filtering finds it; the mark stays
  // for Marcados to read.
  const int atual = QueryLoc.RecNo();
  const TControlesSuspensos suspensos(QueryLoc);
  FiltrarMarcados();
  if (QueryLoc.IsEmpty()) {
    QueryLoc.SetFiltered(false);
    if (!QueryLoc.IsEmpty()) {
      QueryLoc.SetRecNo(atual);
      Marcar(kMarca);
      FiltrarMarcados();
    }
  }
  // Read while the filter is still on, when a query that is not empty means at least one marked
  // row.
  UnLAvanc::Escolheu = !QueryLoc.IsEmpty();
  close();
  QueryLoc.SetFiltered(false);
}
