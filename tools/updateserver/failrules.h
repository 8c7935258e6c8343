#pragma once
// Which content names the server is told to fail, and how: from --fail at start-up and from the
// control file (--fail-file), which is read again for every request so that a test can change
// the rules while the server runs.
#include <QHash>
#include <QString>

// Stall: half the body, then silence. Endless: a body without a length that never ends.
// Trickle: the body one byte every kTrickleIntervalMs.
enum class FailMode { None, Status500, Stall, Endless, Trickle };
constexpr int kTrickleIntervalMs = 100;

// "NAME=500", "NAME=stall", "NAME=endless", "NAME=trickle" or "NAME=ok" (ok clears a rule); false
// with a reason otherwise.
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
