#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <QVector>

// The grid of every report window: rows of texts only (the grid is the report's whole state; the
// copy and the search read it), an optional title row, an optional fixed first column drawn like
// the title row, rows that may be shaded, and a highlight that runs over a range of columns of
// the current row.
namespace reports
{

struct WierszRaportu {
    QStringList komorki;
    bool cien = false; // drawn in the fixed cells' colour
};

class ModelRaportu : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModelRaportu(int kolumny, QObject *parent = nullptr);

    // Titles empty: the grid has no title row.
    void ustawTytuly(const QStringList &tytuly);
    const QStringList &tytuly() const { return m_tytuly; }
    void ustaw(QVector<WierszRaportu> wiersze);
    void wyczysc() { ustaw({}); }
    const QVector<WierszRaportu> &wiersze() const { return m_wiersze; }
    QString tekst(int wiersz, int kolumna) const;
    void ustawStalaKolumne(bool stala) { m_stalaKolumna = stala; }
    bool stalaKolumna() const { return m_stalaKolumna; }
    // Columns whose cells (and title) are centred or aligned left; others keep the default.
    void ustawWyrownanie(int kolumna, Qt::Alignment a) { m_wyrownanie[kolumna] = a; }
    // Title flags may add Qt::TextWordWrap, so that a title takes two lines of a high title row.
    void ustawWyrownanieTytulu(int kolumna, int flagi) { m_wyrownanieTytulu[kolumna] = flagi; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    int m_kolumny;
    QStringList m_tytuly;
    QVector<WierszRaportu> m_wiersze;
    bool m_stalaKolumna = false;
    QHash<int, Qt::Alignment> m_wyrownanie;
    QHash<int, int> m_wyrownanieTytulu;
};

class SiatkaRaportu : public QTableView
{
    Q_OBJECT
public:
    SiatkaRaportu(QWidget *parent, const QString &name, int kolumny);

    ModelRaportu *model() const { return m_model; }
    // The columns the highlight of a row runs over.
    void ustawZakresPodswietlenia(int odKolumny, int doKolumny);
    // Makes the row current and highlights it; when it is out of view it becomes the top row.
    // No row (-1 or out of range) clears the highlight.
    void wybierzWiersz(int wiersz);
    int biezacyWiersz() const;
    // Widths in twips; a width of 0 leaves the column as it is.
    void ustawSzerokosci(const QVector<int> &twips);

signals:
    // A click on a row or a move of the current row by the keys.
    void klikniecie();
    void podwojneKlikniecie();

private:
    ModelRaportu *m_model;
    int m_od = 0;
    int m_do = 0;
    bool m_wybieranie = false;
};

} // namespace reports
