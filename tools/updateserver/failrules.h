#pragma once
// Which content names the server is told to fail, and how: from --fail at start-up and from the
// control file (--fail-file), which is read again for every request so that a test can change
// the rules while the server runs.
#include <QHash>
#include <QString>

enum class FailMode { None, Status500, Stall };

// "NAME=500", "NAME=stall" or "NAME=ok" (ok clears a rule); false with a reason otherwise.
bool ParseFailRule(const QString& text, QString& name, FailMode& mode, QString& error);
QString FailModeText(FailMode mode);

class FailRules {
public:
    void Set(const QString& name, FailMode mode);
    void SetControlFile(const QString& path) { FControlFile = path; }
    // The rule for name: the control file's last line for it, else the start-up rule.
    FailMode For(const QString& name) const;

private:
    QHash<QString, FailMode> FFixed;
    QString FControlFile;
};
