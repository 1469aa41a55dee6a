#include "lookup/UnL.h"

#include "common/Eventos.h"
#include "common/UnDM.h"
#include "lookup/EventosString.h"
#include "platform/Acentos.h"
#include "platform/db/ControlesSuspensos.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

QStringList ColunasBuscadasPeloInicio;

namespace {
// RGB(0, 128, 192), the title row's background.
constexpr TColor kCorDosTitulos = 0xC08000;
// Pixels of search text per character of the column's display width.
constexpr int kPixelsPorCaractere = 14;
// The search caption's width, unless its text needs more.
constexpr int kLarguraDaLegenda = 125;

QFrame* NovoPainel(QWidget* parent, const char* nome, QFrame::Shadow relevo) {
  auto* painel = Nomeado(new QFrame(parent), nome);
  painel->setFrameShape(QFrame::Panel);
  painel->setFrameShadow(relevo);
  return painel;
}

bool AceitaNoTipo(QChar Key, int tipo, bool letrasEmNumeros) {
  const char16_t c = Key.unicode();
  if (c == 8 || c == 13 || c == 27 || (c >= u'0' && c <= u'9')) return true;
  const bool letra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
  if (tipo == 0) return (letra && letrasEmNumeros) || c == u',' || c == u'.';
  // Accented letters too: the search matches them with or without their accent.
  return letra || LetraComAcento(Key) || QStringView(u" \"&,-./\\_").contains(Key);
}

// The draw handler's numeric types, right-aligned.
bool AlinhaADireita(TFieldType tipo) {
  switch (tipo) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftLargeint:
      return true;
    default:
      return false;
  }
}
}  // namespace

TFormBusca::TFormBusca(QSize cliente, int larguraTextoBusca, int& colunaBuscada,
                       TEstadoJanelaBusca& estado)
    : Panel1(NovoPainel(this, "Panel1", QFrame::Sunken)),
      DBGridB(Nomeado(new TDBGrid(Panel1), "DBGridB")),
      Panel2(NovoPainel(Panel1, "Panel2", QFrame::Raised)),
      StatusBar1(Nomeado(new TStatusBar({kLarguraDaLegenda, larguraTextoBusca, 50}, Panel2),
                         "StatusBar1")),
      DsLoc(Nomeado(new TDataSource(this), "DsLoc")),
      Timer1(Nomeado(new TTimer(this), "Timer1")),
      fColunaBuscada(colunaBuscada),
      fJanela(estado) {
  // A window of its own, with its own task-bar button: no parent, no tool-window flag.
  SetCaption(QStringLiteral("Localização"));
  QFont fonte(QStringLiteral("MS Sans Serif"));
  fonte.setPixelSize(11);
  setFont(fonte);
  SetClientSize(cliente.width(), cliente.height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  auto* janela = new QVBoxLayout(this);
  janela->setContentsMargins(0, 0, 0, 0);
  janela->addWidget(Panel1);
  auto* painel = new QVBoxLayout(Panel1);
  painel->setContentsMargins(1, 1, 1, 1);
  painel->setSpacing(0);
  painel->addWidget(DBGridB);
  painel->addWidget(Panel2);
  Panel2->setFixedHeight(24);
  auto* rodape = new QVBoxLayout(Panel2);
  rodape->setContentsMargins(1, 1, 1, 1);
  rodape->addWidget(StatusBar1);
  // The grid has its width before the window shows: callers size its columns by it. A hidden
  // panel lays its children out only when shown, so each layout is applied now, outer first.
  janela->activate();
  painel->activate();

  MostrarLegenda(QStringLiteral("Busca por CÓDIGO:"));
  StatusBar1->Panel(1)->SetBevel(pbRaised);
  StatusBar1->Panel(2)->SetBevel(pbNone);

  if (DM) QueryLoc.SetConnection(&DM->FDConnection1);
  DsLoc->SetDataSet(&QueryLoc);
  DBGridB->SetDataSource(DsLoc);
  DBGridB->SetColor(FromQColor(palette().color(QPalette::ToolTipBase)));
  DBGridB->SetFontColor(FromQColor(palette().color(QPalette::ToolTipText)));
  DBGridB->SetTitleColors(kCorDosTitulos, clWhite);
  DBGridB->SetTabs(true);
  DBGridB->OnColEnter = [this](QObject* Sender) { DBGridBColEnter(Sender); };
  DBGridB->OnDrawColumnCell = [this](QObject* Sender, const QRect& Rect, int DataCol,
                                     TColumn* Column, TGridDrawState State) {
    DBGridBDrawColumnCell(Sender, Rect, DataCol, Column, State);
  };

  Timer1->setInterval(300);
  Timer1->OnTimer = [this](QObject* Sender) { Timer1Timer(Sender); };
  Timer1->start();

  fJanela.Escolheu = false;
}

void TFormBusca::closeEvent(QCloseEvent* event) {
  FormClose();
  TForm::closeEvent(event);
}

void TFormBusca::FormClose() {
  // A closed query is how the caller learns that nothing was chosen.
  if (!fJanela.Escolheu) QueryLoc.Close();
}

void TFormBusca::OnTitleClickDoDBGridB(TColumn* Column, TOrdemDaColuna ordem) {
  if (Column->FieldName.isEmpty()) return;
  TrocaTextoSQL(QueryLoc, Column->FieldName, kReescritaTitulo, Column->Index() == fColunaBuscada,
                ordem);
  BuscarNaColuna(Column);
}

void TFormBusca::BuscarNaColuna(TColumn* Column) {
  MostrarBusca(Column);
  if (const TField* field = Column->Field()) {
    fColunaBuscada = Column->Index();
    DefinirTipoCampo(field);
  }
}

void TFormBusca::DBGridBColEnter(QObject*) {
  TColumn* Column = DBGridB->Columns(DBGridB->SelectedIndex());
  MostrarBusca(Column);
  if (const TField* field = Column->Field()) DefinirTipoCampo(field);
}

void TFormBusca::MostrarBusca(TColumn* Column) {
  MostrarLegenda(QStringLiteral("Busca por %1:").arg(QLocale().toUpper(Column->Title.Caption)));
  StatusBar1->Panel(1)->SetText(QString());
  if (const TField* field = Column->Field()) {
    StatusBar1->Panel(1)->SetWidth(field->DisplayWidth * kPixelsPorCaractere);
  }
}

void TFormBusca::MostrarLegenda(const QString& legenda) {
  TStatusPanel* painel = StatusBar1->Panel(0);
  painel->SetText(legenda);
  painel->SetWidth(std::max(kLarguraDaLegenda, painel->sizeHint().width()));
}

// A column of a text type searches as text, a numeric one as a number; any other type leaves the
// kind as it was.
void TFormBusca::DefinirTipoCampo(const TField* field) {
  if (IsTextFieldType(field->DataType())) fJanela.TipoCampo = 1;
  if (IsNumericFieldType(field->DataType())) fJanela.TipoCampo = 0;
}

void TFormBusca::AlteraSQL(TColumn* Column) {
  if (Column->FieldName.isEmpty()) return;
  TrocaTextoSQL(QueryLoc, Column->FieldName, kReescritaTeclado, false,
                OrdemDoCampo(Column->Field()));
  if (const TField* field = Column->Field()) DefinirTipoCampo(field);
  fColunaBuscada = Column->Index();
}

void TFormBusca::FiltrarTecla(QChar& Key, bool letrasEmNumeros) const {
  if (!AceitaNoTipo(Key, fJanela.TipoCampo, letrasEmNumeros)) {
    Key = QChar();
  } else if (fJanela.TipoCampo == 0 && Key == u',') {
    Key = u'.';
  }
}

void TFormBusca::DigitarNaBusca(QChar& Key) {
  TStatusPanel* busca = StatusBar1->Panel(1);
  if (Key == QChar(8)) {
    busca->SetText(busca->Text().chopped(busca->Text().isEmpty() ? 0 : 1));
  } else if (Key == u' ' && busca->Text().isEmpty()) {
    // A search text never starts with a space.
    Key = QChar();
  } else if (Key != QChar(13) && Key != QChar(27)) {
    // Only letters change: ASCII ones, and in a text column the accented ones, shown with their
    // accent as typed.
    busca->SetText(busca->Text() + Key.toUpper());
  }
  if (Key != QChar(13) && Key != QChar(27)) Pesquisar();
}

void TFormBusca::Pesquisar() {
  // The grid waits while the query reopens, and follows it again even when the reopening fails.
  const TControlesSuspensos suspensos(QueryLoc);
  // Folded as the rewrite folds the column: with or without accents, the same letters.
  const TField* field = DBGridB->SelectedField();
  const bool emQualquerPonto = field && IsTextFieldType(field->DataType()) &&
                               !ColunasBuscadasPeloInicio.contains(field->FieldName());
  const QString padrao = PadraoDaBusca(StatusBar1->Panel(1)->Text(), !emQualquerPonto);
  if (DBGridB->SelectedIndex() != fColunaBuscada) {
    AlteraSQL(DBGridB->Columns(DBGridB->SelectedIndex()));
  }
  QueryLoc.Close();
  QueryLoc.Params()[0].Value = padrao;
  sql_OpenQuery(QueryLoc);
}

void TFormBusca::DBGridBDrawColumnCell(QObject*, const QRect& Rect, int, TColumn* Column,
                                       TGridDrawState) {
  if (!usaDestaque) return;
  if (QueryLoc.FieldByName(campo)->AsString() != condicaoCampo) return;
  const TField* field = Column->Field();
  if (!field) return;
  QPainter* canvas = DBGridB->Canvas();
  canvas->setPen(ToQColor(corDeDestaque));
  canvas->fillRect(Rect, canvas->brush());
  const QRect texto = Rect.adjusted(2, 0, -2, 0);
  if (AlinhaADireita(field->DataType())) {
    canvas->drawText(texto, Qt::AlignRight | Qt::AlignTop, field->DisplayText());
  } else {
    canvas->drawText(texto, Qt::AlignLeft | Qt::AlignTop, field->AsString());
  }
}

void TFormBusca::Timer1Timer(QObject*) {
  QApplication::alert(this, Timer1->interval() / 2);
}

// --- TFormL ---

TFormL::TFormL() : TFormBusca(QSize(674, 449), 90, fColunaDaSQL, EstadoLookup.JanelaL) {
  setObjectName(QStringLiteral("FormL"));
  KeyPreview = true;
  DBGridB->OnDblClick = [this](QObject* Sender) { DBGridBDblClick(Sender); };
  DBGridB->OnKeyPress = [this](QObject* Sender, QChar& Key) { DBGridBKeyPress(Sender, Key); };
  DBGridB->OnTitleClick = [this](TColumn* Column) { DBGridBTitleClick(Column); };
  OnShow = [this](QObject* Sender) { FormShow(Sender); };
}

void OnShowDoFormL(TDBGrid* DBGridB) {
  if (ColAntDBGridBL >= DBGridB->ColumnCount()) ColAntDBGridBL = 0;
  if (DBGridB->ColumnCount() > 0 && DBGridB->OnTitleClick) {
    DBGridB->OnTitleClick(DBGridB->Columns(ColAntDBGridBL));
  }
}

void TFormL::TrocaTextoDaSQL(const QString& p_campo, TOrdemDaColuna ordem) {
  TrocaTextoSQL(QueryLoc, p_campo, kReescritaTrocaTexto, false, ordem);
}

void TFormL::FormShow(QObject*) {
  if (buscaNovamenteOnShow) OnShowDoFormL(DBGridB);
}

void TFormL::DBGridBTitleClick(TColumn* Column) {
  OnTitleClickDoDBGridB(Column, OrdemDoCampo(Column->Field()));
  if (TField* field = Column->Field()) DBGridB->SetSelectedField(field);
}

void TFormL::DBGridBKeyPress(QObject* Sender, QChar& Key) {
  FiltrarTecla(Key, true);
  if (Key.isNull()) return;
  DigitarNaBusca(Key);
  if (Key == QChar(13)) {
    Key = QChar();
    DBGridBDblClick(Sender);
  } else if (Key == QChar(27)) {
    Key = QChar();
    QueryLoc.Close();
    close();
  }
}

void TFormL::DBGridBDblClick(QObject*) {
  if (QueryLoc.IsEmpty()) return;
  Escolheu = true;
  SetModalResult(mrOk);
  close();
}
