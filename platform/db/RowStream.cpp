#include "platform/db/RowStream.h"

#include "platform/db/PgText.h"
#include "platform/db/SqlParams.h"

#include <libpq-fe.h>

#include <vector>

namespace {
void clear(PGresult* result) {
  if (result) PQclear(result);
}
void freeCancel(PGcancel* cancel) {
  if (cancel) PQfreeCancel(cancel);
}
QString ConnectionError(PGconn* conn) {
  return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}
}  // namespace

TRowStream::TRowStream(PGconn* conn)
    : fConn(conn), fRow(nullptr, clear), fCancel(conn ? PQgetCancel(conn) : nullptr, freeCancel) {}

TRowStream::~TRowStream() {
  if (fRunning) {
    Cancel();
    Drain();
  }
}

void TRowStream::Open(const QString& sql, const std::function<Variant(const QString&)>& valueOf) {
  if (!fConn || PQstatus(fConn) != CONNECTION_OK) {
    throw EDatabaseError(QStringLiteral("Sem conexão com o banco de dados"));
  }
  const TParsedSql parsed = ParseParams(sql, TMarkers::Named);
  std::vector<pgtext::TParamText> texts;
  texts.reserve(parsed.names.size());
  for (const QString& name : parsed.names) texts.push_back(pgtext::ParamText(valueOf(name)));
  std::vector<Oid> types;
  std::vector<const char*> values;
  for (const pgtext::TParamText& text : texts) {
    types.push_back(text.type);
    values.push_back(text.null ? nullptr : text.text.constData());
  }
  if (!PQsendQueryParams(fConn, parsed.text.toUtf8().constData(), int(texts.size()), types.data(),
                         values.data(), nullptr, nullptr, 0) ||
      !PQsetSingleRowMode(fConn)) {
    const QString reason = ConnectionError(fConn);
    Drain();
    throw EDatabaseError(QStringLiteral("Erro na abertura da consulta: %1").arg(reason));
  }
  fRunning = true;
  // A cancel that came while the query was on its way reaches the server now.
  if (fCanceled) Cancel();
}

bool TRowStream::Next() {
  if (!fRunning) return false;
  // Rows the server sent before it saw the cancel are not handed out.
  if (fCanceled) {
    Drain();
    throw ECanceled(QStringLiteral("Consulta cancelada"));
  }
  fRow.reset(PQgetResult(fConn));
  const ExecStatusType status = fRow ? PQresultStatus(fRow.get()) : PGRES_FATAL_ERROR;
  if (status == PGRES_SINGLE_TUPLE) return true;
  if (status == PGRES_TUPLES_OK) {
    // The end: the metadata stays readable for an empty result.
    Drain();
    return false;
  }
  const QString reason =
      fRow ? QString::fromUtf8(PQresultErrorMessage(fRow.get())).trimmed() : ConnectionError(fConn);
  Drain();
  if (fCanceled) throw ECanceled(QStringLiteral("Consulta cancelada"));
  throw EDatabaseError(QStringLiteral("Erro na consulta: %1").arg(reason));
}

void TRowStream::Cancel() {
  fCanceled = true;
  if (!fCancel) return;
  char reason[256];
  PQcancel(fCancel.get(), reason, sizeof reason);
}

void TRowStream::Drain() {
  // The connection takes a new query only once every result of this one has been read.
  while (PGresult* rest = PQgetResult(fConn)) PQclear(rest);
  fRunning = false;
}

int TRowStream::FieldCount() const {
  return fRow ? PQnfields(fRow.get()) : 0;
}

QString TRowStream::FieldName(int column) const {
  return QString::fromUtf8(PQfname(fRow.get(), column));
}

std::string_view TRowStream::Value(int column) const {
  return {PQgetvalue(fRow.get(), 0, column), size_t(PQgetlength(fRow.get(), 0, column))};
}

bool TRowStream::IsNull(int column) const {
  return PQgetisnull(fRow.get(), 0, column);
}
