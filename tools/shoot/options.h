#pragma once
// Command line of the screenshot tool.
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <stdexcept>

// One thing done to the form before the picture, in the order the command line gives.
struct ShootStep {
    enum class Kind {
        Show,
        Hide,
        Load,
        Action,
        Menu,
        Edit,
        Click,
        LongTap,
        Drag,
        Pick,
        ScrollTo,
        Message,
        MessageFile,
        AnimateMs,
        Refresh,
        Keyboard,
        Download,
        Progress,
        Resize
    };
    Kind What;
    QString Name;   // the component, action, panel, edit, payload, payload file or milliseconds
    QString Value;  // Load: the picture file; Edit: the text; Keyboard: its height; Drag: "DX,DY";
                    // Pick: the item's text; Progress: the total megabytes (Name: those done);
                    // Resize: the height (Name: the width)
};

struct ShootOptions {
    QString Out;               // the PNG to write
    QVector<ShootStep> Steps;  // in order
    QString Open;              // a side drawer to open; empty: none
    QSize Size;                // client size; invalid: the form's own
    QString DataDir;           // the content folder to use; empty: a private empty one
    bool Query = false;        // the picture is of the first input query over the form
    bool Help = false;
    // A --download step brings the content folder's files later: the form starts without them.
    bool Downloads() const;
};

class ShootUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

extern const char* const kShootUsage;

// Parses the arguments after the program name; throws ShootUsageError with the reason.
ShootOptions ParseShootOptions(const QStringList& args);
