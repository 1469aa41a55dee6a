#pragma once

#include <QChar>
#include <QString>

// How searches compare text, so that FEIJÃO, Feijao and feijão are the same word: upper case,
// and the accented letters of Portuguese (Latin-1) as their base letter (Á À Â Ã Ä as A, É È Ê Ë
// as E, Í Ì Î Ï as I, Ó Ò Ô Õ Ö as O, Ú Ù Û Ü as U, Ç as C, Ñ as N). One character gives one,
// so positions in the folded text are positions in the text; characters that are not letters are
// kept, so LIKE's wildcards and escapes in a pattern keep their meaning.
QString SemAcentos(const QString& texto);

// The letter is one that SemAcentos folds to its base letter.
bool LetraComAcento(QChar letra);

// The SQL expression that folds `expressao` (a text expression) exactly as SemAcentos folds
// typed text. It uses only PostgreSQL's built-in immutable functions (translate, upper), so it
// works without extensions, whatever the database's locale, and an index can be built on it.
QString SqlSemAcentos(const QString& expressao);
