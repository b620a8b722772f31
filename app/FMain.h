#pragma once

#include "app/phoneform.h"

class QLabel;
class QPushButton;

namespace kalvor {

class TDMData;
class TFormSelectLanguage;
class TFormSettings;
class TFormStandard12266;
class TFormStandard60534_4;

// The maker's web site, opened from the logo and the bottom panel.
inline constexpr char kMakerSite[] = "https://www.kalvor.example/";

// The main menu: one button per standard, the gear for the settings, the maker's logo. While no
// language has been picked, every activation puts the language chooser in front.
class TFormMain : public PhoneForm
{
    Q_OBJECT

public:
    explicit TFormMain(QWidget *parent = nullptr);

    // The other single instances, once they exist.
    void attach(TDMData *data, TFormSelectLanguage *selectLanguage, TFormSettings *settings,
                TFormStandard12266 *standard12266, TFormStandard60534_4 *standard60534_4);

    void FormActivate();
    void BStandard60534_4Click();
    void BStandard12266Click();
    void BSettingsClick();
    void ImageLogoClick();

    QPushButton *BStandard60534_4 = nullptr;
    QPushButton *BStandard12266 = nullptr;
    QLabel *LName = nullptr;
    QLabel *LSelectStandard = nullptr;

signals:
    void closed();

protected:
    void buildContents() override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TDMData *m_data = nullptr;
    TFormSelectLanguage *m_selectLanguage = nullptr;
    TFormSettings *m_settings = nullptr;
    TFormStandard12266 *m_standard12266 = nullptr;
    TFormStandard60534_4 *m_standard60534_4 = nullptr;
};

} // namespace kalvor
