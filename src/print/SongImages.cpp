/*
 * Turns an image directive into a planned picture and decodes pictures for printing. PlanSongImage
 * reads the attributes, resolves the file against the song's folder and works out a printed size
 * in twips that keeps the proportions and fits column and page; any failure sets Problem and
 * returns early. PrintableImage decodes a file at 300 dots per inch for a printed size and keeps
 * results in a static cache under a mutex.
 */
#include "print/SongImages.h"

#include <QCache>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A natural pixel, or a length of 72 points, becomes 20 times as many twips: 72 gives 1440.
constexpr double kTwipsPerPoint = 20;

// Without a leading name= the whole trimmed value is one bare file name, with one pair of matching
// quotes stripped; otherwise each pair is kept with its name lowercased, a later duplicate
// replacing an earlier one, so src="my song.png" width=50% gives src and width.
QHash<QString, QString> ReadAttributes(const QString& value, QString& bare)
{
    QHash<QString, QString> attributes;
    const QString v = value.trimmed();
    static const QRegularExpression first(QStringLiteral(R"(^[A-Za-z_][\w-]*\s*=)"));
    if (!first.match(v).hasMatch()) {
        bare = v;
        if (bare.size() >= 2 && (bare.front() == QLatin1Char('"') || bare.front() == QLatin1Char('\'')) &&
            bare.back() == bare.front())
            bare = bare.mid(1, bare.size() - 2);
        return attributes;
    }
    static const QRegularExpression pair(
        QStringLiteral(R"re(([A-Za-z_][\w-]*)\s*=\s*(?:"([^"]*)"|'([^']*)'|(\S+)))re"));
    for (auto it = pair.globalMatch(v); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Only one value group matches; an unmatched group yields an empty string, so the
        // double-quoted text is the default.
        QString text = m.captured(2);
        if (m.capturedStart(3) >= 0)
            text = m.captured(3);
        else if (m.capturedStart(4) >= 0)
            text = m.captured(4);
        attributes.insert(m.captured(1).toLower(), text);
    }
    return attributes;
}

// A length in points or a percentage of the room; nothing when it is no number.
std::optional<double> Length(const QString& text, double room)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (t.endsWith(QLatin1Char('%'))) {
        const double n = t.chopped(1).toDouble(&ok);
        return ok && n > 0 ? std::optional<double>(room * n / 100) : std::nullopt;
    }
    // Every "pt" is removed, so "72pt" and "72" both give 1440 twips; zero, negative or unparsable
    // text gives nothing, while "50%" of a 9000-twip room gives 4500.
    const double n = QString(t).remove(QStringLiteral("pt")).toDouble(&ok);
    return ok && n > 0 ? std::optional<double>(n * kTwipsPerPoint) : std::nullopt;
}

} // namespace

SongImage PlanSongImage(const QString& value, const QString& songFolder, double columnWidth, double pageHeight)
{
    SongImage image;
    QString bare;
    const QHash<QString, QString> a = ReadAttributes(value, bare);
    const QString name = a.contains(QStringLiteral("src")) ? a.value(QStringLiteral("src")) : bare;
    image.Title = a.value(QStringLiteral("title"));
    const QString align = a.value(QStringLiteral("align")).toLower();
    image.Align = align == QLatin1String("left") ? -1 : align == QLatin1String("right") ? 1 : 0;
    // center=0 or center=false forces left alignment over any align value.
    if (a.value(QStringLiteral("center")) == QLatin1String("0") ||
        a.value(QStringLiteral("center")).toLower() == QLatin1String("false"))
        image.Align = -1;
    if (name.isEmpty()) {
        image.Problem = QStringLiteral("The image directive names no file");
        return image;
    }
    // An absolute name, or any name when there is no song folder, resolves against the working
    // directory.
    image.Path =
        QDir::cleanPath(QFileInfo(name).isAbsolute() || songFolder.isEmpty() ? QFileInfo(name).absoluteFilePath()
                                                                             : QDir(songFolder).absoluteFilePath(name));
    const QFileInfo info(image.Path);
    if (!info.exists()) {
        image.Problem = QStringLiteral("Image not found: ") + name;
        return image;
    }
    // A FIFO or a device would be waited on for ever.
    if (!info.isFile()) {
        image.Problem = QStringLiteral("Not an image file: ") + name;
        return image;
    }
    QImageReader reader(image.Path);
    const QSize natural = reader.size();
    if (!reader.canRead() || natural.isEmpty()) {
        image.Problem = QStringLiteral("Not an image file: ") + name;
        return image;
    }
    // A pixel is a point, as ChordPro sizes pictures; the attributes then size it.
    double w = natural.width() * kTwipsPerPoint, h = natural.height() * kTwipsPerPoint;
    // Example: 400 by 300 pixels is 8000 by 6000 twips, ratio 0.75; width=50% of a 9000-twip
    // column gives 4500 by 3375, and adding height=2000 limits it to about 2666.7 by 2000.
    const double ratio = h / w;
    const std::optional<double> width = Length(a.value(QStringLiteral("width")), columnWidth);
    const std::optional<double> height = Length(a.value(QStringLiteral("height")), pageHeight);
    if (width && height) {
        // Both: the largest size inside them with the picture's proportions.
        w = std::min(*width, *height / ratio);
        h = w * ratio;
    } else if (width) {
        w = *width;
        h = w * ratio;
    } else if (height) {
        h = *height;
        w = h / ratio;
    }
    if (const QString scale = a.value(QStringLiteral("scale")); !scale.isEmpty()) {
        bool ok = false;
        // "50%" halves the size and "2" doubles it; an unparsable or non-positive scale is
        // ignored.
        double f = (scale.endsWith(QLatin1Char('%')) ? scale.chopped(1) : scale).toDouble(&ok);
        if (scale.endsWith(QLatin1Char('%')))
            f /= 100;
        if (ok && f > 0) {
            w *= f;
            h *= f;
        }
    }
    // Never wider than the column nor higher than the page.
    const double fit = std::min({1.0, columnWidth / w, pageHeight / h});
    image.Width = std::max(1.0, std::floor(w * fit));
    image.Height = std::max(1.0, std::floor(h * fit));
    return image;
}

QImage PrintableImage(const QString& path, double widthTwips, double heightTwips)
{
    static QMutex mutex;
    // Decoded pictures, their cost in kilobytes: 128 MB at most.
    static QCache<QString, QImage> cache(128 * 1024);
    // Pixels at 300 per inch from 1440 twips per inch: 2880 twips gives 600 pixels, never fewer
    // than 1.
    const QSize pixels(std::max(1, int(std::ceil(widthTwips / 1440 * 300))),
                       std::max(1, int(std::ceil(heightTwips / 1440 * 300))));
    // The pixel size and modification time in the key make a new print size or an edited file
    // decode anew.
    const QString key = QStringLiteral("%1|%2x%3|%4")
                            .arg(path)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(QFileInfo(path).lastModified().toMSecsSinceEpoch());
    // The lock covers lookup, decoding and insertion together.
    QMutexLocker lock(&mutex);
    if (const QImage* known = cache.object(key))
        return *known;
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    // Smaller than printed it is drawn as it is; larger, it is brought down (an SVG is drawn
    // at the size it prints).
    if (natural.isValid() &&
        (natural.width() > pixels.width() || natural.height() > pixels.height() || reader.format() == "svg"))
        reader.setScaledSize(natural.scaled(pixels, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // The cache takes a heap copy weighed in kilobytes, at least 1 so tiny images still count
    // against the limit.
    cache.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}
