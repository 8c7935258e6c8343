#pragma once
// Command line of the screenshot tool.
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <stdexcept>

struct ShootOptions {
    QString Out;                            // the PNG to write
    QStringList Show;                       // components made visible, with their ancestors
    QStringList Hide;                       // controls hidden after the shown ones
    QString Open;                           // a side drawer to open; empty: none
    QVector<QPair<QString, QString>> Load;  // TImage name, picture file
    QStringList Actions;                    // actions of the form run in order (travel)
    QString Menu;                           // a sub-panel of the left drawer to open; empty: none
    QSize Size;                             // client size; invalid: the form's own
    QString DataDir;                        // the content folder to use; empty: a private empty one
    bool Help = false;
};

class ShootUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

extern const char* const kShootUsage;

// Parses the arguments after the program name; throws ShootUsageError with the reason.
ShootOptions ParseShootOptions(const QStringList& args);
