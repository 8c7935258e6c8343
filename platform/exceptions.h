#pragma once
// Error classes of the runtime. Reports show "ClassName: Message" where the system needs the
// class name (the update error text, the connection-closed test), so every class names itself.
#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toStdString()) {}
    const QString& Message() const { return FMessage; }
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    QString FMessage;
    std::string FUtf8;
};

#define KORVALEND_EXCEPTION(Name, Base)                                      \
    class Name : public Base {                                               \
    public:                                                                  \
        using Base::Base;                                                    \
        QString ClassName() const override { return QStringLiteral(#Name); } \
    }

KORVALEND_EXCEPTION(EConvertError, Exception);  // a text that is no number
KORVALEND_EXCEPTION(EFileNotFoundException, Exception);
KORVALEND_EXCEPTION(EFOpenError, Exception);      // a file that cannot be opened
KORVALEND_EXCEPTION(EFCreateError, Exception);    // a file that cannot be created
KORVALEND_EXCEPTION(EReadError, Exception);       // a file opened but not read to its end
KORVALEND_EXCEPTION(EWriteError, Exception);      // a file or stream that refused a write
KORVALEND_EXCEPTION(EInvalidGraphic, Exception);  // a picture that cannot be decoded
KORVALEND_EXCEPTION(EArgumentOutOfRangeException, Exception);
KORVALEND_EXCEPTION(EInvalidOperation, Exception);

// "ClassName: Message" for any exception; std exceptions report their dynamic type's role.
QString ExceptionText(const std::exception& e);
// A report's text cut to about a screenful (1,000 characters): a message of megabytes would take
// the message box minutes to lay out.
QString BoundedReportText(const QString& text);
