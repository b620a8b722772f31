#pragma once

#include "gui/widgets/phoneform.h"

class QLabel;
class QPushButton;

namespace kalvor {

// The maker's web site, opened from the logo and the bottom panel.
inline constexpr char kMakerSite[] = "https://www.kalvor.example/";

// The main menu: one button per standard, the test records, the gear for the settings, the
// maker's logo. Each
// activation is told, so that the program can put the language chooser in front while no
// language has been picked.
class MainWindow : public PhoneForm
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

signals:
    void closed();
    // The menu's requests, carried out by the program, which knows the other windows.
    void activated();
    void standard60534Requested();
    void standard12266Requested();
    void otherStandardsRequested();
    void settingsRequested();
    void recordsRequested();

protected:
    void buildContents() override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormActivate();
    void BStandard60534_4Click();
    void BStandard12266Click();
    void BSettingsClick();
    void BRecordsClick();
    void ImageLogoClick();

    void placeForHeight();
    void closeEvent(QCloseEvent *event) override;

    QPushButton *BStandard60534_4 = nullptr;
    QPushButton *BStandard12266 = nullptr;
    QPushButton *BOtherStandards = nullptr;
    QPushButton *BRecords = nullptr;
    QLabel *LName = nullptr;
    QLabel *LSelectStandard = nullptr;
};

} // namespace kalvor
