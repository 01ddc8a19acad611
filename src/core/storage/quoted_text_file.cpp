/*
 * Reads and writes quoted-line text files. ReadTextLines opens a file without following links,
 * SplitTextLines cuts its bytes into cp932-decoded lines, and SplitQuotedLine breaks each line
 * into values. JoinQuotedLine and WriteTextLines go the other way, and WriteFileAtomically writes
 * the whole content at once.
 */
#include "core/storage/quoted_text_file.h"

#include "core/storage/cp932_codec.h"
#include "core/storage/platform_file.h"
#include "core/storage/safe_file.h"

#include <QFile>

QStringList SplitQuotedLine(const QString& line)
{
    QStringList values;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        while (i < n && line[i] == u' ')
            ++i;
        QString value;
        // Text after the closing quote, up to the next comma, is dropped: `"a b"x, c` gives "a b"
        // and "c". An empty line, or one that ends in a comma, gives an empty last value.
        if (i < n && line[i] == u'"') {
            const qsizetype close = line.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            value = line.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
            while (i < n && line[i] != u',')
                ++i;
        } else {
            qsizetype comma = line.indexOf(u',', i);
            if (comma < 0)
                comma = n;
            value = line.mid(i, comma - i).trimmed();
            i = comma;
        }
        values.append(value);
        if (i >= n)
            break;
        ++i; // the comma
    }
    return values;
}

QString JoinQuotedLine(const QStringList& values)
{
    QString line;
    for (qsizetype k = 0; k < values.size(); ++k) {
        if (k > 0)
            line += u',';
        QString value = values[k];
        // A comma inside a value can stay, because reading a quoted value stops only at a double
        // quote.
        value.replace(u'"', u'\'');
        line += u'"' + value + u'"';
    }
    return line;
}

QStringList SplitTextLines(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype start = 0;
    // A final LF ends the loop without adding an empty line, so "a\r\nb\n" gives "a" and "b".
    // Empty content gives no lines at all.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        qsizetype stop = end;
        if (stop > start && bytes[stop - 1] == '\r')
            --stop;
        lines.append(Cp932::decode(bytes.constData() + start, stop - start));
        start = next;
    }
    return lines;
}

std::optional<QStringList> ReadTextLines(const QString& path)
{
    QFile file;
    if (!OpenFileNoFollow(file, path, QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A read that fails part-way must not pass for shorter content, so the device error is checked
    // after readAll.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return SplitTextLines(bytes);
}

IoResult WriteTextLines(const QString& path, const QStringList& lines)
{
    QByteArray content;
    for (const QString& line : lines) {
        content += Cp932::encode(line);
        content += "\r\n";
    }
    return WriteFileAtomically(path, content);
}
