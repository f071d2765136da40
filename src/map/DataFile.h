#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The map's own data files: an 8-byte tag, then a zlib stream with the 4-byte length prefix of
// qCompress; inside, little-endian numbers and variable-length integers (7 bits a byte, low
// first; signed ones zigzag-coded). tools/README.md describes both files.
namespace map
{

// Reads and unpacks a data file; an empty result and a message when it cannot.
QByteArray readDataFile(const QString &path, const char (&tag)[9], QString *error);

// Reads the payload of a data file with bounds checks: once anything is out of range every
// later read gives 0 and ok() stays false, so a damaged file ends in a message, not a crash.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray &data) : m_data(data) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    qsizetype remaining() const { return m_data.size() - m_pos; }

    quint8 u8();
    quint16 u16();
    quint32 u32();
    qint32 i32() { return qint32(u32()); }
    quint64 varint();
    qint64 svarint();
    QString text();
    // A count of items that each take at least minBytes: refused when the rest of the data
    // cannot hold them, so a damaged count never makes a huge allocation.
    quint32 count(qsizetype minBytes = 1);
    void fail() { m_ok = false; }

private:
    const QByteArray &m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

} // namespace map
