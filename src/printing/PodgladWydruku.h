#pragma once

#include "core/DrukujTekst.h"
#include "printing/DokumentDrukarki.h"

#include <QDialog>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

class QFrame;
class QLabel;
class QPainter;
class QScrollBar;
class QToolButton;

namespace printing
{

// A document the print preview shows: its page count and its page operation PDT on the preview
// surface or on the printer.
class DokumentPodgladu
{
public:
    virtual ~DokumentPodgladu() = default;
    virtual int IloscStron() const = 0;
    // Twips added to the vertical scroll range.
    virtual int dodatekPionowy() const = 0;
    virtual QString tytul() const = 0;
    // The document type whose printer the window takes and preselects in its printer choice
    // (1 lists, 2 luggage labels, 3 parcel labels), and the orientation of its paper.
    virtual int typDrukarki() const { return 1; }
    virtual QPageLayout::Orientation orientacja() const { return QPageLayout::Portrait; }
    // Where its pages begin on the printer's paper.
    virtual DokumentDrukarki::Poczatek poczatek() const
    {
        return DokumentDrukarki::Poczatek::ObszarWydruku;
    }
    // The page label: the page shown, a slash and the page count (1/3).
    virtual QString etykietaStron(int nrStrony, int iloscStron) const
    {
        return QStringLiteral("%1/%2").arg(nrStrony).arg(iloscStron);
    }
    // Lays the pages out on the paper of the printer `drukarka`, which the window prints on
    // from now (the one it opens with, then each one chosen in it): the page count may change.
    virtual void naDrukarce(const QString &drukarka) { Q_UNUSED(drukarka); }
    // Before pages od to doStrony go to the printer: what the operator must hear first.
    virtual void przedDrukiem(const QString &drukarka, int od, int doStrony)
    {
        Q_UNUSED(drukarka);
        Q_UNUSED(od);
        Q_UNUSED(doStrony);
    }
    // Page Rec on the preview surface at state().SkalaWydruku, as the job draws it on paper
    // (see rysujPodglad); the surface is white.
    virtual void PDT(int Rec, core::CelPaintera &podglad) = 0;
    // Page Rec on the printer at zoom 1; the job ends after the last page and after a page
    // printed alone. False with *blad when the page could not be printed.
    virtual bool PDT(int Rec, DokumentDrukarki &drukarka, bool samaStrona, QString *blad) = 0;
};

// Where the document's job lays its pages on the paper of the printer `drukarka`, the printer
// set up as the job sets it up; with no such printer, the printer's (or A4) paper in the
// document's orientation, drawn from its corner, no reach known.
core::StronaZadania stronaPodgladu(const QString &drukarka, const DokumentPodgladu &dokument);

// Page `strona` of the document as the preview shows it: on a painter whose surface shows the
// paper `s` at state().SkalaWydruku, white, the page drawn through the job's own layout, moved
// and fitted as the job moves and fits it, so that every text lies where the job prints it.
void rysujPodglad(DokumentPodgladu &dokument, int strona, const core::StronaZadania &s,
                  QPainter &p);

// "Podgląd wydruku": one document page by page at a zoom of 0.5 to 2.0, printed page by page or
// whole on the printer of the document's type (or the one chosen in the window, for this window
// only).
class PodgladWydruku : public QDialog
{
    Q_OBJECT
public:
    // Sets the zoom to 1.0, takes the document's printer and lays the document out on its
    // paper, sizes the surface and draws page 1.
    explicit PodgladWydruku(DokumentPodgladu &dokument, QWidget *parent = nullptr);
    ~PodgladWydruku() override;

    QFrame *SSPanel1;
    QToolButton *SSCommand1, *SSCommand2, *SSCommand3, *SSCommand4, *SSCommand5, *SSCommand6,
        *SSCommand7, *SSCommand12;
    QLabel *Label1;
    QFrame *Line1;
    QScrollBar *Pio, *Poz;
    QLabel *Picture1;
    QFrame *Picture2;

    int NrStrony() const { return m_nrStrony; }
    int IloscStron() const { return m_iloscStron; }
    QString drukarka() const { return m_drukarka; }
    QSizeF stronaTwips() const { return m_strona; }
    const core::StronaZadania &stronaZadania() const { return m_stronaZadania; }

    void SSCommand1_Click();
    void SSCommand2_Click();
    void SSCommand3_Click();
    void SSCommand4_Click();
    void SSCommand5_Click();
    void SSCommand6_Click();
    void SSCommand7_Click();
    void SSCommand12_Click();
    // Places the toolbar, the scroll bars and the page for the window's size, with the scroll
    // ranges.
    void Form_Resize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;

private:
    void rysuj();
    void zmienRozmiar();
    void przesun();
    void etykieta();
    // The page count of the document laid out for the window's printer, the page shown within
    // it, and the page buttons for both.
    void ustawStrony();
    void drukuj(int od, int doStrony, bool samaStrona);
    // Where the job lays its pages on the printer's paper, the paper in the document's
    // orientation (stronaPodgladu).
    void ustawStrone();

    DokumentPodgladu &m_dokument;
    int m_nrStrony = 1;
    int m_iloscStron = 0;
    QString m_drukarka;
    QSizeF m_strona;
    core::StronaZadania m_stronaZadania;
};

} // namespace printing
