/*
 * Checks how ParseParams turns SQL with colon markers into text for a PostgreSQL server, with $1,
 * $2 and so on in their place. Each row of the table pairs an input with the rewritten text and
 * the marker names, and the one parameterised test parses the input once and compares both
 * results. Many rows put a colon inside a literal, a comment, a cast or a slice, where it must
 * pass through untouched.
 */
#include "platform/db/SqlParams.h"

#include <gtest/gtest.h>

namespace {
struct Marcadores {
  const char* sql;
  const char* enviado;
  // Names without the colon, the one at index i belonging to $i+1; empty when the text has no
  // marker.
  QStringList nomes;
};

void PrintTo(const Marcadores& m, std::ostream* os) {
  *os << m.sql;
}

class ParseParamsTest : public ::testing::TestWithParam<Marcadores> {};

TEST_P(ParseParamsTest, MarkersBecomeServerParametersInOrderOfFirstAppearance) {
  const TParsedSql parsed = ParseParams(QString::fromUtf8(GetParam().sql));
  EXPECT_EQ(parsed.text, QString::fromUtf8(GetParam().enviado));
  EXPECT_EQ(parsed.names, GetParam().nomes);
}

// A marker takes all its digits: :10 is one name, not :1 followed by a 0. The colons in x::text
// and a[1:2] are a cast and a slice, so they stay.
INSTANTIATE_TEST_SUITE_P(
    Textos, ParseParamsTest,
    ::testing::Values(
        Marcadores{
            "select * from par where parcod =:0", "select * from par where parcod =$1", {"0"}},
        Marcadores{"select 1 where x::text = :0", "select 1 where x::text = $1", {"0"}},
        Marcadores{"select ':0', :0", "select ':0', $1", {"0"}},
        Marcadores{"select 'it''s :1', :0", "select 'it''s :1', $1", {"0"}},
        Marcadores{"select E'\\' :1', :0", "select E'\\' :1', $1", {"0"}},
        Marcadores{"select \"a:1\"\"b\" from t where c = :0",
                   "select \"a:1\"\"b\" from t where c = $1",
                   {"0"}},
        Marcadores{"select 1 -- :1\n, :0", "select 1 -- :1\n, $1", {"0"}},
        Marcadores{"select 1 -- :1\r, :0", "select 1 -- :1\r, $1", {"0"}},
        // A string continued on the next line keeps the escape mode of E'...'.
        Marcadores{"select E'a'\n'\\' :1', :0", "select E'a'\n'\\' :1', $1", {"0"}},
        Marcadores{"/* :1 /* :2 */ :3 */ select :0", "/* :1 /* :2 */ :3 */ select $1", {"0"}},
        Marcadores{"select $$ :1 $$, $f$ :2 $f$, :0", "select $$ :1 $$, $f$ :2 $f$, $1", {"0"}},
        Marcadores{"select a[1:2] from t where b = :0", "select a[1:2] from t where b = $1", {"0"}},
        // A repeated marker is one parameter; names are kept, numbering is by appearance.
        Marcadores{"select :1, :0, :1", "select $1, $2, $1", {"1", "0"}},
        Marcadores{"select :10, :1", "select $1, $2", {"10", "1"}},
        Marcadores{"select 1", "select 1", {}}));
}  // namespace
