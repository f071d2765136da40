// The road map of the map window: Routino's preparation of an OpenStreetMap extract that the
// operator put into the map folder, run once under a progress window, and again when the
// prepared files were found damaged.
#include "core/Komunikat.h"
#include "map/MapControl.h"
#include "map/MapaForm.h"
#include "map/RoadNetwork.h"

#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>

namespace map
{

QProgressDialog *MapaForm::przygotujMapeDrog()
{
    if (m_przygotowanie || !MP->isUsable())
        return nullptr;
    const QString folder = MP->ActiveMap()->data()->folder();
    const RoadNetwork::State stan = RoadNetwork::state(folder);
    if (stan == RoadNetwork::State::Damaged)
        core::Komunikat(RoadNetwork::damagedMessage(folder), 2, 48);
    else if (stan != RoadNetwork::State::NeedsPreparation)
        return nullptr;
    auto *przygotowanie = new RoadNetworkPreparation(folder, this);
    QStringList pliki;
    for (const QFileInfo &f : RoadNetwork::extracts(folder))
        pliki << f.fileName();
    // Not modal: the map and the program work on, with estimated distances, until it is done.
    auto *okno = new QProgressDialog(
        QStringLiteral("Przygotowanie mapy dróg z pliku %1.\nTrwa to jednorazowo, do zmiany pliku; "
                       "do tego czasu odległości są szacowane.")
            .arg(pliki.join(QStringLiteral(", "))),
        QStringLiteral("Anuluj"), 0, 100, this);
    okno->setObjectName(QStringLiteral("PrzygotowanieMapyDrog"));
    okno->setWindowTitle(QStringLiteral("Mapa dróg"));
    okno->setWindowModality(Qt::NonModal);
    okno->setAutoClose(false);
    okno->setAutoReset(false);
    okno->setMinimumDuration(0);
    okno->setAttribute(Qt::WA_DeleteOnClose);
    connect(przygotowanie, &RoadNetworkPreparation::progress, okno, &QProgressDialog::setValue);
    connect(przygotowanie, &RoadNetworkPreparation::waitingForAnotherDesk, okno,
            &QProgressDialog::setLabelText);
    connect(okno, &QProgressDialog::canceled, przygotowanie, &RoadNetworkPreparation::cancel);
    const QPointer<QProgressDialog> oknoPostepu(okno);
    connect(przygotowanie, &RoadNetworkPreparation::finished, this,
            [this, przygotowanie, oknoPostepu](bool ok) {
        if (oknoPostepu)
            oknoPostepu->close();
        przygotowanie->deleteLater();
        if (!ok && !przygotowanie->wasCancelled())
            core::Komunikat(przygotowanie->error(), 2, 16);
        MP->update();
    });
    m_przygotowanie = przygotowanie;
    if (!przygotowanie->start()) {
        okno->close();
        przygotowanie->deleteLater();
        core::Komunikat(przygotowanie->error(), 2, 16);
        return nullptr;
    }
    okno->show();
    return okno;
}

} // namespace map
