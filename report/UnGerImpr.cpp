/*
 * Lets the user pick a print layout and an output format for one operation, then starts the print
 * or hands it back to the caller. Executar stores the operation and its name=value parameters,
 * FormShow loads the matching layouts, and the modal loop runs until bbImprClick sets a result or
 * the window is closed. The current row of FDQueryLay is the shared choice: the grid moves it and
 * the print code reads it. Layouts of type J go to the viewer from here; for the others Parametro
 * becomes an SQL filter.
 */
#include "report/UnGerImpr.h"

#include "common/Eventos.h"
#include "common/UnDM.h"
#include "platform/db/ControlesSuspensos.h"
#include "report/EventosFiltroSQL.h"
#include "report/EventosJasper.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TFormGerImpr* FormGerImpr = nullptr;

namespace {
// Each "Formato de Saída" item, in item order: its label and the viewer's format text for it.
struct TItemFormato {
  const char* rotulo;
  const char* formato;
};
// The radio group is filled from this table and its item index is used to look up the format, so a
// label and its format must stay in the same entry.
constexpr TItemFormato kFormatos[] = {{"Visualização", "VIS"}, {"Xls(Excel)", "XLS"},
                                      {"PDF", "PDF"},          {"Texto", "TXT"},
                                      {"CSV", "CSV"},          {"Html (Página Web)", "HTML"},
                                      {"Docx (Word)", "DOCX"}, {"Impressora", "IMPR"}};
}  // namespace

TFormGerImpr::TFormGerImpr() : FDQueryLay(DM ? &DM->FDConnection1 : nullptr) {
  setObjectName(QStringLiteral("FormGerImpr"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetCaption(QStringLiteral("Gerenciador de Impressão - [v22.08.12.01]"));
  FDQueryLay.SetSQL(
      QStringLiteral("select gerimpr.*,opgerimprsigla\n"
                     "from gerimpr\n"
                     "join operacaogerimpr on gerimpropgerimprcodigo=opgerimprcodigo\n"
                     "where opgerimprsigla=:0"));
  DsLay = Nomeado(new TDataSource(this), "DsLay");
  DsLay->SetDataSet(&FDQueryLay);
  CriarControles();
  setFixedSize(437, 246);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The size must be fixed first, because rect().center() depends on it: 437 by 246 puts the
    // corner 218 pixels left of and 122 above the screen's centre.
    move(screen->availableGeometry().center() - rect().center());
  }
  KeyPreview = true;
  OnShow = [this](QObject*) { FocusControl(DBGrid1); };
}

void TFormGerImpr::CriarControles() {
  auto* janela = new QVBoxLayout(this);
  janela->setContentsMargins(0, 0, 0, 0);
  janela->setSpacing(0);

  GroupBox1 = Nomeado(new QGroupBox(QStringLiteral("Opções de Layout"), this), "GroupBox1");
  // Only this group stretches: of the window's 246 pixels, the fixed 89 and 30 below leave it 127.
  janela->addWidget(GroupBox1, 1);
  CriarGrade();

  QStringList itens;
  for (const TItemFormato& item : kFormatos) itens.append(QString::fromUtf8(item.rotulo));
  RGFormatoSaida = Nomeado(new TRadioGroup(QStringLiteral("Formato de Saída"), itens, 3, this),
                           "RGFormatoSaida");
  RGFormatoSaida->setFixedHeight(89);
  RGFormatoSaida->SetItemIndex(0);
  janela->addWidget(RGFormatoSaida);

  Panel1 = Nomeado(new QWidget(this), "Panel1");
  Panel1->setFixedHeight(30);
  CheckBox1 =
      Nomeado(new TCheckBox(QStringLiteral("Não perguntar novamente"), Panel1), "CheckBox1");
  cbExibSQL = Nomeado(new TCheckBox(QStringLiteral("Exibe parametros"), Panel1), "cbExibSQL");
  bbImpr = Nomeado(new TBitBtn(QStringLiteral("&Imprimir"), Panel1), "bbImpr");
  bbImpr->SetGlyph(style()->standardIcon(QStyle::SP_DialogApplyButton));
  bbImpr->setAutoDefault(false);
  bbImpr->OnClick = [this](QObject* Sender) { bbImprClick(Sender); };
  auto* rodape = new QHBoxLayout(Panel1);
  rodape->setContentsMargins(6, 0, 6, 0);
  rodape->addWidget(CheckBox1);
  rodape->addWidget(cbExibSQL);
  rodape->addStretch();
  rodape->addWidget(bbImpr);
  janela->addWidget(Panel1);
}

void TFormGerImpr::CriarGrade() {
  DBGrid1 = Nomeado(new TDBGrid(GroupBox1), "DBGrid1");
  DBGrid1->SetDataSource(DsLay);
  QFont negrito = DBGrid1->font();
  negrito.setBold(true);
  DBGrid1->setFont(negrito);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  const struct {
    const char* campo;
    const char* titulo;
    int largura;
  } colunas[] = {{"gerimprrelatorio", "Relatório", 230}, {"gerimprarquivo", "Arquivo", 181}};
  for (const auto& [campo, titulo, largura] : colunas) {
    TColumn* coluna = DBGrid1->AddColumn();
    coluna->FieldName = QString::fromLatin1(campo);
    coluna->Title.Caption = QString::fromUtf8(titulo);
    coluna->SetWidth(largura);
  }
  DBGrid1->OnKeyPress = [this](QObject* Sender, QChar& Key) { DBGrid1KeyPress(Sender, Key); };
  auto* grupo = new QVBoxLayout(GroupBox1);
  grupo->setContentsMargins(4, 4, 4, 4);
  grupo->addWidget(DBGrid1);
}

int TFormGerImpr::Executar(const QString& operacao, const QString& parametro) {
  Operacao = operacao;
  Parametro = parametro;
  // Loading comes before showing, so an operation without layouts returns mrCancel and no window
  // appears. ShowModal then resets the result to mrNone, which lets bbImprClick work again when
  // the form is reused.
  if (!FormShow(this)) return mrCancel;
  return ShowModal();
}

bool TFormGerImpr::FormShow(QObject*) {
  GroupBox1->setTitle(QStringLiteral("Opções de Layout -> \"") + Operacao + u'"');
  const TControlesSuspensos suspensos(FDQueryLay);
  FDQueryLay.Close();
  FDQueryLay.Params()[0].Value = Operacao;
  sql_OpenQuery(FDQueryLay);
  if (FDQueryLay.IsEmpty()) return false;
  FDQueryLay.First();
  // Stops at the first layout marked "S", which leaves it as the current row and so the one
  // preselected in the grid. Eof is tested first, so no field is read past the last row.
  while (!FDQueryLay.Eof() &&
         FDQueryLay.FieldByName(QStringLiteral("gerimprpadrao"))->AsString() != u"S") {
    FDQueryLay.Next();
  }
  return true;
}

void TFormGerImpr::DBGrid1KeyPress(QObject* Sender, QChar& Key) {
  if (Key != QChar(13)) return;
  Key = QChar();
  bbImprClick(Sender);
}

QString TFormGerImpr::FormatoSaida() const {
  const int item = RGFormatoSaida->ItemIndex();
  // With no item selected the index is -1 and the format is empty; index 2 gives "PDF".
  return item >= 0 && item < int(std::size(kFormatos))
             ? QString::fromLatin1(kFormatos[item].formato)
             : QString();
}

void TFormGerImpr::bbImprClick(QObject*) {
  // Once a print has given the dialog its result, input queued behind it (Enter pressed twice, a
  // second click) must not print again: a second translation would hand the caller no filter.
  if (ModalResult() != mrNone) return;
  const Variant codigo = FDQueryLay.FieldByName(QStringLiteral("gerimprcodigo"))->Value();
  // A null code or one below 1 counts as no layout; the result stays mrNone, so the dialog remains
  // open for another choice.
  if (codigo.IsNull() || codigo.AsInt64() < 1) {
    Mensagem(QStringLiteral("Selecione um layout de impressão"), {tmAdvertencia});
    return;
  }
  if (FDQueryLay.FieldByName(QStringLiteral("gerimprtipo"))->AsString() != u"J") {
    // For example, "pedcod=10&clicod=0" becomes " and pedcod = 10 ", since a zero value adds no
    // condition. If a name is rejected, the exception leaves both Parametro and the result
    // unchanged.
    Parametro = traduzParametroParaSQL(Parametro);
    SetModalResult(mrOk);
    return;
  }
  // The caller must not take a viewer that never started for a print.
  SetModalResult(ImprimirJasper() ? mrOk : mrCancel);
}

bool TFormGerImpr::ImprimirJasper() {
  const QString formato = FormatoSaida();
  const QString usuario = FormataValorEmString(
      EncontraValor(QStringLiteral("select parcod from par where parcod = :0"), FuncionarioLogado));
  // The leading separator keeps the new pair apart from the caller's last one: "pedcod=10" and
  // user 7 give "pedcod=10&P_USU=7&", two arguments after the split. An empty user adds only the
  // separator, which the split skips.
  Parametro += u'&' + JASPER_addFiltro(QStringLiteral("P_USU"), usuario);
  // The replacement works on a copy, so Parametro keeps the separators that the split below needs.
  if (cbExibSQL->Checked()) Mensagem(QString(Parametro).replace(u'&', u' '), {tmInformacao});
  // Each pair is one argument of the viewer, blanks in its value included.
  return abrirJasper(FDQueryLay.FieldByName(QStringLiteral("gerimprarquivo"))->AsString(),
                     Parametro.split(u'&', Qt::SkipEmptyParts), formato, QStringLiteral("N"));
}
