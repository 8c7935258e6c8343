#pragma once
// The sound manager: a list of sound files played by name or position, once, without waiting for
// the end. Every operation (but the mute switches and the look-ups) wraps an error raised inside it
// into an Exception whose message starts with the operation's prefix. Main thread only.
#include "ui/component.h"

#include <QList>
#include <QString>

#include <cstdint>

struct TSoundRec {
    QString SFilename;  // the path as added
    QString SName;      // file name without folder and last extension: the key of the name forms
    QString SNameExt;   // file name without folder
    int32_t SID = 0;    // unused
};
using PSoundRec = TSoundRec*;

class TAudioManager : public TObject {
public:
    TAudioManager();
    ~TAudioManager() override;
    QString ClassName() const override { return QStringLiteral("TAudioManager"); }

    // Position of the new entry. The file is not opened here.
    int32_t AddSound(const QString& ASoundFile);
    // The first entry whose name matches (ASCII letters folded, all else exact); none: nothing.
    void DeleteSound(const QString& AName);
    void DeleteSound(int32_t AIndex);
    void PlaySound(const QString& AName);
    void PlaySound(int32_t AIndex);
    void Mute() { fMute = true; }
    void UnMute() { fMute = false; }
    bool Muted() const { return fMute; }
    // nullptr at or above the count; a negative position raises the list's index error.
    PSoundRec GetSoundFromIndex(int32_t Aindex) const;
    int32_t SoundsCount() const { return int32_t(fSoundsList.size()); }
    PSoundRec Sounds(int32_t Aindex) const { return GetSoundFromIndex(Aindex); }

    // The name without its last extension, as SName is made from SNameExt.
    static QString StripExtension(const QString& nameExt);

private:
    int FindByName(const QString& AName) const;
    QList<PSoundRec> fSoundsList;
    bool fMute = false;
};
