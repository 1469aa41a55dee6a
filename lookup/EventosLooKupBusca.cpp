// The search invocations: the single-choice, the multi-select and the filtered search.
#include "common/Eventos.h"
#include "lookup/EventosLooKup.h"
#include "lookup/EventosString.h"
#include "lookup/UnL.h"
#include "lookup/UnLAvanc.h"
#include "platform/Acentos.h"
#include "platform/Exception.h"
#include "platform/ui/DBControls.h"

#include <QPointer>
#include <functional>

namespace {
constexpr qsizetype kMaximoControles = 256;
constexpr int kMaximoColunas = 256;
constexpr int kPixelsPorCaractere = 7;
// The last column fills the grid up to this many pixels short of its width.
constexpr int kFolgaDaGrade = 22;
constexpr int kLarguraDaMarca = 20;

void ValidarLista(qsizetype tamanho, const QString& nome) {
  if (tamanho < 1 || tamanho > kMaximoControles) {
    throw ERangeError(QStringLiteral("A lista de %1 deve ter de 1 a %2 controles, não %3")
                          .arg(nome)
                          .arg(kMaximoControles)
                          .arg(tamanho));
  }
}

void ValidarArgumentos(const TControlesCodigo& Codigo, const QList<TEdit*>& EditDes,
                       const QString& TextoSqlL) {
  if (TextoSqlL.isEmpty()) throw ERangeError(QStringLiteral("A SQL da busca está vazia"));
  ValidarLista(Codigo.size(), QStringLiteral("códigos"));
  ValidarLista(EditDes.size(), QStringLiteral("descrições"));
}

void ValidarColunas(const TFDQuery& query) {
  if (query.FieldCount() > kMaximoColunas) {
    throw ERangeError(QStringLiteral("A busca tem %1 colunas; o máximo é %2")
                          .arg(query.FieldCount())
                          .arg(kMaximoColunas));
  }
}

QString SemPontoEVirgulaFinal(QString sql) {
  if (sql.endsWith(u';')) sql.chop(1);
  return sql;
}

// The list capped at 50 rows, unless it carries its own limit (written in lower case).
QString ComLimite(const QString& sql, bool limitar) {
  if (!limitar || sql.contains(QStringLiteral(" limit "))) return sql;
  return sql + QStringLiteral(" limit 50;");
}

// The search window of one invocation: it exists from the start of the invocation to its end,
// held in the unit's global (FormL, FormLAvanc), with BotaoAtivo set. Leaving, on every path,
// clears the flag, releases the window and empties the global.
template <class TJanela>
class JanelaDaBusca {
 public:
  explicit JanelaDaBusca(TJanela*& global) : fGlobal(global) {
    BotaoAtivo = true;
    try {
      fGlobal = new TJanela();
    } catch (...) {
      BotaoAtivo = false;
      throw;
    }
  }
  ~JanelaDaBusca() {
    BotaoAtivo = false;
    if (fGlobal) fGlobal->Release();
    fGlobal = nullptr;
  }
  JanelaDaBusca(const JanelaDaBusca&) = delete;
  JanelaDaBusca& operator=(const JanelaDaBusca&) = delete;
  TJanela* operator->() const { return fGlobal; }

 private:
  TJanela*& fGlobal;
};

// The field a data-aware edit is bound to; EDatabaseError when it is bound to none.
TField& CampoDoEdit(const TDBEdit& edit) {
  TField* campo = edit.Field();
  if (!campo) {
    throw EDatabaseError(
        QStringLiteral("O controle '%1' não está ligado a um campo").arg(edit.objectName()));
  }
  return *campo;
}

QString TextoDoControle(const QObject* controle) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(controle)) return edit->text();
  return controle ? controle->property("text").toString() : QString();
}

// A code control takes a value: a data-aware edit through its field, which converts the text to
// its own type; any other control as its text.
void AtribuirCodigo(QObject* controle, const QString& texto) {
  if (auto* dbEdit = qobject_cast<TDBEdit*>(controle)) {
    CampoDoEdit(*dbEdit).SetAsString(texto);
  } else if (auto* edit = qobject_cast<TEdit*>(controle)) {
    edit->SetText(texto);
  } else if (controle) {
    controle->setProperty("text", texto);
  }
}

void FocarSeVisivel(QObject* controle) {
  auto* widget = qobject_cast<QWidget*>(controle);
  if (!widget || !widget->isVisible()) return;
  if (auto* winControl = dynamic_cast<TWinControl*>(widget)) {
    winControl->SetFocus();
  } else {
    widget->setFocus();
  }
}

// Moves the focus one control forward in the form that holds the code control.
void IrAoProximo(QObject* controle) {
  auto* winControl = dynamic_cast<TWinControl*>(qobject_cast<QWidget*>(controle));
  if (TForm* form = winControl ? winControl->ParentForm() : nullptr) form->SelectNext();
}

void LimparDescricoes(const QList<TEdit*>& EditDes) {
  if (!EditDes.first()) return;
  for (TEdit* edit : EditDes) {
    if (edit) edit->SetText(QString());
  }
}

// An empty list: the message first, then the code controls and the descriptions emptied and the
// focus on the code; a data-aware code gets NULL and the focus goes to its field's control.
void ReiniciarListaVazia(const TControlesCodigo& Codigo, const QList<TEdit*>& EditDes) {
  Mensagem(QStringLiteral("Listagem vazia!"), {tmInformacao});
  QObject* primeiro = Codigo.first();
  if (auto* dbEdit = qobject_cast<TDBEdit*>(primeiro)) {
    for (QObject* controle : Codigo) {
      if (auto* outro = qobject_cast<TDBEdit*>(controle)) {
        CampoDoEdit(*outro).Clear();
      } else {
        AtribuirCodigo(controle, QString());
      }
    }
    LimparDescricoes(EditDes);
    CampoDoEdit(*dbEdit).FocusControl();
  } else if (qobject_cast<TEdit*>(primeiro)) {
    for (QObject* controle : Codigo) AtribuirCodigo(controle, QString());
    LimparDescricoes(EditDes);
    FocarSeVisivel(primeiro);
  }
}

// Which result column fills each code control and each description edit.
struct LayoutDaCopia {
  std::function<int(int)> colunaDoCodigo;
  std::function<int(int)> colunaDaDescricao;
};

LayoutDaCopia EsquerdaParaDireita(int nC) {
  return {[](int i) { return i; }, [nC](int j) { return nC + j; }};
}

// Codes just before the last column, descriptions in the last columns.
LayoutDaCopia NoFim(int nC, int nD, int F) {
  return {[nC, F](int i) { return F - nC - 1 + i; }, [nD, F](int j) { return F - nD + j; }};
}

// A row's text in a column, as the copy writes it.
using TValorDaLinha = std::function<QString(int coluna)>;

// The query's current row.
TValorDaLinha LinhaAtual(const TFDQuery& query) {
  return [&query](int coluna) { return FormataValorEmString(query.Fields(coluna)->Value()); };
}

// A row the multi-select window gave; a column it does not have raises as the query's would.
TValorDaLinha LinhaMarcada(const QStringList& linha) {
  return [&linha](int coluna) {
    if (coluna < 0 || coluna >= linha.size()) {
      throw EListError(QStringLiteral("A busca não tem a coluna %1").arg(coluna));
    }
    return linha[coluna];
  };
}

// Copies a row into the code controls, then into the description edits, so the code's change
// events run before the descriptions are written. A data-aware code whose data set is not
// editing is skipped when soEmEdicao, and raises the data layer's error otherwise.
void CopiarLinha(const TValorDaLinha& valor, const TControlesCodigo& Codigo,
                 const QList<TEdit*>& EditDes, const LayoutDaCopia& layout,
                 bool soEmEdicao = false) {
  if (Codigo.first()) {
    for (int i = 0; i < Codigo.size(); ++i) {
      const auto* dbEdit = qobject_cast<TDBEdit*>(Codigo[i]);
      if (soEmEdicao && dbEdit && !CampoDoEdit(*dbEdit).DataSet().Modifying()) continue;
      AtribuirCodigo(Codigo[i], valor(layout.colunaDoCodigo(i)));
    }
  }
  if (EditDes.first()) {
    for (int j = 0; j < EditDes.size(); ++j) {
      if (EditDes[j]) EditDes[j]->SetText(valor(layout.colunaDaDescricao(j)));
    }
  }
}

QStringList TextosDosCodigos(const TControlesCodigo& Codigo) {
  QStringList textos;
  if (!Codigo.first()) return textos;
  for (const QObject* controle : Codigo) textos << TextoDoControle(controle);
  return textos;
}

// One grid column per field from `primeiro` on, titled and sized from Ds's fields when it has
// them; the last one widened so the columns fill the grid up to kFolgaDaGrade pixels short of its
// width. usaTamanho: a text or decimal field of 1 to 29 characters or decimals is sized by them.
void DisporColunas(TDBGrid& grade, const TFDQuery& query, const TDataSource* Ds, int primeiro,
                   int larguraAnterior, bool usaTamanho) {
  for (int indice = primeiro; indice < query.FieldCount(); ++indice) {
    const TField* campo = query.Fields(indice);
    int largura = BuscaDisplayWidth(Ds, campo->FieldName());
    if (largura <= 0) {
      largura = usaTamanho && campo->Size() >= 1 && campo->Size() <= 29
                    ? campo->Size()
                    : RetornaWidthDefault(campo->DataType());
    }
    largura *= kPixelsPorCaractere;
    const int limite = grade.width() - kFolgaDaGrade;
    if (indice == query.FieldCount() - 1 && largura + larguraAnterior < limite) {
      largura = limite - larguraAnterior;
    }
    TColumn* coluna = grade.AddColumn();
    coluna->FieldName = campo->FieldName();
    coluna->Title.Caption = BuscaDisplayLabel(Ds, campo->FieldName());
    coluna->SetWidth(largura);
    larguraAnterior += largura;
  }
}

// The grid's plain columns, one per field: its display label and display width.
void ColunasPadrao(TDBGrid& grade, const TFDQuery& query) {
  for (int indice = 0; indice < query.FieldCount(); ++indice) {
    const TField* campo = query.Fields(indice);
    TColumn* coluna = grade.AddColumn();
    coluna->FieldName = campo->FieldName();
    coluna->Title.Caption = campo->DisplayLabel;
    coluna->SetWidth(campo->DisplayWidth * kPixelsPorCaractere);
  }
}
}  // namespace

bool OnClickDoBotaoLook(TDataSource* Ds, const TControlesCodigo& Codigo,
                        const QList<TEdit*>& EditDes, const QString& TextoSqlL, bool Proximo,
                        bool DispEsqDir, bool limitar, const TLookupDestaque* Destaque) {
  ValidarArgumentos(Codigo, EditDes, TextoSqlL);
  JanelaDaBusca<TFormL> janela(FormL);
  if (Destaque) {
    janela->campo = Destaque->Campo();
    janela->condicaoCampo = Destaque->CondicaoCampo();
    janela->corDeDestaque = Destaque->CorDeDestaque();
    janela->usaDestaque = true;
  }
  TFDQuery& query = janela->QueryLoc;
  query.Close();
  query.SetSQL(ComLimite(SemPontoEVirgulaFinal(TextoSqlL), limitar));
  query.Params()[0].Value = QStringLiteral("%");
  sql_OpenQuery(query);
  if (query.IsEmpty()) {
    ReiniciarListaVazia(Codigo, EditDes);
    return false;
  }
  ValidarColunas(query);
  DisporColunas(*janela->DBGridB, query, Ds, 0, 0, true);
  janela->ShowModal();
  if (!query.Active()) {
    FocarSeVisivel(Codigo.first());
    return false;
  }
  const QStringList antes = TextosDosCodigos(Codigo);
  const int nC = int(Codigo.size());
  CopiarLinha(
      LinhaAtual(query), Codigo, EditDes,
      DispEsqDir ? EsquerdaParaDireita(nC) : NoFim(nC, int(EditDes.size()), query.FieldCount()));
  const bool mudou = antes != TextosDosCodigos(Codigo);
  NaoPassouOnEnter = true;
  if (Proximo) IrAoProximo(Codigo.first());
  return mudou;
}

bool OnClickDoBotaoLookAvancado(TDataSource* Ds, const TControlesCodigo& Codigo,
                                const QList<TEdit*>& EditDes, const QString& TextoSqlL,
                                bool Proximo, bool /*DispEsqDir*/, bool limitar) {
  ValidarArgumentos(Codigo, EditDes, TextoSqlL);
  JanelaDaBusca<TFormLAvanc> janela(FormLAvanc);
  // The check column goes in front of the select list's first item.
  const QString sql = SemPontoEVirgulaFinal(TextoSqlL);
  const qsizetype inicio = ListaSelect(sql).inicio;
  if (inicio < 0) throw ERangeError(QStringLiteral("A SQL da busca não tem lista select"));
  const QString comMarca =
      sql.left(inicio) + QStringLiteral("cast('' as varchar(1)) as check, ") + sql.mid(inicio);
  TFDQuery& query = janela->QueryLoc;
  janela->AbrirLista(ComLimite(comMarca, limitar));
  if (query.IsEmpty()) {
    ReiniciarListaVazia(Codigo, EditDes);
    return false;
  }
  ValidarColunas(query);
  TDBGrid& grade = *janela->DBGridB;
  TColumn* marca = grade.AddColumn();
  marca->FieldName = query.Fields(0)->FieldName();
  marca->SetWidth(kLarguraDaMarca);
  DisporColunas(grade, query, Ds, 1, kLarguraDaMarca, false);
  janela->ShowModal();
  if (!query.Active()) {
    FocarSeVisivel(Codigo.first());
    return false;
  }
  const int nC = int(Codigo.size());
  const QList<QStringList> marcados = janela->Marcados();
  // The codes column by column: each code control's column over every marked row.
  QStringList escolhidos;
  for (int k = 1; k <= nC; ++k) {
    for (const QStringList& linha : marcados) escolhidos << LinhaMarcada(linha)(k);
  }
  const QString lista = escolhidos.join(u',');
  if (lista.contains(u',')) {
    AtribuirCodigo(Codigo.first(), kVarios);
    if (EditDes.first()) EditDes.first()->SetText(lista);
  } else if (!marcados.isEmpty()) {
    CopiarLinha(LinhaMarcada(marcados.last()), Codigo.mid(0, 1), EditDes,
                {[](int) { return 1; }, [nC](int j) { return nC + 1 + j; }});
  }
  if (Proximo) IrAoProximo(Codigo.first());
  return true;
}

QString retornaPrimeiroCampo(const QString& TextoSqlL) {
  const QStringList itens = ListaSelect(TextoSqlL).itens;
  return itens.size() < 2 ? QString() : ExpressaoDoItem(itens.first());
}

bool TCriadorLookup::OnClickDoBotaoLookFiltrado(const TControlesCodigo& Codigo,
                                                const QList<TEdit*>& Descricao,
                                                const QString& TextoSqlL) {
  ValidarArgumentos(Codigo, Descricao, TextoSqlL);
  const auto* editCodigo = qobject_cast<const TEdit*>(Codigo.first());
  const QString valor_parametro = editCodigo ? editCodigo->Text() : QString();
  if (valor_parametro.isEmpty() || BotaoAtivo) return false;
  JanelaDaBusca<TFormL> janela(FormL);
  const QString sql = SemPontoEVirgulaFinal(TextoSqlL);
  TFDQuery& query = janela->QueryLoc;
  query.Close();
  query.SetSQL(ComLimite(sql, true));
  const QString primeiroCampo = retornaPrimeiroCampo(sql);
  // In the column's own order until its type is known: the rows an exact match finds tie on their
  // folded text, whatever the order.
  janela->TrocaTextoDaSQL(primeiroCampo, TOrdemDaColuna::Propria);
  // The code as typed: a "_" or "%" in it must not take another code in its place. Folded as the
  // rewrite folds the column.
  const QString codigo = SemAcentos(LiteralNoLike(valor_parametro));
  query.Params()[0].Value = codigo;
  sql_OpenQuery(query);
  // The whole list when nothing matched; a text column's list, which the window searches on, in
  // the order a reader sorts it.
  const bool vazia = query.IsEmpty();
  const TOrdemDaColuna ordem = OrdemDoCampo(query.FieldCount() > 0 ? query.Fields(0) : nullptr);
  const bool reordenar = ordem != TOrdemDaColuna::Propria && query.RecordCount() != 1;
  if (vazia || reordenar) {
    if (reordenar) janela->TrocaTextoDaSQL(primeiroCampo, ordem);
    query.Close();
    query.Params()[0].Value = vazia ? QStringLiteral("%") : codigo;
    sql_OpenQuery(query);
  }
  if (query.IsEmpty()) {
    ReiniciarListaVazia(Codigo, Descricao);
    return false;
  }
  ValidarColunas(query);
  if (query.RecordCount() > 1) {
    ColunasPadrao(*janela->DBGridB, query);
    janela->buscaNovamenteOnShow = false;
    janela->ShowModal();
  }
  if (!query.Active()) {
    FocarSeVisivel(Codigo.first());
    return false;
  }
  CopiarLinha(LinhaAtual(query), Codigo, Descricao, EsquerdaParaDireita(int(Codigo.size())), true);
  NaoPassouOnEnter = true;
  return true;
}
