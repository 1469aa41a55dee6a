#pragma once

#include <QString>

// The form in which a search compares texts, so that it ignores case and accents: upper case,
// the accented letters of Portuguese (Á À Â Ã Ä, É È Ê Ë, Í Ì Î Ï, Ó Ò Ô Õ Ö, Ú Ù Û Ü, Ç, Ñ) as
// their base letter. `feijão` and `FEIJAO` give the same text.
QString MaiusculasSemAcentos(const QString& texto);
