#pragma once

// How a folded search condition ends: the rewrite writes
// translate(upper(normalize(cast(<expression> as varchar(254)), NFC)), <accented letters>, <base
// letters>), and a test spells the letters here once, as a site's DBA copies them into an index.
#define FIM_SEM_ACENTOS                                                                                           \
  ", NFC)), 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ', " \
  "'AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN')"
// The whole folded text of an expression, as the rewrite writes it.
#define DOBRADA(expressao) \
  "translate(upper(normalize(cast(" expressao " as varchar(254))" FIM_SEM_ACENTOS
