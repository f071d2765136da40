#pragma once

#include "reports/RaportJednejSiatki.h"

namespace reports
{

// "Kategorie": the clients of one category, by name, with both phones.
class Zestawienie4 : public RaportJednejSiatki
{
    Q_OBJECT
public:
    explicit Zestawienie4(mainwindow::OknoGlowne *okno);

    QComboBox *XPCombo1; // the categories in use

    void Grid1_DblClick() override;

protected:
    bool sprawdz() override;
    BladBazy wczytaj(QVector<WierszRaportu> &wiersze) override;
};

void pokazZestawienie4(mainwindow::OknoGlowne &okno);

} // namespace reports
