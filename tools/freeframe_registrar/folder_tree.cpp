#include "folder_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ztr::freeframe_registrar {

namespace {

const QString kRoot = QStringLiteral("/");

// The mount table writes a blank, a tab, a line feed and a backslash in a path as octal escapes.
QString Unescaped(const QByteArray& field) {
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(static_cast<char>(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromLocal8Bit(out);
}

// Where the disks of the machine are mounted: the file systems on block devices, whose mount
// point is a folder (a file bound into a container from a disk is none).
QStringList DiskMountPoints() {
    QStringList points;
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly)) {
        return points;
    }
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2 || !fields[0].startsWith("/dev/")) {
            continue;
        }
        const QString point = Unescaped(fields[1]);
        if (QFileInfo(point).isDir()) {
            points.append(point);
        }
    }
    return points;
}

}  // namespace

std::vector<FolderItem> FolderItemsFor(const QString& folder) {
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    std::vector<FolderItem> items{{kRoot, 0, FolderKind::kPathComponent}};
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        items.push_back({name, static_cast<int>(items.size()), FolderKind::kPathComponent});
    }
    const int below = static_cast<int>(items.size());
    // Without QDir::Hidden the names beginning with "." stay out.
    const QStringList names =
        QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        items.push_back({name, below, FolderKind::kSubFolder});
    }
    return items;
}

QString FolderOfItem(const std::vector<FolderItem>& items, std::size_t index) {
    if (index >= items.size()) {
        return {};
    }
    QStringList names;
    for (std::size_t i = 1; i < items.size() && i <= index; ++i) {
        if (items[i].kind == FolderKind::kPathComponent) {
            names.append(items[i].text);
        }
    }
    if (items[index].kind == FolderKind::kSubFolder) {
        names.append(items[index].text);
    }
    return kRoot + names.join(QLatin1Char('/'));
}

QString CurrentFolder(const std::vector<FolderItem>& items) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == FolderKind::kPathComponent) {
            last = i;
        }
    }
    return items.empty() ? QString() : FolderOfItem(items, last);
}

QStringList BrowsingPlaces() {
    QStringList places{kRoot};
    const QString home = QDir::cleanPath(QDir::homePath());
    if (QFileInfo(home).isDir()) {
        places.append(home);
    }
    places.append(DiskMountPoints());
    places.removeDuplicates();
    return places;
}

int PlaceOf(const QStringList& places, const QString& folder) {
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    int best = -1;
    for (int i = 0; i < places.size(); ++i) {
        const QString& place = places[i];
        const bool holds = place == kRoot || path == place || path.startsWith(place + kRoot);
        if (holds && (best < 0 || place.size() > places[best].size())) {
            best = i;
        }
    }
    return best;
}

}  // namespace ztr::freeframe_registrar
