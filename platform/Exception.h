#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Base of every error the program raises: one message, shown to the user as it stands.
class Exception : public std::exception {
 public:
  explicit Exception(QString message) : fMessage(std::move(message)), fUtf8(fMessage.toUtf8()) {}
  const QString& Message() const { return fMessage; }
  const char* what() const noexcept override { return fUtf8.constData(); }

 private:
  QString fMessage;
  QByteArray fUtf8;
};

// A text that does not convert to the value asked for.
class EConvertError : public Exception {
  using Exception::Exception;
};

// A failure reported by the database or its client library.
class EDatabaseError : public Exception {
  using Exception::Exception;
};

// An index outside the bounds of a list.
class EListError : public Exception {
  using Exception::Exception;
};

// A value outside the range its destination holds.
class ERangeError : public Exception {
  using Exception::Exception;
};
