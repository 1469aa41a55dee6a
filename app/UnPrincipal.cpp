#include "app/UnPrincipal.h"

#include "common/UnDM.h"
#include "platform/SysUtils.h"
#include "platform/ui/Application.h"

#include <QVBoxLayout>

QString Servidor;
QString Porta;
QString Usuario;
QString Senha;
QString Banco;

TFormControleInventario::TFormControleInventario() : DTAte(new TDateTimePicker(this)) {
  setObjectName(QStringLiteral("FormControleInventario"));
  SetCaption(QStringLiteral("Controle de inventário"));
  SetClientSize(946, 430);
  DTAte->setObjectName(QStringLiteral("DTAte"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DTAte);
  layout->addStretch();
  // A failed start-up is shown in the default error box; the window opens all the same.
  Dispatch([this] { FormCreate(this); });
}

void TFormControleInventario::FormCreate(QObject*) {
  IniciarSessao();
  DTAte->SetDateTime(QDateTime::currentDateTime());
}

void TFormControleInventario::IniciarSessao() {
  Servidor = ParamStr(1);
  Porta = ParamStr(2);
  Usuario = ParamStr(3);
  Senha = ParamStr(4);
  Banco = ParamStr(5);
  CodigoEmpresaLogada = StrToInt(ParamStr(6));
  CodigoFuncionarioLogado = StrToInt(ParamStr(7));

  TFDConnection& conexao = DM->FDConnection1;
  conexao.Close();
  conexao.DriverName = QStringLiteral("PG");
  conexao.SetParam(QStringLiteral("server"), Servidor);
  conexao.SetParam(QStringLiteral("port"), Porta);
  conexao.SetParam(QStringLiteral("user_name"), Usuario);
  conexao.SetParam(QStringLiteral("password"), Senha);
  conexao.SetParam(QStringLiteral("database"), Banco);
  conexao.Open();
}
