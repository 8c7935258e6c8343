#include "media/audiomanager.h"

#include "platform/exceptions.h"
#include "platform/sound.h"

#include <exception>

namespace {

// Runs body; any error leaves as an Exception with prefix before its message.
template <class F>
auto Guarded(const char16_t* prefix, F&& body) -> decltype(body()) {
    try {
        return body();
    } catch (const Exception& e) {
        throw Exception(QString::fromUtf16(prefix) + e.Message());
    } catch (const std::exception& e) {
        throw Exception(QString::fromUtf16(prefix) + QString::fromLocal8Bit(e.what()));
    }
}

// The list refuses a negative position as the runtime's list does.
void CheckIndex(int32_t index) {
    if (index < 0)
        throw EArgumentOutOfRangeException(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// ASCII letters compare without case; every other character, Cyrillic included, exactly.
bool SameText(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'a' && x <= u'z') x -= u'a' - u'A';
        if (y >= u'a' && y <= u'z') y -= u'a' - u'A';
        if (x != y) return false;
    }
    return true;
}

}  // namespace

TAudioManager::TAudioManager() {
    Guarded(u"[TAudioManager.Create] : ", [this] {
        fSoundsList.clear();
        fMute = false;
    });
}

TAudioManager::~TAudioManager() {
    for (qsizetype i = fSoundsList.size() - 1; i >= 0; --i) {
        delete fSoundsList[i];
        fSoundsList.removeAt(i);
    }
}

QString TAudioManager::StripExtension(const QString& nameExt) {
    for (qsizetype i = nameExt.size() - 1; i >= 0; --i) {
        if (nameExt[i] == u'.') return nameExt.left(i);
        if (nameExt[i] == u'/') break;
    }
    return nameExt;
}

int32_t TAudioManager::AddSound(const QString& ASoundFile) {
    return Guarded(u"[TAudioManager.AddSound] : ", [&] {
        auto* rec = new TSoundRec;
        rec->SFilename = ASoundFile;
        rec->SNameExt = ASoundFile.mid(ASoundFile.lastIndexOf(u'/') + 1);
        rec->SName = StripExtension(rec->SNameExt);
        fSoundsList.append(rec);
        return int32_t(fSoundsList.size() - 1);
    });
}

int TAudioManager::FindByName(const QString& AName) const {
    for (qsizetype i = 0; i < fSoundsList.size(); ++i)
        if (SameText(fSoundsList[i]->SName, AName)) return int(i);
    return -1;
}

void TAudioManager::DeleteSound(const QString& AName) {
    Guarded(u"[TAudioManager.DeleteSound] : ", [&] {
        const int i = FindByName(AName);
        if (i >= 0) DeleteSound(int32_t(i));
    });
}

void TAudioManager::DeleteSound(int32_t AIndex) {
    Guarded(u"[TAudioManager.DeleteSound] : ", [&] {
        CheckIndex(AIndex);
        if (AIndex >= fSoundsList.size()) return;
        delete fSoundsList[AIndex];
        fSoundsList.removeAt(AIndex);
    });
}

void TAudioManager::PlaySound(const QString& AName) {
    if (fMute) return;
    Guarded(u"[TAudioManager.PlaySound] : ", [&] {
        const int i = FindByName(AName);
        if (i >= 0) PlaySound(int32_t(i));
    });
}

void TAudioManager::PlaySound(int32_t AIndex) {
    Guarded(u"[Unknown Name] : ", [&] {
        if (fMute) return;
        CheckIndex(AIndex);
        if (AIndex >= fSoundsList.size()) return;
        // The file is looked for on every play; the sound service keeps its decoded sound.
        Sound::PlayOnce(fSoundsList[AIndex]->SFilename);
    });
}

PSoundRec TAudioManager::GetSoundFromIndex(int32_t Aindex) const {
    CheckIndex(Aindex);
    return Aindex < fSoundsList.size() ? fSoundsList[Aindex] : nullptr;
}
