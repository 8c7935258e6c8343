// contentgen: writes placeholder content (pictures, sounds, music) into a folder, under the file
// names the game loads, so that tests, screenshots and local runs have something to show.
//   contentgen OUTDIR [--forms DIR]
#include "tools/contentgen/audio.h"
#include "tools/contentgen/catalog.h"
#include "tools/contentgen/formrefs.h"
#include "tools/contentgen/pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSet>

#include <cstdio>
#include <exception>

namespace {

constexpr const char* kUsage = "usage: contentgen OUTDIR [--forms DIR]\n";

void Say(const QString& text) {
    std::fprintf(stderr, "contentgen: %s\n", text.toLocal8Bit().constData());
}

// Writes each file atomically and remembers what it wrote, so that a later source (the form
// files) does not draw over a file the game's own tables already made.
class Writer {
public:
    explicit Writer(QDir dir) : FDir(std::move(dir)) {}

    bool Has(const QString& name) const { return FWritten.contains(name.toLower()); }
    int Count() const { return int(FWritten.size()); }
    int Failures() const { return FFailures; }

    void Bytes(const QString& name, const QByteArray& data) {
        QSaveFile f(FDir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
            Say(QStringLiteral("cannot write %1: %2").arg(f.fileName(), f.errorString()));
            ++FFailures;
            return;
        }
        FWritten.insert(name.toLower());
    }
    void Image(const QString& name, const QImage& image) {
        const bool jpeg = name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
                          name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, jpeg ? "JPG" : "PNG", jpeg ? 90 : -1)) {
            Say(QStringLiteral("cannot encode %1").arg(name));
            ++FFailures;
            return;
        }
        Bytes(name, data);
    }

private:
    QDir FDir;
    QSet<QString> FWritten;
    int FFailures = 0;
};

// A stable pitch per sound name, on a pentatonic scale so that any two sound well together.
double PitchFor(const QString& name) {
    static const double scale[] = {261.6, 293.7, 329.6, 392.0, 440.0, 523.3, 587.3, 659.3, 784.0, 880.0};
    return scale[qHash(name) % (sizeof scale / sizeof scale[0])];
}

// The zones of the location's layout that target monsters (a boss has a picture of its own).
QList<QRectF> MonsterZones(const catalog::Location& location, const QList<TapZone>& zones) {
    const QString layout =
        location.Layout.isEmpty() ? QFileInfo(location.File).completeBaseName() : location.Layout;
    QSet<QString> bosses;
    for (const catalog::Boss& b : catalog::Bosses()) bosses.insert(b.Name);
    QList<QRectF> out;
    for (const TapZone& z : zones)
        if (z.Layout == layout && !bosses.contains(z.Name)) out << z.Bounds;
    return out;
}

QRectF BossZone(const catalog::Boss& boss, const QList<TapZone>& zones) {
    for (const TapZone& z : zones)
        if (z.Name == boss.Name) return z.Bounds;
    return {};
}

void WriteGameContent(Writer& w, const QList<TapZone>& zones, const FormTags& tags) {
    w.Image(QStringLiteral("0.jpg"), pictures::EmptySlot());
    for (int id : catalog::ItemPictures(tags.Ids))
        w.Image(QStringLiteral("%1.jpg").arg(id), pictures::ItemTile(id));
    for (const catalog::Location& l : catalog::Locations())
        w.Image(l.File, pictures::Location(l, MonsterZones(l, zones)));
    for (const catalog::Boss& b : catalog::Bosses()) w.Image(b.File, pictures::Boss(b, BossZone(b, zones)));
    w.Image(QStringLiteral("Fon-point-bar.jpg"), pictures::BarBackground());
    w.Image(QStringLiteral("Experience-bar.jpg"), pictures::Bar(0xFFD4AF37));
    w.Image(QStringLiteral("Health-point-bar.jpg"), pictures::Bar(0xFFB03A2E));
    w.Image(QStringLiteral("Mana-point-bar.jpg"), pictures::Bar(0xFF3A6EB0));
    w.Image(QStringLiteral("Target.jpg"), pictures::TargetPlate());
    w.Image(QStringLiteral("CDEffect.jpg"), pictures::Cooldown());
    w.Image(QStringLiteral("Shop22.jpg"), pictures::ShopSheet(tags.Zones));
    w.Image(QStringLiteral("Yes.png"), pictures::Mark(true));
    w.Image(QStringLiteral("No.png"), pictures::Mark(false));
    w.Image(QStringLiteral("hit.png"), pictures::Popup(QStringLiteral("Удар"), 0xFFF2E8D5));
    w.Image(QStringLiteral("miss.png"), pictures::Popup(QStringLiteral("Промах"), 0xFFA89A80));
    w.Image(QStringLiteral("crit.png"), pictures::Popup(QStringLiteral("Крит!"), 0xFFFF6A3D));
    w.Image(QStringLiteral("biff.png"), pictures::Popup(QStringLiteral("Бафф!"), 0xFFD4AF37));
    for (const QString& s : catalog::Sounds())
        w.Bytes(s + QStringLiteral(".wav"),
                WavTone(PitchFor(s), s.startsWith(QLatin1String("dead")) ? 400 : 180));
    for (const QString& m : catalog::Music()) w.Bytes(m, SilentMp3(3.0));
}

// A name the form stores must be a bare file name: it is joined to the data folder as it is.
bool BareName(const QString& name) {
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts for the captions
    QStringList args = app.arguments().mid(1);
    QString out, forms = QStringLiteral(KORVALEND_FORMS_DIR);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == QLatin1String("--forms")) {
            if (i + 1 >= args.size()) {
                Say(QStringLiteral("--forms needs a folder"));
                std::fputs(kUsage, stderr);
                return 2;
            }
            forms = args[++i];
        } else if (a.startsWith(QLatin1Char('-')) || !out.isEmpty()) {
            Say(QStringLiteral("unexpected argument %1").arg(a));
            std::fputs(kUsage, stderr);
            return 2;
        } else {
            out = a;
        }
    }
    if (out.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    QStringList formPictures;
    QList<TapZone> zones;
    FormTags tags;
    try {
        formPictures = PictureFilesInForms(forms);
        zones = TapZonesInForms(forms);
        tags = TagsInForms(forms);
    } catch (const std::exception& e) {
        Say(QString::fromStdString(e.what()));
        return 1;
    }
    if (!QDir().mkpath(out)) {
        Say(QStringLiteral("cannot make the folder %1").arg(out));
        return 1;
    }
    Writer w{QDir(out)};
    WriteGameContent(w, zones, tags);
    int refused = 0;
    for (const QString& name : formPictures) {
        if (!BareName(name)) {
            Say(QStringLiteral("skipped %1: not a bare file name").arg(name));
            ++refused;
        } else if (!w.Has(name)) {
            w.Image(name, pictures::FormPicture(name));
        }
    }
    if (w.Failures() > 0) {
        Say(QStringLiteral("%1 file(s) could not be written").arg(w.Failures()));
        return 1;
    }
    std::printf("contentgen: wrote %d files to %s (%lld named by the form files)\n", w.Count(),
                QDir(out).absolutePath().toLocal8Bit().constData(),
                static_cast<long long>(formPictures.size()));
    return refused > 0 ? 1 : 0;
}
