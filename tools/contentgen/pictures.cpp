#include "tools/contentgen/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// The colours of the form's style sheet.
const QColor kGold(0xD4, 0xAF, 0x37), kGoldDim(0x8C, 0x6D, 0x23), kInk(0x0E, 0x0B, 0x09),
    kRow(0x22, 0x1B, 0x15), kText(0xF2, 0xE8, 0xD5), kTextDim(0xA8, 0x9A, 0x80);

QFont Font(const char* family, int pixelSize, bool bold) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QImage Blank(int w, int h, bool transparent) {
    QImage img(w, h, transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    img.fill(transparent ? Qt::transparent : kInk);
    return img;
}

// Text with a dark outline, centred in rect, so that it reads on any background.
void OutlinedText(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& fill,
                  qreal outline = 3) {
    QPainterPath path;
    const QFontMetricsF fm(font);
    const qreal w = fm.horizontalAdvance(text);
    path.addText(rect.center().x() - w / 2, rect.center().y() + (fm.ascent() - fm.descent()) / 2, font, text);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 220), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

// The largest font size up to maxSize at which text fits width.
QFont FittingFont(const char* family, const QString& text, qreal width, int maxSize, bool bold) {
    for (int size = maxSize; size > 8; --size) {
        const QFont f = Font(family, size, bold);
        if (QFontMetricsF(f).horizontalAdvance(text) <= width) return f;
    }
    return Font(family, 8, bold);
}

QColor HueColour(int hue, int s, int v) {
    return QColor::fromHsv(((hue % 360) + 360) % 360, s, v);
}

// A gold frame with rounded corners just inside rect.
void Frame(QPainter& p, const QRectF& rect, const QColor& colour, qreal width, qreal radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, width));
    p.setBrush(Qt::NoBrush);
    const qreal h = width / 2;
    p.drawRoundedRect(rect.adjusted(h, h, -h, -h), radius, radius);
    p.restore();
}

void Vignette(QPainter& p, const QRectF& rect, int alpha) {
    QRadialGradient g(rect.center(), std::hypot(rect.width(), rect.height()) / 2);
    g.setColorAt(0.55, QColor(0, 0, 0, 0));
    g.setColorAt(1.0, QColor(0, 0, 0, alpha));
    p.fillRect(rect, g);
}

// A cut gem: the glyph of every item tile, in the item's own colour.
void Gem(QPainter& p, const QPointF& c, qreal r, const QColor& colour) {
    QPolygonF outer;
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 6 + i * M_PI / 3;
        outer << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(c.x() - r, c.y() - r, c.x() + r, c.y() + r);
    g.setColorAt(0, colour.lighter(170));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, colour.darker(220));
    p.setBrush(g);
    p.setPen(QPen(colour.lighter(140), 1.5));
    p.drawPolygon(outer);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    for (int i = 0; i < 6; i += 2) p.drawLine(c, outer[i]);
    p.restore();
}

}  // namespace

QImage ItemTile(int id) {
    QImage img = Blank(96, 96, false);
    QPainter p(&img);
    // A step coprime to 360 spreads neighbouring ids over the colour wheel.
    const QColor colour = HueColour(id * 97, 150, 200);
    QRadialGradient bg(QPointF(48, 40), 64);
    bg.setColorAt(0, colour.darker(300));
    bg.setColorAt(1, kInk);
    p.fillRect(img.rect(), bg);
    Gem(p, QPointF(48, 38), 22, colour);
    OutlinedText(p, QRectF(0, 62, 96, 30), QString::number(id), Font("DejaVu Sans", 22, true), kText);
    Frame(p, img.rect(), kGoldDim, 3, 8);
    return img;
}

QImage EmptySlot() {
    QImage img = Blank(96, 96, false);
    QPainter p(&img);
    QLinearGradient bg(0, 0, 0, 96);
    bg.setColorAt(0, kRow.darker(140));
    bg.setColorAt(1, kRow);
    p.fillRect(img.rect(), bg);
    Frame(p, QRectF(img.rect()), kGoldDim.darker(170), 3, 8);
    // A faint diamond marks the cell without drawing the eye.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(kGoldDim.red(), kGoldDim.green(), kGoldDim.blue(), 70), 2));
    p.drawPolygon(QPolygonF({QPointF(48, 30), QPointF(66, 48), QPointF(48, 66), QPointF(30, 48)}));
    return img;
}

// A creature standing in box (its tap zone, scaled to the picture): a hunched body, a horned
// head and glowing eyes, in a colour of its own, outlined so that it shows on the dark ridges.
void Monster(QPainter& p, const QRectF& box, const QColor& colour) {
    const qreal k = std::min(box.width() / 100, box.height() / 120);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.center().x() - 50 * k, box.bottom() - 120 * k);
    p.scale(k, k);
    const QColor body = colour.darker(260), rim = colour.lighter(120);
    p.setPen(QPen(rim, 3 / k));
    p.setBrush(body);
    QPainterPath shape;
    shape.moveTo(22, 120);
    shape.cubicTo(14, 84, 22, 52, 50, 46);
    shape.cubicTo(78, 52, 86, 84, 78, 120);
    shape.closeSubpath();
    p.drawPath(shape);
    for (int side : {-1, 1}) {
        QPainterPath horn;
        horn.moveTo(50 + side * 10, 22);
        horn.quadTo(50 + side * 26, 14, 50 + side * 24, 0);
        horn.quadTo(50 + side * 18, 14, 50 + side * 4, 16);
        p.drawPath(horn);
    }
    p.drawEllipse(QPointF(50, 32), 17, 17);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 240, 90));
    p.drawEllipse(QPointF(43, 31), 3.5, 2.5);
    p.drawEllipse(QPointF(57, 31), 3.5, 2.5);
    p.restore();
}

QImage Location(const catalog::Location& location, const QList<QRectF>& monsters) {
    constexpr int w = 712, h = 464;  // twice the main view's design size
    QImage img = Blank(w, h, false);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, HueColour(location.Hue, 110, 120));
    sky.setColorAt(0.6, HueColour(location.Hue + 20, 140, 55));
    sky.setColorAt(1, HueColour(location.Hue + 30, 160, 20));
    p.fillRect(img.rect(), sky);
    // Three ridges, each darker and nearer; their shape follows from the file name.
    QRandomGenerator rng(qHash(location.File));
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath ridge;
        const double base = h * (0.48 + 0.14 * layer);
        ridge.moveTo(0, h);
        for (int x = 0; x <= w; x += 16) {
            const double y = base - 40 * std::sin(x / (90.0 + 30 * layer) + layer * 2.1) -
                             double(rng.bounded(18 + 6 * layer));
            ridge.lineTo(x, y);
        }
        ridge.lineTo(w, h);
        ridge.closeSubpath();
        p.fillPath(ridge, HueColour(location.Hue + 10 * layer, 120, 70 - 22 * layer));
    }
    for (const QRectF& zone : monsters)
        Monster(p, QRectF(zone.x() * 2, zone.y() * 2, zone.width() * 2, zone.height() * 2),
                HueColour(int(qHash(zone.x() * 7 + zone.y())) % 360, 150, 190));
    Vignette(p, img.rect(), 200);
    if (location.Title.isEmpty()) return img;
    // The name at the top centre, the area over the level: the bottom of the view holds the silver
    // label and the target panel, the top right corner the effect icons, the middle the fight.
    const qsizetype dash = location.Title.indexOf(QStringLiteral(" — "));
    const QString area = dash < 0 ? QString() : location.Title.left(dash);
    const QString level = dash < 0 ? location.Title : location.Title.mid(dash + 3);
    const QFont areaFont = FittingFont("DejaVu Serif", area, 300, 22, true);
    const QFont levelFont = FittingFont("DejaVu Serif", level, 300, 28, true);
    const qreal areaHeight = area.isEmpty() ? 0 : QFontMetricsF(areaFont).height();
    const qreal levelHeight = QFontMetricsF(levelFont).height();
    const qreal textWidth = std::max(QFontMetricsF(areaFont).horizontalAdvance(area),
                                     QFontMetricsF(levelFont).horizontalAdvance(level));
    const QRectF band(w / 2.0 - textWidth / 2 - 40, 6, textWidth + 80, areaHeight + levelHeight + 8);
    QLinearGradient shade(band.topLeft(), band.topRight());
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(0.25, QColor(0, 0, 0, 150));
    shade.setColorAt(0.75, QColor(0, 0, 0, 150));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(band, shade);
    if (!area.isEmpty())
        OutlinedText(p, QRectF(0, 10, w, areaHeight), area, areaFont, kGoldDim.lighter(130), 4);
    OutlinedText(p, QRectF(0, 10 + areaHeight, w, levelHeight), level, levelFont, kGold, 4);
    return img;
}

QImage Boss(const catalog::Boss& boss, const QRectF& zone) {
    // The location's size, so that the picture lies over the background as the background lies in
    // the view; clear but for the boss's figure in its tap zone and its name over the head, where
    // the slots and the target panel at the bottom of the view leave it free.
    constexpr int w = 712, h = 464, nameHeight = 30;
    constexpr qreal scale = 2;  // from the design space
    const QRectF place = zone.isEmpty() ? QRectF(138, 66, 80, 100) : zone;
    const QRectF box(place.x() * scale, place.y() * scale + nameHeight, place.width() * scale,
                     std::max<qreal>(place.height() * scale - nameHeight, 40));
    QImage img = Blank(w, h, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The figure is drawn for a 160 x 170 box, fitted into the zone under the name and standing on
    // its bottom.
    const qreal k = std::min(box.width() / 160, box.height() / 170);
    p.save();
    p.translate(box.center().x() - 80 * k, box.bottom() - 170 * k);
    p.scale(k, k);
    QRadialGradient aura(QPointF(80, 80), 80);
    aura.setColorAt(0, QColor(176, 58, 46, 150));
    aura.setColorAt(1, QColor(176, 58, 46, 0));
    p.fillRect(QRectF(0, 0, 160, 170), aura);
    // A hooded figure: a robe, a head and two glowing eyes.
    QPainterPath robe;
    robe.moveTo(30, 170);
    robe.cubicTo(40, 110, 50, 80, 80, 70);
    robe.cubicTo(110, 80, 120, 110, 130, 170);
    robe.closeSubpath();
    p.fillPath(robe, QColor(20, 14, 12));
    p.setPen(QPen(kGoldDim, 3 / k));
    p.drawPath(robe);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 14, 12));
    p.drawEllipse(QPointF(80, 58), 22, 26);
    p.setBrush(QColor(255, 90, 40));
    p.drawEllipse(QPointF(72, 58), 4, 3);
    p.drawEllipse(QPointF(88, 58), 4, 3);
    p.restore();
    // The name at a size that reads in the view, kept inside the picture.
    const QFont font = FittingFont("DejaVu Serif", boss.Name, 260, 24, true);
    const qreal nameWidth = QFontMetricsF(font).horizontalAdvance(boss.Name) + 12;
    const qreal x = std::clamp(box.center().x() - nameWidth / 2, 0.0, w - nameWidth);
    const qreal head = box.bottom() - 170 * k + 30 * k;  // the top of the hood
    OutlinedText(p, QRectF(x, std::max<qreal>(0, head - nameHeight), nameWidth, nameHeight), boss.Name, font,
                 kGold, 4);
    return img;
}

QImage BarBackground() {
    QImage img = Blank(256, 16, false);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 16);
    g.setColorAt(0, QColor(8, 6, 5));
    g.setColorAt(1, kRow);
    p.fillRect(img.rect(), g);
    p.setPen(kGoldDim);
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    return img;
}

QImage Bar(QRgb colour) {
    const QColor c(colour);
    QImage img = Blank(256, 16, false);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 16);
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(0.45, c);
    g.setColorAt(1, c.darker(200));
    p.fillRect(img.rect(), g);
    p.fillRect(QRect(0, 2, 256, 2), QColor(255, 255, 255, 60));
    return img;
}

QImage TargetPlate() {
    QImage img = Blank(220, 44, false);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 44);
    g.setColorAt(0, QColor(70, 20, 16));
    g.setColorAt(1, QColor(24, 8, 6));
    p.fillRect(img.rect(), g);
    Frame(p, QRectF(img.rect()), kGold, 2, 6);
    return img;
}

QImage Cooldown() {
    QImage img = Blank(96, 96, false);
    QPainter p(&img);
    // Drawn at 0.85 opacity over the slot: a dark veil, lighter at the centre where the time sits.
    QRadialGradient g(QPointF(48, 48), 68);
    g.setColorAt(0, QColor(40, 44, 60));
    g.setColorAt(1, QColor(8, 9, 14));
    p.fillRect(img.rect(), g);
    return img;
}

QImage Mark(bool yes) {
    QImage img = Blank(48, 48, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = yes ? QColor(70, 160, 70) : QColor(0xB0, 0x3A, 0x2E);
    p.setBrush(colour.darker(250));
    p.setPen(QPen(colour, 3));
    p.drawEllipse(QRectF(3, 3, 42, 42));
    p.setPen(QPen(colour.lighter(150), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (yes) {
        p.drawPolyline(QPolygonF({QPointF(14, 25), QPointF(21, 32), QPointF(34, 16)}));
    } else {
        p.drawLine(QPointF(16, 16), QPointF(32, 32));
        p.drawLine(QPointF(32, 16), QPointF(16, 32));
    }
    return img;
}

// The word in the picture's top band: the pop-up starts 30 to 50 above the target panel and rises
// 70 more, so only its top clears the panel and the silver label above it.
QImage Popup(const QString& word, QRgb colour) {
    QImage img = Blank(100, 100, true);
    QPainter p(&img);
    const QFont font = FittingFont("DejaVu Sans", word, 94, 24, true);
    OutlinedText(p, QRectF(0, 2, 100, 28), word, font, QColor(colour), 5);
    return img;
}

QImage ShopSheet(const QList<TaggedZone>& zones) {
    using catalog::ShopHeight;
    using catalog::ShopWidth;
    QImage img = Blank(ShopWidth, ShopHeight, false);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, ShopHeight);
    bg.setColorAt(0, QColor(0x1A, 0x14, 0x10));
    bg.setColorAt(1, kInk);
    p.fillRect(img.rect(), bg);
    const QFont idFont = Font("DejaVu Sans", 13, true), buyFont = Font("DejaVu Sans", 11, true);
    for (qsizetype i = 0; i < zones.size(); ++i) {
        const TaggedZone& z = zones[i];
        // A cell spans its column (117 wide) from just below the previous row's button to its own.
        const qreal cellX = (i % 3) * 117.0 + 1, cellW = 115;
        const qreal top = i < 3 ? 2 : zones[i - 3].Bounds.bottom() + 4;
        const QRectF cell(cellX, top, cellW, z.Bounds.bottom() + 2 - top);
        p.setPen(QPen(kGoldDim, 1));
        p.setBrush(kRow);
        p.drawRoundedRect(cell, 5, 5);
        // The offer: a small item tile and its id, above the button.
        const qreal tile = std::min<qreal>(32, z.Bounds.top() - top - 6);
        if (tile > 8) {
            const QRectF t(cellX + 6, top + 3, tile, tile);
            p.drawImage(t, ItemTile(z.Id));
            OutlinedText(p, QRectF(t.right() + 4, t.top(), cell.right() - t.right() - 8, tile),
                         QStringLiteral("№ %1").arg(z.Id), idFont, kText, 2);
        }
        // The buy button exactly where the zone lies.
        QLinearGradient btn(z.Bounds.topLeft(), z.Bounds.bottomLeft());
        btn.setColorAt(0, kGold.lighter(115));
        btn.setColorAt(1, kGoldDim);
        p.setPen(QPen(kGoldDim.darker(150), 1));
        p.setBrush(btn);
        p.drawRoundedRect(z.Bounds, 4, 4);
        p.setPen(kInk);
        p.setFont(buyFont);
        p.drawText(z.Bounds, Qt::AlignCenter, QStringLiteral("Купить"));
    }
    return img;
}

namespace {

// A seamless dark texture for tiled fills: even grain, no frame, no vignette.
QImage Tile(const QString& name) {
    QImage img = Blank(128, 128, false);
    img.fill(QColor(0x1C, 0x16, 0x11));
    QPainter p(&img);
    QRandomGenerator rng(qHash(name));
    for (int i = 0; i < 700; ++i) {
        const int x = int(rng.bounded(128)), y = int(rng.bounded(128));
        p.fillRect(x, y, 1 + int(rng.bounded(2)), 1, QColor(255, 235, 200, 6 + int(rng.bounded(12))));
    }
    return img;
}

// The game's emblem: a shield with crossed blades and the title, for title art and the loading screen.
QImage Emblem(int w, int h) {
    QImage img = Blank(w, h, false);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient bg(QPointF(w / 2.0, h * 0.4), std::max(w, h) * 0.7);
    bg.setColorAt(0, QColor(0x3A, 0x24, 0x18));
    bg.setColorAt(1, kInk);
    p.fillRect(img.rect(), bg);
    const qreal s = std::min(w, h) / 400.0;  // the emblem is drawn for a 400-unit square
    p.translate(w / 2.0, h * (h > w ? 0.38 : 0.42));
    p.scale(s, s);
    p.setPen(QPen(kGoldDim, 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-120, -120), QPointF(120, 120));
    p.drawLine(QPointF(120, -120), QPointF(-120, 120));
    QPainterPath shield;
    shield.moveTo(0, -110);
    shield.cubicTo(60, -90, 90, -95, 95, -95);
    shield.cubicTo(95, 10, 60, 80, 0, 115);
    shield.cubicTo(-60, 80, -95, 10, -95, -95);
    shield.cubicTo(-90, -95, -60, -90, 0, -110);
    QLinearGradient metal(0, -110, 0, 115);
    metal.setColorAt(0, QColor(0x5A, 0x1E, 0x18));
    metal.setColorAt(1, QColor(0x24, 0x0C, 0x0A));
    p.setBrush(metal);
    p.setPen(QPen(kGold, 6));
    p.drawPath(shield);
    OutlinedText(p, QRectF(-95, -60, 190, 100), QStringLiteral("K"), Font("DejaVu Serif", 110, true), kGold,
                 4);
    p.resetTransform();
    const QString title = QStringLiteral("Korvalend");
    const QFont font = FittingFont("DejaVu Serif", title, w * 0.8, int(h > w ? w / 7 : h / 7), true);
    OutlinedText(p, QRectF(0, h * (h > w ? 0.62 : 0.80), w, QFontMetricsF(font).height()), title, font, kGold,
                 4);
    Vignette(p, img.rect(), 160);
    return img;
}

// A dim scene behind menu buttons: the location look without a caption, darker so text reads on it.
// At the main view's own size: it is loaded with the form, and a larger picture only costs start-up time.
QImage Backdrop(const QString& name) {
    const catalog::Location scene{name, QString(), int(qHash(name) % 60)};
    QImage img = Location(scene, {}).scaled(356, 232, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&img);
    p.fillRect(img.rect(), QColor(0, 0, 0, 110));
    return img;
}

// A round gold-rimmed plate with a glyph: the drawer openers (left: the menu, right: the players).
QImage ButtonIcon(const QString& name) {
    QImage img = Blank(96, 96, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient plate(QPointF(40, 36), 56);
    plate.setColorAt(0, QColor(0x3A, 0x2E, 0x22));
    plate.setColorAt(1, kInk);
    p.setBrush(plate);
    p.setPen(QPen(kGold, 4));
    p.drawEllipse(QRectF(6, 6, 84, 84));
    p.setPen(QPen(kGold, 7, Qt::SolidLine, Qt::RoundCap));
    const QString n = name.toLower();
    if (n.contains(QLatin1String("right"))) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        p.drawEllipse(QPointF(40, 38), 9, 9);
        p.drawPie(QRectF(24, 50, 32, 30), 0, 180 * 16);
        p.setBrush(kGoldDim);
        p.drawEllipse(QPointF(60, 42), 7, 7);
        p.drawPie(QRectF(48, 52, 26, 24), 0, 180 * 16);
    } else if (n.contains(QLatin1String("left")) || n.contains(QLatin1String("menu"))) {
        for (int y : {34, 48, 62}) p.drawLine(QPointF(30, y), QPointF(66, y));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        p.drawPolygon(QPolygonF({QPointF(48, 28), QPointF(68, 48), QPointF(48, 68), QPointF(28, 48)}));
    }
    return img;
}

// A class emblem of the players lists ("ClassKnight.png", ...): a medal in the class's colour with
// its weapon or mark, drawn bold so that it reads at the list's 26-point rows.
QImage ClassIcon(const QString& name) {
    const QString n = name.toLower();
    enum Kind { Admin, Knight, Assassin, Ranger, Summoner, Mage, Other };
    const struct {
        const char* Key;
        Kind What;
        QColor Colour;
    } classes[] = {
        {"admin", Admin, kGold},
        {"knight", Knight, QColor(150, 160, 175)},
        {"assasin", Assassin, QColor(176, 58, 46)},
        {"ranger", Ranger, QColor(90, 160, 70)},
        {"summoner", Summoner, QColor(150, 90, 190)},
        {"mage", Mage, QColor(70, 130, 210)},
    };
    Kind kind = Other;
    QColor colour = kGoldDim;
    for (const auto& c : classes)
        if (n.contains(QLatin1String(c.Key))) kind = c.What, colour = c.Colour;
    QImage img = Blank(64, 64, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient plate(QPointF(26, 24), 40);
    plate.setColorAt(0, colour.darker(220));
    plate.setColorAt(1, colour.darker(420));
    p.setBrush(plate);
    p.setPen(QPen(colour, 4));
    p.drawEllipse(QRectF(3, 3, 58, 58));
    const QColor ink = colour.lighter(150);
    p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
        case Admin:  // a crown
            p.setBrush(ink);
            p.drawPolygon(QPolygonF({QPointF(16, 42), QPointF(14, 22), QPointF(24, 32), QPointF(32, 18),
                                     QPointF(40, 32), QPointF(50, 22), QPointF(48, 42)}));
            break;
        case Knight:  // a sword, point up, with its guard
            p.drawLine(QPointF(32, 14), QPointF(32, 44));
            p.drawLine(QPointF(22, 38), QPointF(42, 38));
            p.drawLine(QPointF(32, 44), QPointF(32, 50));
            break;
        case Assassin:  // two crossed daggers
            p.drawLine(QPointF(19, 19), QPointF(45, 45));
            p.drawLine(QPointF(45, 19), QPointF(19, 45));
            break;
        case Ranger:  // a bow and its arrow
            p.drawArc(QRectF(14, 14, 30, 36), 270 * 16, 180 * 16);
            p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(29, 14), QPointF(29, 50));
            p.drawLine(QPointF(20, 32), QPointF(50, 32));
            break;
        case Summoner:  // a rising flame
            p.setBrush(ink);
            p.setPen(Qt::NoPen);
            {
                QPainterPath flame;
                flame.moveTo(32, 12);
                flame.cubicTo(46, 28, 46, 50, 32, 52);
                flame.cubicTo(18, 50, 18, 34, 28, 26);
                flame.cubicTo(28, 34, 32, 36, 34, 32);
                flame.cubicTo(36, 26, 34, 18, 32, 12);
                p.drawPath(flame);
            }
            break;
        case Mage:  // a star
            p.setBrush(ink);
            p.setPen(Qt::NoPen);
            {
                QPolygonF star;
                for (int i = 0; i < 10; ++i) {
                    const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 8 : 20;
                    star << QPointF(32 + r * std::cos(a), 33 + r * std::sin(a));
                }
                p.drawPolygon(star);
            }
            break;
        case Other:
            p.drawEllipse(QPointF(32, 32), 8, 8);
            break;
    }
    return img;
}

}  // namespace

QImage FormPicture(const QString& name) {
    // The name is all there is to go by: tiles repeat, class pictures get the class's emblem,
    // buttons an icon, title art and the loading screen carry the emblem, anything else is a dim
    // backdrop.
    const QString n = name.toLower();
    if (n.contains(QLatin1String("tile"))) return Tile(name);
    if (n.startsWith(QLatin1String("class"))) return ClassIcon(name);
    if (n.contains(QLatin1String("button")) || n.contains(QLatin1String("icon"))) return ButtonIcon(name);
    if (n.contains(QLatin1String("load"))) return Emblem(356, 599);  // the window's size
    if (n.contains(QLatin1String("art")) || n.contains(QLatin1String("logo"))) return Emblem(480, 300);
    return Backdrop(name);
}

}  // namespace pictures
