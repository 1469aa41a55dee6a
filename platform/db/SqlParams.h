#pragma once

#include <QString>
#include <QStringList>

// The markers a SQL text takes: positional (:0, :1 ...) or named (:P_DTDE: a letter or an
// underscore, then letters, digits and underscores).
enum class TMarkers { Positional, Named };

// SQL text with markers, as the server takes it.
struct TParsedSql {
  QString text;  // each marker replaced by $1, $2 ... in the order of first appearance
  QStringList
      names;  // the marker names ("0", "1" ... or "P_DTDE" ...), one per parameter, in that order
};

// A repeated marker is one parameter. A colon inside a string literal, a quoted identifier, a
// comment or a dollar-quoted body is not a marker, nor is a `::` cast, nor a colon right after a
// name or a number (the array slice a[1:2]).
TParsedSql ParseParams(const QString& sql, TMarkers markers = TMarkers::Positional);

// The text as an SQL string literal that reads the same whatever the server's
// standard_conforming_strings: quotes doubled and, when the text holds backslashes, an escape
// string (E'...') with them doubled.
QString SqlLiteral(QString text);
