#pragma once

#include "core/DialogHost.h"

#include <QDialog>
#include <QSize>

class QCheckBox;
class QLabel;
class QPushButton;

namespace core
{

// Where the parts of the message window stand, in twips, worked out from the size of its text
// alone so that the sizing rules can be checked without a window.
struct UkladKomunikatu {
    int etykietaLewa = 0;
    int etykietaGora = 0;
    int przyciskGora = 0;
    int przycisk1Lewa = 0;
    int przycisk2Lewa = 0; // "NIE"; meaningful for a question only
    int szerokoscOkna = 0; // the whole window, frame and caption bar included
    int wysokoscOkna = 0;
    int szerokoscWnetrza = 0; // the client area inside the frame
    int wysokoscWnetrza = 0;
    int ikonaGora = 0;
    int poleWyboruGora = 0; // the check box, once the window is active
};

namespace KomUwaga
{
inline constexpr int SzerokoscProjektu = 4680;
inline constexpr int WysokoscProjektu = 3090;
inline constexpr int EtykietaLewa = 1050;
inline constexpr int EtykietaGora = 240;
inline constexpr int SzerokoscPrzycisku = 1095;
inline constexpr int WysokoscPrzycisku = 465;
inline constexpr int Ikona = 480;
inline constexpr int IkonaLewa = 270;
inline constexpr int IkonaGoraProjektu = 270;
inline constexpr int PoleWyboruLewa = 30;
inline constexpr int SzerokoscPolaWyboru = 2595;
inline constexpr int WysokoscPolaWyboru = 195;
// The outer size includes a fixed tool-window frame: 3 pixels each side and an 18-pixel caption
// bar. The window is sized by its client area, so the frame is taken off here.
inline constexpr int RamkaPoziomo = 2 * 3 * 15;
inline constexpr int RamkaPionowo = (18 + 2 * 3) * 15;
} // namespace KomUwaga

// True when a label of this width (twips) would make the window wider than 4/5 of the screen.
bool tekstZaSzeroki(int szerokoscEtykiety, int szerokoscEkranu);
// The layout for the label's final size (twips). A question has two buttons.
UkladKomunikatu ukladKomunikatu(QSize etykieta, bool pytanie);

// The message and question window. Each call of the dialog host builds a fresh one, configures it
// with ustaw() and shows it; the result is read from wynik() after it has closed.
class KomUwagaFrm : public QDialog
{
    Q_OBJECT
public:
    explicit KomUwagaFrm(QWidget *parent = nullptr);

    void ustaw(const MessageRequest &request);
    MessageResult wynik() const { return m_wynik; }
    const UkladKomunikatu &uklad() const { return m_uklad; }
    // 0 just loaded, 1 "&OK"/"TAK" had the focus last, 2 "NIE".
    int znacznikFokusu() const { return m_znacznikFokusu; }

    QLabel *Label1;
    QLabel *Image1;
    QLabel *Image2;
    QLabel *Image3;
    QLabel *Image4;
    QLabel *Image5;
    QPushButton *Command1;
    QPushButton *Command2;
    QCheckBox *XPCheck1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Command1_Click();
    void Command2_Click();
    void ustawEtykiete(const QString &text);
    QSize rozmiarEtykiety() const;
    void umiescPoleWyboru();

    MessageResult m_wynik;
    UkladKomunikatu m_uklad;
    int m_znacznikFokusu = 0;
};

// The four pictures of the icon set (32 x 32 pixels), by the index of ikonaDlaKodu().
QPixmap obrazIkony(int ikona);

} // namespace core
