#pragma once
// The main-thread steps of the content check.
#include <QString>

class TForm1;

// Prepares the loading screen and starts one check in its own thread, whose steps show on f.
void StartUpdateCheck(TForm1& f);
void ShowDownloadBar(TForm1& f);
void ShowUpdateProgress(TForm1& f, float maxValue, float posValue, const QString& text);
// The error notice; its button runs the whole check again.
void ShowUpdateError(TForm1& f, const QString& lastError);
void HideUpdateProgress(TForm1& f);
// Play starts: the server key is reset and the login (or the login screen) follows.
void UpdateFinished(TForm1& f);
