#pragma once

#include <QChar>
#include <QString>

// How searches compare text, so that FEIJÃO, Feijao and feijão are the same word: the text
// composed (Unicode's NFC, so that a letter stored as its base letter and a combining mark, as
// imports often write it, is the accented letter), upper case, and the accented letters of
// Portuguese (Latin-1) as their base letter (Á À Â Ã Ä as A, É È Ê Ë as E, Í Ì Î Ï as I, Ó Ò Ô Õ Ö
// as O, Ú Ù Û Ü as U, Ç as C, Ñ as N). One composed character gives one; characters that are not
// letters are kept, so LIKE's wildcards and escapes in a pattern keep their meaning.
QString SemAcentos(const QString& texto);

// The letter is one that SemAcentos folds to its base letter.
bool LetraComAcento(QChar letra);

// The SQL expression that folds `expressao` (a text expression) exactly as SemAcentos folds
// typed text. It uses only PostgreSQL's built-in immutable functions (normalize, of PostgreSQL 13
// and later, upper, translate), so it works without extensions and an index can be built on it;
// normalize needs a database in the UTF8 encoding.
QString SqlSemAcentos(const QString& expressao);

// The text a search compares and a list orders by: `expressao` as text, cut to the 254 characters
// a search compares, folded by SqlSemAcentos. Folding after the cut: a column of at most 254
// characters is never cut, and where a longer text is cut between a letter and its combining
// mark, the letter alone folds as the accented one does.
QString SqlTextoDeBusca(const QString& expressao);

// The ORDER BY items that list a text column as a Brazilian reads it, in any collation (C
// included, where the bytes would put AÇÚCAR after AZEITE): its folded text (SqlTextoDeBusca)
// first, then the column itself, which ranks the spellings of one word (ACUCAR, AÇÚCAR) the same
// way every time. An index on these two expressions serves the order.
QString SqlOrdemDeLeitura(const QString& expressao);
