/*
 * Writes a picture as a GIF file. zapiszGif removes any old file, checks the size against the GIF
 * limit, reduces the picture to an 8-bit indexed palette without dithering, and opens a QSaveFile
 * so the target name appears only on commit. zapiszDoPliku then drives giflib: a screen descriptor
 * carrying the palette padded to a power of two, one image descriptor for the whole picture, and
 * one EGifPutLine per scan line. Every byte giflib produces goes through dopisz into that
 * QSaveFile.
 */
#include "publishing/ZapisGif.h"

#include <QFile>
#include <QSaveFile>

#include <gif_lib.h>

#include <memory>

namespace publishing
{

namespace
{

// GIF stores width and height in 16-bit fields, so 65535 is the largest either can be.
constexpr int kNajwiecej = 65535;

// giflib writes through this into the file being saved.
int dopisz(GifFileType *gif, const GifByteType *dane, int ile)
{
    // UserData is the QSaveFile handed to EGifOpen below. The count from QIODevice::write goes
    // back to giflib, and it is -1 on failure.
    auto *plik = static_cast<QSaveFile *>(gif->UserData);
    return int(plik->write(reinterpret_cast<const char *>(dane), ile));
}

bool zapiszDoPliku(const QImage &paleta, QSaveFile &plik, QString *blad)
{
    int kod = 0;
    // On failure nothing is opened and kod holds giflib's error, so there is no handle to close.
    GifFileType *gif = EGifOpen(&plik, &dopisz, &kod);
    if (!gif) {
        *blad = QString::fromUtf8(GifErrorString(kod));
        return false;
    }
    // Every path after a successful open ends here, so the handle is always closed and freed. An
    // error text set earlier is kept rather than replaced by the close's own error.
    const auto zamknij = [&]() {
        int k = 0;
        const bool ok = EGifCloseFile(gif, &k) == GIF_OK;
        gif = nullptr;
        if (!ok && blad->isEmpty())
            *blad = QString::fromUtf8(GifErrorString(k));
        return ok;
    };
    // gif->Error must be read before zamknij frees the handle.
    const auto niepowodzenie = [&]() {
        *blad = QString::fromUtf8(GifErrorString(gif->Error));
        zamknij();
        return false;
    };

    // A GIF palette holds a power of two of colours, at least two.
    const QVector<QRgb> kolory = paleta.colorTable();
    // Finds the smallest power of two that holds the palette, starting at 2. For example, 3
    // colours give 2 bits and 4 entries, 256 give 8 bits, and 1 colour gives 1 bit and 2 entries.
    int bity = 1;
    while ((1 << bity) < kolory.size())
        ++bity;
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> mapa(
        GifMakeMapObject(1 << bity, nullptr), &GifFreeMapObject);
    if (!mapa) {
        *blad = QStringLiteral("no colour map");
        zamknij();
        return false;
    }
    // Entries beyond the picture's own colours are filled with black.
    for (int i = 0; i < mapa->ColorCount; ++i) {
        const QRgb c = i < kolory.size() ? kolory.at(i) : qRgb(0, 0, 0);
        mapa->Colors[i] =
            GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    if (EGifPutScreenDesc(gif, paleta.width(), paleta.height(), bity, 0, mapa.get()) != GIF_OK ||
        EGifPutImageDesc(gif, 0, 0, paleta.width(), paleta.height(), false, nullptr) != GIF_OK)
        return niepowodzenie();
    for (int y = 0; y < paleta.height(); ++y) {
        // The cast is needed only because EGifPutLine takes a non-const pointer.
        auto *linia = const_cast<GifPixelType *>(paleta.constScanLine(y));
        if (EGifPutLine(gif, linia, paleta.width()) != GIF_OK)
            return niepowodzenie();
    }
    // Success also needs the close to succeed, since closing writes the GIF trailer.
    return zamknij();
}

} // namespace

bool zapiszGif(const QImage &obraz, const QString &plik, QString *blad)
{
    QString opis;
    bool ok = false;
    // The old file goes first, so after any later failure no file of that name is left.
    if (QFile::exists(plik) && !QFile::remove(plik)) {
        opis = QStringLiteral("the old file could not be removed");
    } else if (obraz.isNull() || obraz.width() > kNajwiecej || obraz.height() > kNajwiecej) {
        opis = QStringLiteral("no picture of a size a GIF can hold");
    } else {
        // Nearest colours, no diffusion: a white page must stay white, not speckled.
        const QImage paleta =
            obraz.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        QSaveFile zapis(plik);
        if (paleta.isNull() || paleta.colorCount() < 1) {
            opis = QStringLiteral("no palette");
        } else if (!zapis.open(QIODevice::WriteOnly)) {
            opis = zapis.errorString();
        } else if (!zapiszDoPliku(paleta, zapis, &opis)) {
            // Drops the temporary file; opis already holds giflib's text.
            zapis.cancelWriting();
        } else if (!zapis.commit()) {
            opis = zapis.errorString();
        } else {
            ok = true;
        }
    }
    // blad may be null, and it is written only on failure.
    if (!ok && blad)
        *blad = opis;
    return ok;
}

} // namespace publishing
