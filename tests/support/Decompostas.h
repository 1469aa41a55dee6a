#pragma once

// Rows of the demo database written as imports often write them: each accented letter as its
// base letter and a combining mark (U+0303 tilde, U+0301 acute, U+0327 cedilla), beside the
// demo's own composed and unaccented spellings. Added by the cluster's superuser for a suite and
// taken away after it.
namespace decompostas {
constexpr const char* kInserir =
    "insert into pro values (2100000001, 'FEIJA\u0303O CARIOCA TIPO 1 KICALDO 5KG', 11, 57, 1, 1, "
    "2, "
    "4, 6), (2100000002, 'AC\u0327U\u0301CAR CRISTAL DA BARRA 1KG', null, 57, 1, 1, 2, 4, 6);"
    "insert into marcas values (2100000001, 'Unia\u0303o');"
    "insert into par (parcod, pardes, parmuncod) values "
    "(2100000001, 'Distribuidora Pa\u0303o de Ac\u0327u\u0301car Ltda', 1);"
    "insert into forn values (2100000001);"
    "insert into secp values (2100000001, 'Pa\u0303es', 7);";
constexpr const char* kApagar =
    "delete from pro where procod >= 2100000001; delete from marcas where marcascod >= 2100000001;"
    "delete from forn where forparcod >= 2100000001; delete from par where parcod >= 2100000001;"
    "delete from secp where secpcod >= 2100000001;";
}  // namespace decompostas
