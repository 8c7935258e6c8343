#pragma once
// The main-thread steps of the content check.
#include <QString>

// Prepares the loading screen and starts one check in its own thread.
void StartUpdateCheck();
void ShowDownloadBar();
void ShowUpdateProgress(float maxValue, float posValue, const QString& text);
// The error notice; its button runs the whole check again.
void ShowUpdateError(const QString& lastError);
void HideUpdateProgress();
// Play starts: the server key is reset and the login (or the login screen) follows.
void UpdateFinished();
