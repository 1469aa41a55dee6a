#include "lookup/UnL.h"

#include "common/Eventos.h"
#include "common/UnDM.h"
#include "lookup/EventosString.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

TFormL* FormL = nullptr;
bool Escolheu = false;
int TipoCampo = 0;

namespace {
// RGB(0, 128, 192), the title row's background.
constexpr TColor kCorDosTitulos = 0xC08000;
// Pixels of search text per character of the column's display width.
constexpr int kPixelsPorCaractere = 14;

QFrame* NovoPainel(QWidget* parent, const char* nome, QFrame::Shadow relevo) {
  auto* painel = Nomeado(new QFrame(parent), nome);
  painel->setFrameShape(QFrame::Panel);
  painel->setFrameShadow(relevo);
  return painel;
}

// A column of a text type searches as text, a numeric one as a number; any other type leaves the
// kind as it was.
void DefinirTipoCampo(const TField* field) {
  if (IsTextFieldType(field->DataType())) TipoCampo = 1;
  if (IsNumericFieldType(field->DataType())) TipoCampo = 0;
}

bool AceitaNoTipo(QChar Key, int tipo) {
  const char16_t c = Key.unicode();
  if (c == 8 || c == 13 || c == 27) return true;
  if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
    return true;
  }
  if (tipo == 0) return c == u',' || c == u'.';
  return QStringView(u" \"&,-./\\_").contains(Key);
}

QChar AsciiMaiuscula(QChar c) {
  return c >= u'a' && c <= u'z' ? QChar(c.unicode() - u'a' + u'A') : c;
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

// Resumes a query's data-aware controls however the scope ends.
class ControlesSuspensos {
 public:
  explicit ControlesSuspensos(TFDQuery& query) : fQuery(query) { query.DisableControls(); }
  ~ControlesSuspensos() { fQuery.EnableControls(); }
  ControlesSuspensos(const ControlesSuspensos&) = delete;
  ControlesSuspensos& operator=(const ControlesSuspensos&) = delete;

 private:
  TFDQuery& fQuery;
};
}  // namespace

TFormL::TFormL()
    : Panel1(NovoPainel(this, "Panel1", QFrame::Sunken)),
      DBGridB(Nomeado(new TDBGrid(Panel1), "DBGridB")),
      Panel2(NovoPainel(Panel1, "Panel2", QFrame::Raised)),
      StatusBar1(Nomeado(new TStatusBar({125, 90, 50}, Panel2), "StatusBar1")),
      DsLoc(Nomeado(new TDataSource(this), "DsLoc")),
      Timer1(Nomeado(new TTimer(this), "Timer1")) {
  // A window of its own, with its own task-bar button: no parent, no tool-window flag.
  setObjectName(QStringLiteral("FormL"));
  SetCaption(QStringLiteral("Localização"));
  QFont fonte(QStringLiteral("MS Sans Serif"));
  fonte.setPixelSize(11);
  setFont(fonte);
  SetClientSize(674, 449);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  KeyPreview = true;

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

  StatusBar1->Panel(0)->SetText(QStringLiteral("Busca por CÓDIGO:"));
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
  DBGridB->OnDblClick = [this](QObject* Sender) { DBGridBDblClick(Sender); };
  DBGridB->OnKeyPress = [this](QObject* Sender, QChar& Key) { DBGridBKeyPress(Sender, Key); };
  DBGridB->OnTitleClick = [this](TColumn* Column) { DBGridBTitleClick(Column); };

  Timer1->setInterval(300);
  Timer1->OnTimer = [this](QObject* Sender) { Timer1Timer(Sender); };
  Timer1->start();

  OnShow = [this](QObject* Sender) { FormShow(Sender); };
  Escolheu = false;
}

void TFormL::TrocaTextoDaSQL(const QString& p_campo) {
  TrocaTextoSQL(QueryLoc, p_campo, kReescritaTrocaTexto, false);
}

void TFormL::FormShow(QObject*) {
  if (buscaNovamenteOnShow) OnShowDoFormL(DBGridB);
}

void TFormL::closeEvent(QCloseEvent* event) {
  FormClose();
  TForm::closeEvent(event);
}

void TFormL::FormClose() {
  // A closed query is how the caller learns that nothing was chosen.
  if (!Escolheu) QueryLoc.Close();
}

void TFormL::DBGridBTitleClick(TColumn* Column) {
  OnTitleClickDoDBGridB(Column);
  if (TField* field = Column->Field()) DBGridB->SetSelectedField(field);
}

void TFormL::OnTitleClickDoDBGridB(TColumn* Column) {
  if (Column->FieldName.isEmpty()) return;
  TrocaTextoSQL(QueryLoc, Column->FieldName, kReescritaTitulo, Column->Index() == ColAntDBGridBL);
  MostrarBusca(Column);
  if (const TField* field = Column->Field()) {
    ColAntDBGridBL = Column->Index();
    DefinirTipoCampo(field);
  }
}

void TFormL::DBGridBColEnter(QObject*) {
  TColumn* Column = DBGridB->Columns(DBGridB->SelectedIndex());
  MostrarBusca(Column);
  if (const TField* field = Column->Field()) DefinirTipoCampo(field);
}

void TFormL::MostrarBusca(TColumn* Column) {
  StatusBar1->Panel(0)->SetText(
      QStringLiteral("Busca por %1:").arg(QLocale().toUpper(Column->Title.Caption)));
  StatusBar1->Panel(1)->SetText(QString());
  if (const TField* field = Column->Field()) {
    StatusBar1->Panel(1)->SetWidth(field->DisplayWidth * kPixelsPorCaractere);
  }
}

void TFormL::AlteraSQL(TColumn* Column) {
  if (Column->FieldName.isEmpty()) return;
  TrocaTextoSQL(QueryLoc, Column->FieldName, kReescritaTeclado, false);
  if (const TField* field = Column->Field()) DefinirTipoCampo(field);
  ColAntDBGridBL = Column->Index();
}

void TFormL::DBGridBKeyPress(QObject* Sender, QChar& Key) {
  if (!AceitaNoTipo(Key, TipoCampo)) {
    Key = QChar();
    return;
  }
  if (TipoCampo == 0 && Key == u',') Key = u'.';
  TStatusPanel* busca = StatusBar1->Panel(1);
  if (Key == QChar(8)) {
    busca->SetText(busca->Text().chopped(busca->Text().isEmpty() ? 0 : 1));
  } else if (Key == u' ' && busca->Text().isEmpty()) {
    // A search text never starts with a space.
    Key = QChar();
  } else if (Key != QChar(13) && Key != QChar(27)) {
    busca->SetText(busca->Text() + AsciiMaiuscula(Key));
  }

  if (Key == QChar(13)) {
    Key = QChar();
    DBGridBDblClick(Sender);
  } else if (Key == QChar(27)) {
    Key = QChar();
    QueryLoc.Close();
    close();
  } else {
    Pesquisar();
  }
}

void TFormL::Pesquisar() {
  // The grid waits while the query reopens, and follows it again even when the reopening fails.
  const ControlesSuspensos suspensos(QueryLoc);
  QString padrao = StatusBar1->Panel(1)->Text() + u'%';
  padrao.replace(u' ', u'%');
  const TField* field = DBGridB->SelectedField();
  if (field && IsTextFieldType(field->DataType()) && field->FieldName() != u"mundes") {
    padrao.prepend(u'%');
  }
  if (DBGridB->SelectedIndex() != ColAntDBGridBL) {
    AlteraSQL(DBGridB->Columns(DBGridB->SelectedIndex()));
  }
  QueryLoc.Close();
  QueryLoc.Params()[0].Value = padrao;
  sql_OpenQuery(QueryLoc);
}

void TFormL::DBGridBDblClick(QObject*) {
  if (QueryLoc.IsEmpty()) return;
  Escolheu = true;
  SetModalResult(mrOk);
  close();
}

void TFormL::DBGridBDrawColumnCell(QObject*, const QRect& Rect, int, TColumn* Column,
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

void TFormL::Timer1Timer(QObject*) {
  QApplication::alert(this, Timer1->interval() / 2);
}
