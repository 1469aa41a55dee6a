#include "app/UnPrincipal.h"

#include "common/Eventos.h"
#include "common/UnDM.h"
#include "lookup/UnL.h"
#include "platform/Acentos.h"
#include "platform/Exception.h"
#include "platform/InicioPrograma.h"
#include "platform/SysUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/Aviso.h"
#include "report/EventosJasper.h"
#include "report/UnRelatorioJasper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <optional>

QString Servidor;
QString Porta;
QString Usuario;
QString Senha;
QString Banco;

namespace {
constexpr int kLarguraCodigo = 71;
constexpr int kAlturaCodigo = 24;
constexpr int kMinimoDescricao = 250;

using Form = TFormControleInventario;

// One code filter, one row: its label above, then the code field Edit<name>, the "..." button
// bb<name> and the description Edit<name>Des; the report's parameter for its code; and its SQL,
// given here or made for the rows of its parent code.
struct Filtro {
  const char* rotulo;
  const char* nome;
  int linha;  // a row takes two grid rows: the label's and the fields'
  int coluna;
  // The description is upper case, at most 40 characters, and shows itself as a hint.
  bool descricaoRestrita;
  TEdit* Form::*codigo;
  TBitBtn* Form::*botao;
  TEdit* Form::*descricao;
  const char* parametro;
  // The SQL of a filter that depends on no other field, exactly as the database expects it.
  const char* sqlDescricao = nullptr;  // by code, :0
  const char* sqlLista = nullptr;      // code and description, description like :0, ordered by %1
  const char* ordemLista = nullptr;    // the description column, which %1 orders by as read
  // A filter restricted to the rows of its parent code: table <t> with the columns <t>cod and
  // <t>des, and the parent's code in colunaPai.
  TEdit* Form::*pai = nullptr;
  const char* tabela = nullptr;
  const char* colunaPai = nullptr;
};

constexpr int kEsquerda = 0;
constexpr int kDireita = 4;

// Left column from the top, then the right one; the report takes the codes in this order.
const Filtro kFiltros[] = {
    {.rotulo = "Empresa",
     .nome = "Emp",
     .linha = 1,
     .coluna = kEsquerda,
     .descricaoRestrita = false,
     .codigo = &Form::EditEmp,
     .botao = &Form::bbEmp,
     .descricao = &Form::EditEmpDes,
     .parametro = "P_EMP",
     .sqlDescricao =
         "select pardes as Descrição from emp join par on parcod = empparcod where parcod =:0 ",
     .sqlLista = "select parcod as Código, pardes as Descrição from emp join par on parcod = "
                 "empparcod where cast(pardes as varchar(254)) like :0 order by %1",
     .ordemLista = "pardes"},
    {.rotulo = "Fornecedor",
     .nome = "Forn",
     .linha = 3,
     .coluna = kEsquerda,
     .descricaoRestrita = false,
     .codigo = &Form::EditForn,
     .botao = &Form::bbForn,
     .descricao = &Form::EditFornDes,
     .parametro = "P_FORN",
     .sqlDescricao =
         "Select pardes from par join forn on parcod = :0 and parcod = forparcod Order By pardes",
     .sqlLista = "Select parcod,pardes as Descrição, parfan as Fantasia, parcnpjcpf as CNPJ, "
                 "parierg as IE, mundes as Município, munufsigla as UF from par join forn on "
                 "parcod = forparcod join mun on parmuncod=muncod where pardes like :0 Order By %1",
     .ordemLista = "pardes"},
    {.rotulo = "Departamento",
     .nome = "Dep",
     .linha = 5,
     .coluna = kEsquerda,
     .descricaoRestrita = false,
     .codigo = &Form::EditDep,
     .botao = &Form::bbDep,
     .descricao = &Form::EditDepDes,
     .parametro = "P_DEPP",
     .sqlDescricao = "select deppdes from depp where deppcod=:0 order by deppdes",
     .sqlLista = "select deppcod as Codigo,deppdes as Descrição from depp where deppdes like :0 "
                 "order by %1",
     .ordemLista = "deppdes"},
    {.rotulo = "Seção",
     .nome = "Secp",
     .linha = 7,
     .coluna = kEsquerda,
     .descricaoRestrita = true,
     .codigo = &Form::EditSecp,
     .botao = &Form::bbSecp,
     .descricao = &Form::EditSecpDes,
     .parametro = "P_SECP",
     .pai = &Form::EditDep,
     .tabela = "secp",
     .colunaPai = "secpdeppcod"},
    {.rotulo = "Marca",
     .nome = "Marca",
     .linha = 9,
     .coluna = kEsquerda,
     .descricaoRestrita = true,
     .codigo = &Form::EditMarca,
     .botao = &Form::bbMarca,
     .descricao = &Form::EditMarcaDes,
     .parametro = "P_MARCA",
     .sqlDescricao = "select marcasdes as Descrição from marcas where marcascod =:0 ",
     .sqlLista = "select marcascod as Código, marcasdes as Descrição from marcas where "
                 "cast(marcasdes as varchar(254)) like :0 order by %1",
     .ordemLista = "marcasdes"},
    {.rotulo = "Família",
     .nome = "Fam",
     .linha = 1,
     .coluna = kDireita,
     .descricaoRestrita = true,
     .codigo = &Form::EditFam,
     .botao = &Form::bbFam,
     .descricao = &Form::EditFamDes,
     .parametro = "P_FAM",
     .sqlDescricao = "select distinct famdes as Descrição from fam      join pro on famcod = "
                     "profamcod where famcod =:0 ",
     // Grouped, not distinct: the server orders a distinct list only by the items it selects, not
     // by the folded text the reading order puts first.
     .sqlLista = "select famcod as CodFam,famdes as Descrição from fam      join pro on "
                 "famcod = profamcod where cast(famdes as varchar(40)) like :0 group by famcod, "
                 "famdes order by %1",
     .ordemLista = "famdes"},
    {.rotulo = "Categoria",
     .nome = "Cat",
     .linha = 3,
     .coluna = kDireita,
     .descricaoRestrita = true,
     .codigo = &Form::EditCat,
     .botao = &Form::bbCat,
     .descricao = &Form::EditCatDes,
     .parametro = "P_CAT",
     .pai = &Form::EditSecp,
     .tabela = "cat",
     .colunaPai = "catsecpcod"},
    {.rotulo = "Sub-Categoria",
     .nome = "SCat",
     .linha = 5,
     .coluna = kDireita,
     .descricaoRestrita = true,
     .codigo = &Form::EditSCat,
     .botao = &Form::bbSCat,
     .descricao = &Form::EditSCatDes,
     .parametro = "P_SCAT",
     .pai = &Form::EditCat,
     .tabela = "scat",
     .colunaPai = "scatcatcod"},
    {.rotulo = "Produto",
     .nome = "Pro",
     .linha = 7,
     .coluna = kDireita,
     .descricaoRestrita = true,
     .codigo = &Form::EditPro,
     .botao = &Form::bbPro,
     .descricao = &Form::EditProDes,
     .parametro = "P_PRO",
     .sqlDescricao = "select prodes as Descrição from pro where procod =:0",
     .sqlLista = "select procod as Código, prodes as Descrição from pro where prodes like :0 "
                 "order by %1",
     .ordemLista = "prodes"},
};

// A list of the report's choices: its label, the list, the report's parameter for its item.
struct Lista {
  const char* rotulo;
  TComboBox* Form::*lista;
  const char* parametro;
};

const Lista kListas[] = {
    {.rotulo = "Agrupamento", .lista = &Form::ComboApr, .parametro = "P_AGRUP"},
    {.rotulo = "Ordem", .lista = &Form::ComboOrdem, .parametro = "P_ORDEM"},
};

void CriarLinha(Form* form, QWidget* pai, QGridLayout* grade, const Filtro& l) {
  const QString nome = QString::fromLatin1(l.nome);
  auto* rotulo = new TLabel(QString::fromUtf8(l.rotulo), pai);
  auto* codigo = new TEdit(pai);
  codigo->setObjectName(QStringLiteral("Edit") + nome);
  codigo->setFixedSize(kLarguraCodigo, kAlturaCodigo);
  codigo->setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
  rotulo->setBuddy(codigo);
  auto* botao = new TBitBtn(QStringLiteral("..."), pai);
  botao->setObjectName(QStringLiteral("bb") + nome);
  botao->setFixedSize(30, 21);
  botao->setAutoDefault(false);
  botao->SetTabStop(false);
  auto* descricao = new TEdit(pai);
  descricao->setObjectName(QStringLiteral("Edit") + nome + QStringLiteral("Des"));
  descricao->setMinimumWidth(kMinimoDescricao);
  descricao->setFixedHeight(25);
  descricao->setReadOnly(true);
  descricao->SetTabStop(false);
  descricao->SetColor(FromQColor(pai->palette().color(QPalette::ToolTipBase)));
  if (l.descricaoRestrita) {
    descricao->SetCharCaseUpper();
    descricao->SetMaxLength(40);
    QObject::connect(descricao, &QLineEdit::textChanged, descricao,
                     [descricao] { descricao->setToolTip(descricao->Text()); });
  }
  grade->addWidget(rotulo, l.linha, l.coluna, 1, 3);
  grade->addWidget(codigo, l.linha + 1, l.coluna);
  grade->addWidget(botao, l.linha + 1, l.coluna + 1);
  grade->addWidget(descricao, l.linha + 1, l.coluna + 2);
  form->*l.codigo = codigo;
  form->*l.botao = botao;
  form->*l.descricao = descricao;
}

QVBoxLayout* Rotulado(QWidget* pai, const QString& rotulo, QWidget* controle) {
  auto* caixa = new QVBoxLayout;
  caixa->setSpacing(2);
  auto* label = new TLabel(rotulo, pai);
  label->setBuddy(controle);
  caixa->addWidget(label);
  caixa->addWidget(controle);
  return caixa;
}

// A code as the report wants it: 0 (every row) when empty. Any other text that is no code the
// report can take (a whole number outside the parameter's 32 bits, or a text pasted and printed
// before the field was left) is never every row either: the print stops, naming the field. Nor is
// a text that reads 0 (00, +0): the report reads 0 as every row, so even a row 0 that exists
// (encontraZero, which only chooses the message) cannot be printed alone.
int32_t CodigoDoFiltro(const Filtro& l, const TEdit* edit,
                       const std::function<bool()>& encontraZero) {
  const QString texto = edit->Text();
  if (texto.isEmpty()) return 0;
  const QString campo = QString::fromUtf8(l.rotulo);
  if (const std::optional<int32_t> codigo = TryStrToInt(texto)) {
    if (*codigo != 0) return *codigo;
    if (encontraZero()) {
      throw Exception(QStringLiteral("O código %1 em %2 existe, mas o relatório lê o código 0 como "
                                     "todos os registros. Apague-o para imprimir todos.")
                          .arg(texto, campo));
    }
    throw Exception(
        QStringLiteral("O código %1 em %2 não foi encontrado. Corrija-o ou apague-o para imprimir.")
            .arg(texto, campo));
  }
  if (IsWholeNumber(texto)) {
    throw Exception(
        QStringLiteral("O código %1 em %2 está fora do intervalo dos códigos (%3 a %4). "
                       "Corrija-o ou apague-o para imprimir.")
            .arg(texto, campo)
            .arg(std::numeric_limits<int32_t>::min())
            .arg(std::numeric_limits<int32_t>::max()));
  }
  throw Exception(
      QStringLiteral("O texto \"%1\" em %2 não é um código. Corrija-o ou apague-o para imprimir.")
          .arg(texto, campo));
}

// The item the list's text names, case and accents aside as searches compare text; selected, so
// that the screen shows what is printed. A text that names no item stops the print, naming the
// list: the report would print its default choice instead.
int ItemDaLista(const Lista& l, TComboBox* lista) {
  if (lista->ItemIndex() >= 0) return lista->ItemIndex();
  const QString texto = lista->currentText();
  const QString dobrado = SemAcentos(texto);
  for (int item = 0; item < lista->count(); ++item) {
    if (SemAcentos(lista->itemText(item)) == dobrado) {
      lista->SetItemIndex(item);
      return item;
    }
  }
  const QString nome = QString::fromUtf8(l.rotulo);
  if (texto.isEmpty()) {
    throw Exception(
        QStringLiteral("Nenhum item escolhido em %1. Escolha um item da lista para imprimir.")
            .arg(nome));
  }
  throw Exception(QStringLiteral("O texto \"%1\" em %2 não é um item da lista. Escolha um item "
                                 "da lista para imprimir.")
                      .arg(texto, nome));
}

// No parent code: every row. A whole number: the rows of the parent it resolves to, read as its
// own field and the report read it, so 07, 7, 007 and +7 are one department. Anything else: no
// row; only the number ever reaches the SQL text.
QString CondicaoDoPai(const QString& colunaPai, const QString& textoPai) {
  if (textoPai.isEmpty()) return QString();
  const std::optional<int32_t> codigo = TryStrToInt(textoPai);
  if (!codigo) return QStringLiteral(" and false");
  return QStringLiteral(" and %1 = %2").arg(colunaPai, QString::number(*codigo));
}

QString SqlDoDependente(const Filtro& d, const QString& textoPai, uint8_t Evento) {
  const QString condicao = CondicaoDoPai(QString::fromLatin1(d.colunaPai), textoPai);
  const QString tabela = QString::fromLatin1(d.tabela);
  if (Evento == kSQLDescricao) {
    return QStringLiteral("select %1des from %1 where %1cod=:0%2 order by %1des")
        .arg(tabela, condicao);
  }
  return QStringLiteral(
             "select %1cod as Codigo, %1des as Descrição from %1 where %1des like :0%2 order by %3")
      .arg(tabela, condicao, SqlOrdemDeLeitura(tabela + QStringLiteral("des")));
}

// Keeps the session of the command line's first five arguments.
void LerSessao() {
  Servidor = ParamStr(1);
  Porta = ParamStr(2);
  Usuario = ParamStr(3);
  Senha = ParamStr(4);
  Banco = ParamStr(5);
}

// Gives the session kept to the connection.
void ConfigurarConexao(TFDConnection& conexao) {
  conexao.DriverName = QStringLiteral("PG");
  conexao.SetParam(QStringLiteral("server"), Servidor);
  conexao.SetParam(QStringLiteral("port"), Porta);
  conexao.SetParam(QStringLiteral("user_name"), Usuario);
  conexao.SetParam(QStringLiteral("password"), Senha);
  conexao.SetParam(QStringLiteral("database"), Banco);
}

TFormatoSaida FormatoDoItem(int item) {
  switch (item) {
    case 1:
      return tsPDF;
    case 2:
      return tsXLS;
    default:
      return tsVisualizacao;
  }
}
}  // namespace

TFormControleInventario::TFormControleInventario() {
  setObjectName(QStringLiteral("FormControleInventario"));
  SetCaption(QStringLiteral("Controle de inventário"));
  setFont(QFont(QStringLiteral("Segoe UI"), 9));
  setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  CriarControles();
  SetClientSize(946, 430);
  // A failed start-up is shown in the default error box; the window opens all the same.
  Dispatch([this] { FormCreate(this); });
}

void TFormControleInventario::CriarControles() {
  auto* janela = new QVBoxLayout(this);
  janela->setContentsMargins(0, 0, 0, 0);
  janela->setSpacing(0);

  PanelTitulo = Nomeado(
      new QLabel(QStringLiteral("Trevalis - Novo [v%1]").arg(QString::fromLatin1(Versao())), this),
      "PanelTitulo");
  PanelTitulo->setFixedHeight(30);
  PanelTitulo->setAlignment(Qt::AlignCenter);
  PanelTitulo->setStyleSheet(QStringLiteral(
      "background-color: rgb(73, 46, 115); color: white; font: bold 8pt \"Tahoma\";"));
  janela->addWidget(PanelTitulo);

  GroupFiltros = Nomeado(new QGroupBox(QStringLiteral("Filtros"), this), "GroupFiltros");
  // Through a style sheet, so that the title's font does not pass to the filters inside.
  GroupFiltros->setStyleSheet(
      QStringLiteral("QGroupBox#GroupFiltros { font: bold 10pt \"Segoe UI\"; }"));
  auto* grade = new QGridLayout(GroupFiltros);
  grade->setContentsMargins(8, 0, 8, 2);
  grade->setHorizontalSpacing(4);
  grade->setVerticalSpacing(1);
  janela->addWidget(GroupFiltros, 1);

  GroupEstoque =
      Nomeado(new QGroupBox(QStringLiteral("Estoque do dia"), GroupFiltros), "GroupEstoque");
  DTAte = Nomeado(new TDateTimePicker(GroupEstoque), "DTAte");
  DTAte->setFixedWidth(120);
  auto* estoque = new QHBoxLayout(GroupEstoque);
  estoque->setContentsMargins(6, 0, 6, 2);
  estoque->addWidget(DTAte);
  estoque->addStretch();
  grade->addWidget(GroupEstoque, 0, 0, 1, 3);

  for (const Filtro& linha : kFiltros) CriarLinha(this, GroupFiltros, grade, linha);
  grade->setColumnMinimumWidth(3, 12);
  grade->setColumnStretch(2, 1);
  grade->setColumnStretch(6, 1);

  rgSitEstoque =
      Nomeado(new TRadioGroup(QStringLiteral("Condição"),
                              {QStringLiteral("Todos"), QStringLiteral("Estoque Positivo"),
                               QStringLiteral("Estoque Zero/Negativo")},
                              3, GroupFiltros),
              "rgSitEstoque");
  rgSitEstoque->SetItemIndex(0);
  grade->addWidget(rgSitEstoque, 11, kEsquerda, 1, 3);

  ComboApr = Nomeado(new TComboBox(GroupFiltros), "ComboApr");
  ComboApr->addItems(
      {QStringLiteral("Geral"), QStringLiteral("Fornecedor"), QStringLiteral("Produto")});
  ComboApr->SetItemIndex(0);
  ComboOrdem = Nomeado(new TComboBox(GroupFiltros), "ComboOrdem");
  ComboOrdem->addItems({QStringLiteral("Desc.Produto"), QStringLiteral("Cód.Produto"), QString()});
  ComboOrdem->SetItemIndex(0);
  auto* listas = new QHBoxLayout;
  for (const Lista& l : kListas) {
    listas->addLayout(Rotulado(GroupFiltros, QString::fromUtf8(l.rotulo), this->*l.lista), 1);
  }
  grade->addLayout(listas, 9, kDireita, 2, 3, Qt::AlignBottom);
  grade->setRowStretch(12, 1);

  Panel2 = Nomeado(new QWidget(this), "Panel2");
  Panel2->setFixedHeight(45);
  rgFormato = Nomeado(new TRadioGroup(QStringLiteral("Formato"),
                                      {QStringLiteral("Visualização"), QStringLiteral("PDF"),
                                       QStringLiteral("Excel(XLS)")},
                                      3, Panel2),
                      "rgFormato");
  rgFormato->SetItemIndex(0);
  bbSelecionar = Nomeado(new TBitBtn(QStringLiteral("&Imprimir"), Panel2), "bbSelecionar");
  bbSelecionar->setFixedSize(120, 30);
  bbSelecionar->SetGlyph(style()->standardIcon(QStyle::SP_DialogApplyButton));
  bbSelecionar->OnClick = [this](QObject* Sender) { bbSelecionarClick(Sender); };
  auto* rodape = new QHBoxLayout(Panel2);
  rodape->setContentsMargins(8, 0, 8, 0);
  rodape->addWidget(rgFormato);
  rodape->addStretch();
  rodape->addWidget(bbSelecionar);
  janela->addWidget(Panel2);

  StatusBar1 = Nomeado(new TStatusBar({300, 100, 50}, this), "StatusBar1");
  janela->addWidget(StatusBar1);

  // The "..." button and the description follow their code field in the chain: Tab skips them,
  // and Tab from one of them reached by a click goes on to the next code field.
  QList<QWidget*> ordem{DTAte};
  for (const Filtro& linha : kFiltros)
    ordem += {this->*linha.codigo, this->*linha.botao, this->*linha.descricao};
  ordem += rgSitEstoque->Botoes();
  ordem += {ComboApr, ComboOrdem};
  ordem += rgFormato->Botoes();
  ordem += bbSelecionar;
  for (qsizetype i = 1; i < ordem.size(); ++i) QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

void TFormControleInventario::FormCreate(QObject*) {
  IniciarSessao();
  CriarLookups();
  DTAte->SetDateTime(QDateTime::currentDateTime());
}

void TFormControleInventario::CriarLookups() {
  // A municipality is searched by the start of its name.
  ColunasBuscadasPeloInicio = {QStringLiteral("mundes")};
  const TELookUpSQL sql = [this](QObject* Objeto, uint8_t Evento) {
    return ELookUP(Objeto, Evento);
  };
  for (const Filtro& l : kFiltros) {
    fLookups.push_back(std::make_unique<TCriadorLookup>(
        this->*l.codigo, QList<TEdit*>{this->*l.descricao}, this->*l.botao, sql));
  }
}

QString TFormControleInventario::ELookUP(QObject* Objeto, uint8_t Evento) const {
  if (Evento != kSQLDescricao && Evento != kSQLListaBusca) return QString();
  for (const Filtro& l : kFiltros) {
    if (Objeto != this->*l.codigo) continue;
    if (l.pai) return SqlDoDependente(l, (this->*l.pai)->Text(), Evento);
    if (Evento == kSQLDescricao) return QString::fromUtf8(l.sqlDescricao);
    return QString::fromUtf8(l.sqlLista).arg(SqlOrdemDeLeitura(QString::fromLatin1(l.ordemLista)));
  }
  return QString();
}

void TFormControleInventario::AnteciparSessao() {
  // A wrong code is reported by the window's creation before anything else, as it always was:
  // no session is started for it.
  if (!TryStrToInt(ParamStr(6)) || !TryStrToInt(ParamStr(7))) return;
  LerSessao();
  ConfigurarConexao(DM->FDConnection1);
  DM->FDConnection1.Start();
}

void TFormControleInventario::IniciarSessao() {
  LerSessao();
  CodigoEmpresaLogada = StrToInt(ParamStr(6));
  CodigoFuncionarioLogado = StrToInt(ParamStr(7));
  FuncionarioLogado = CodigoFuncionarioLogado;

  TFDConnection& conexao = DM->FDConnection1;
  // A session already open is opened again with the arguments; an opening AnteciparSessao
  // started with them is finished.
  if (conexao.Connected()) conexao.Close();
  ConfigurarConexao(conexao);
  // A server that is slow to answer (or never does, until the connect timeout) is not a
  // program that failed to start: the user is told it is connecting.
  conexao.Open([&conexao](const QString& aviso) {
    MostrarAvisoAte(aviso,
                    [&conexao] { return conexao.AwaitOpening(std::chrono::milliseconds(0)); });
  });
}

void TFormControleInventario::bbSelecionarClick(QObject*) {
  TRelatorioVisualizador relatorio(QStringLiteral("zl_trevalis_novo"));
  relatorio.addParametro(QStringLiteral("P_DTDE"), DTAte->DateTime());
  relatorio.addParametro(QStringLiteral("P_USU"), CodigoFuncionarioLogado);
  for (const Filtro& l : kFiltros) {
    TEdit* codigo = this->*l.codigo;
    relatorio.addParametro(QString::fromLatin1(l.parametro),
                           CodigoDoFiltro(l, codigo, [&] { return CodigoEncontrado(codigo, 0); }));
  }
  relatorio.addParametro(QStringLiteral("P_SITEST"), rgSitEstoque->ItemIndex());
  for (const Lista& l : kListas) {
    relatorio.addParametro(QString::fromLatin1(l.parametro), ItemDaLista(l, this->*l.lista));
  }
  relatorio.executar(FormatoDoItem(rgFormato->ItemIndex()));
}

bool TFormControleInventario::CodigoEncontrado(TEdit* EditCodigo, int32_t Codigo) const {
  const bool comLookup = std::any_of(fLookups.begin(), fLookups.end(), [&](const auto& lookup) {
    return lookup->EditCodigo() == EditCodigo;
  });
  return comLookup && Encontrado(DescricaoDoCodigo(ELookUP(EditCodigo, kSQLDescricao), Codigo));
}
