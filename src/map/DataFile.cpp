/*
 * Reads a map data file into memory and decodes its payload. readDataFile checks the 8-byte tag
 * and the 4-byte length prefix before handing the rest to qUncompress, then compares the unpacked
 * size with that prefix. ByteReader then walks the payload front to back: every read advances one
 * shared position, and a failure flag, once set, makes every later read give 0.
 */
#include "map/DataFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace map
{

QByteArray readDataFile(const QString &path, const char (&tag)[9], QString *error)
{
    auto failWith = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), why);
        return QByteArray();
    };
    QFile f(path);
    if (!f.exists())
        return failWith(QStringLiteral("brak pliku"));
    if (!f.open(QIODevice::ReadOnly))
        return failWith(QStringLiteral("nie można otworzyć pliku (%1)").arg(f.errorString()));
    const QByteArray raw = f.readAll();
    // Fewer than 16 bytes cannot hold the tag, the length prefix and a compressed stream.
    if (raw.size() < 16 || std::memcmp(raw.constData(), tag, 8) != 0)
        return failWith(QStringLiteral("to nie jest plik danych mapy"));
    const QByteArray packed = raw.mid(8);
    // qUncompress trusts the length prefix; refuse absurd ones before it allocates.
    const auto *p = reinterpret_cast<const uchar *>(packed.constData());
    // The prefix is big-endian, as qCompress writes it, unlike the little-endian payload.
    const quint32 expected =
        (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
    if (expected == 0 || expected > 256u * 1024 * 1024)
        return failWith(QStringLiteral("plik jest uszkodzony"));
    QByteArray data = qUncompress(packed);
    // A size other than the prefix means a truncated or altered stream.
    if (data.isEmpty() || quint32(data.size()) != expected)
        return failWith(QStringLiteral("plik jest uszkodzony"));
    return data;
}

quint8 ByteReader::u8()
{
    // The failure sticks: after one read past the end every later read returns 0 without moving.
    if (!m_ok || m_pos >= m_data.size()) {
        m_ok = false;
        return 0;
    }
    return quint8(m_data[m_pos++]);
}

quint16 ByteReader::u16()
{
    // The low byte is read in its own statement because C++ leaves the evaluation order of the
    // operands of | unspecified.
    const quint16 lo = u8();
    return quint16(lo | (quint16(u8()) << 8));
}

quint32 ByteReader::u32()
{
    const quint32 lo = u16();
    return lo | (quint32(u16()) << 16);
}

quint64 ByteReader::varint()
{
    quint64 value = 0;
    // Seven bits per byte, low group first, with the high bit set while more bytes follow: 0xAC
    // 0x02 gives 0x2C | (2 << 7) = 300. A value still continuing after ten bytes fails.
    for (int shift = 0; shift < 64; shift += 7) {
        const quint8 b = u8();
        if (!m_ok)
            return 0;
        value |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80))
            return value;
    }
    m_ok = false;
    return 0;
}

qint64 ByteReader::svarint()
{
    const quint64 v = varint();
    // Zigzag decoding: 0, 1, 2, 3 give 0, -1, 1, -2.
    return (v & 1) ? -qint64(v >> 1) - 1 : qint64(v >> 1);
}

QString ByteReader::text()
{
    const quint64 n = varint();
    // The length is checked against the bytes left before any string is made.
    if (!m_ok || n > quint64(remaining())) {
        m_ok = false;
        return {};
    }
    const QString s = QString::fromUtf8(m_data.constData() + m_pos, qsizetype(n));
    m_pos += qsizetype(n);
    return s;
}

quint32 ByteReader::count(qsizetype minBytes)
{
    const quint64 n = varint();
    // For example, with 10 bytes left and minBytes 3, any count above 3 fails.
    if (!m_ok || minBytes <= 0 || n > quint64(remaining() / minBytes)) {
        m_ok = false;
        return 0;
    }
    return quint32(n);
}

} // namespace map
