#pragma once

#include <QList>
#include <QString>
#include <QtTest>

#include <source_location>

// A record of what a test's stand-in was shown or asked (messages, file and date requests...).
// A test that reads an entry that is not there (the first or the last of an empty record, an
// index past its end) fails there, saying so, instead of reading outside the list: a message
// that was never shown is a failure of the test, never undefined behaviour.
template <typename T>
class Zapisane : public QList<T>
{
public:
    using QList<T>::QList;
    Zapisane() = default;
    Zapisane(const QList<T> &l) : QList<T>(l) {}

    const T &first(std::source_location gdzie = std::source_location::current()) const
    {
        return wpis(0, gdzie);
    }
    const T &last(std::source_location gdzie = std::source_location::current()) const
    {
        return wpis(this->size() - 1, gdzie);
    }
    const T &constFirst(std::source_location gdzie = std::source_location::current()) const
    {
        return wpis(0, gdzie);
    }
    const T &constLast(std::source_location gdzie = std::source_location::current()) const
    {
        return wpis(this->size() - 1, gdzie);
    }
    const T &front(std::source_location gdzie = std::source_location::current()) const
    {
        return wpis(0, gdzie);
    }
    const T &back(std::source_location gdzie = std::source_location::current()) const
    {
        return wpis(this->size() - 1, gdzie);
    }
    const T &at(qsizetype i, std::source_location gdzie = std::source_location::current()) const
    {
        return wpis(i, gdzie);
    }
    const T &operator[](qsizetype i) const { return wpis(i, std::source_location::current()); }

private:
    const T &wpis(qsizetype i, const std::source_location &gdzie) const
    {
        if (i >= 0 && i < this->size())
            return QList<T>::at(i);
        const QByteArray opis = QStringLiteral("entry %1 read, but %2 recorded")
                                    .arg(i)
                                    .arg(this->size())
                                    .toUtf8();
        QTest::qFail(opis.constData(), gdzie.file_name(), int(gdzie.line()));
        static const T brak{};
        return brak;
    }
};

// Printed entry by entry when a comparison fails (found by argument-dependent lookup, since
// Qt Test's own comparison calls it unqualified).
template <typename T>
char *toString(const Zapisane<T> &zapisane)
{
    QByteArray out("(");
    for (const T &wpis : static_cast<const QList<T> &>(zapisane)) {
        char *tekst = QTest::toString(wpis);
        if (out.size() > 1)
            out += ", ";
        out += tekst ? tekst : "?";
        delete[] tekst;
    }
    out += ')';
    return qstrdup(out.constData());
}
