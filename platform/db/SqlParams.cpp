#include "platform/db/SqlParams.h"

#include <array>
#include <charconv>

namespace {
bool IsWordChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'$';
}
bool IsDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}
bool IsLineBreak(QChar c) {
  return c == u'\n' || c == u'\r';
}
// White space as the server's lexer reads it.
bool IsSpace(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\f' || IsLineBreak(c);
}

// Reads one SQL text, character by character.
class Leitor {
 public:
  explicit Leitor(QStringView sql) : fSql(sql) {}

  QChar At(qsizetype i) const { return i >= 0 && i < fSql.size() ? fSql[i] : QChar(); }
  qsizetype Size() const { return fSql.size(); }
  QStringView Mid(qsizetype from, qsizetype length) const { return fSql.mid(from, length); }

  // Past the quoted run that opens at `from`; a doubled quote stays inside, and with
  // `backslashEscapes` (E'...') so does a quote after a backslash. A string continued on a later
  // line ('a' newline 'b') is one string, in the same escape mode.
  qsizetype SkipQuoted(qsizetype from, bool backslashEscapes) const {
    const QChar quote = fSql[from];
    for (qsizetype i = from + 1; i < Size(); ++i) {
      if (backslashEscapes && fSql[i] == u'\\') {
        ++i;
      } else if (fSql[i] == quote) {
        if (At(i + 1) == quote) {
          ++i;
        } else if (const qsizetype next = Continuation(i + 1); quote == u'\'' && next > 0) {
          i = next;
        } else {
          return i + 1;
        }
      }
    }
    return Size();
  }

  // The quote that continues a string closed just before `from`: after blanks that hold a line
  // break; 0 when there is none.
  qsizetype Continuation(qsizetype from) const {
    bool lineBreak = false;
    qsizetype i = from;
    for (; IsSpace(At(i)); ++i) lineBreak = lineBreak || IsLineBreak(At(i));
    return lineBreak && At(i) == u'\'' ? i : 0;
  }

  // The server ends a line comment at either line break character.
  qsizetype SkipLineComment(qsizetype from) const {
    qsizetype i = from;
    while (i < Size() && !IsLineBreak(fSql[i])) ++i;
    return i < Size() ? i + 1 : Size();
  }

  // Block comments nest.
  qsizetype SkipBlockComment(qsizetype from) const {
    int depth = 0;
    for (qsizetype i = from; i + 1 < Size(); ++i) {
      if (fSql[i] == u'/' && fSql[i + 1] == u'*') {
        ++depth;
        ++i;
      } else if (fSql[i] == u'*' && fSql[i + 1] == u'/') {
        ++i;
        if (--depth == 0) return i + 1;
      }
    }
    return Size();
  }

  // The tag of a dollar quote opening at `from` ("$$", "$body$"); empty when there is none.
  QStringView DollarTag(qsizetype from) const {
    qsizetype i = from + 1;
    if (IsDigit(At(i))) return {};  // $1 is a parameter, not a quote
    while (At(i).isLetterOrNumber() || At(i) == u'_') ++i;
    return At(i) == u'$' ? fSql.mid(from, i - from + 1) : QStringView();
  }

  qsizetype SkipDollarQuoted(qsizetype from, QStringView tag) const {
    const qsizetype close = fSql.indexOf(tag, from + tag.size());
    return close < 0 ? Size() : close + tag.size();
  }

  qsizetype WordEnd(qsizetype from) const {
    while (IsWordChar(At(from)) && At(from) != u'$') ++from;
    return from;
  }

  qsizetype DigitsEnd(qsizetype from) const {
    while (IsDigit(At(from))) ++from;
    return from;
  }

 private:
  QStringView fSql;
};
}  // namespace

TParsedSql ParseParams(const QString& sql, TMarkers markers) {
  if (!sql.contains(u':')) return {sql, {}};
  const Leitor leitor(sql);
  TParsedSql parsed;
  parsed.text.reserve(sql.size() + 16);
  qsizetype copied = 0;  // sql is in parsed.text up to here
  qsizetype i = 0;
  while (i < leitor.Size()) {
    const QChar c = leitor.At(i);
    const QChar next = leitor.At(i + 1);
    if (c == u'\'') {
      const bool escapes =
          (leitor.At(i - 1) == u'E' || leitor.At(i - 1) == u'e') && !IsWordChar(leitor.At(i - 2));
      i = leitor.SkipQuoted(i, escapes);
    } else if (c == u'"') {
      i = leitor.SkipQuoted(i, false);
    } else if (c == u'-' && next == u'-') {
      i = leitor.SkipLineComment(i);
    } else if (c == u'/' && next == u'*') {
      i = leitor.SkipBlockComment(i);
    } else if (c == u'$' && !IsWordChar(leitor.At(i - 1)) && !leitor.DollarTag(i).isEmpty()) {
      i = leitor.SkipDollarQuoted(i, leitor.DollarTag(i));
    } else if (c == u':' && next == u':') {
      i += 2;
    } else if (c == u':' && !IsWordChar(leitor.At(i - 1)) &&
               (markers == TMarkers::Positional ? IsDigit(next)
                                                : (next.isLetter() || next == u'_'))) {
      const qsizetype end =
          markers == TMarkers::Positional ? leitor.DigitsEnd(i + 1) : leitor.WordEnd(i + 1);
      const QString name = leitor.Mid(i + 1, end - i - 1).toString();
      qsizetype index = parsed.names.indexOf(name);
      if (index < 0) {
        parsed.names.append(name);
        index = parsed.names.size() - 1;
      }
      std::array<char, 16> numero{'$'};
      const char* fim =
          std::to_chars(numero.data() + 1, numero.data() + numero.size(), index + 1).ptr;
      parsed.text += leitor.Mid(copied, i - copied);
      parsed.text += QLatin1String(numero.data(), fim - numero.data());
      copied = i = end;
    } else {
      ++i;
    }
  }
  parsed.text += leitor.Mid(copied, leitor.Size() - copied);
  return parsed;
}

QString SqlLiteral(QString text) {
  text.replace(u'\'', QStringLiteral("''"));
  if (!text.contains(u'\\')) return u'\'' + text + u'\'';
  text.replace(u'\\', QStringLiteral("\\\\"));
  return QStringLiteral("E'") + text + u'\'';
}
