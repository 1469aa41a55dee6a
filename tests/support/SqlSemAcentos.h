#pragma once

// How a folded search condition ends: the rewrite writes
// translate(upper(cast(<expression> as varchar(254))), <accented letters>, <base letters>), and a
// test spells the letters here once, as a site's DBA copies them into an index.
#define FIM_SEM_ACENTOS                                                                                     \
  "), 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ', " \
  "'AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN')"
