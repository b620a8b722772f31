/*
 * Lays out the main menu at fixed pixel positions and turns each click into a signal for the
 * program; only the logo and the bottom panel act directly, by opening the maker's site.
 * RoundedButton and BottomPanel paint themselves. placeForHeight runs after building and on every
 * resize, keeping the records button and the panel on the bottom edge while the picture shrinks.
 * Activation is reported both on window activation and on showing, and closing emits closed.
 */
#include "mainwindow.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

#include "gui/widgets/clickablelabel.h"
#include "gui/widgets/pictures.h"
#include "gui/widgets/style.h"

namespace kalvor {

namespace {

// Sizes are in pixels rather than points, to match the fixed pixel geometry the labels are placed
// at.
QFont pixelFont(const QWidget *widget, int pixels, bool bold)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A centred label whose text colour is set through the palette's WindowText.
QLabel *addLabel(QWidget *parent, const QString &name, const QString &text, const QFont &font,
                 const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// A blue button with round ends and white bold text; outlined, a white one with blue text for
// what is not a standard.
class RoundedButton : public QPushButton
{
public:
    RoundedButton(const QString &text, QWidget *parent, bool outlined = false)
        : QPushButton(text, parent), m_outlined(outlined)
    {
        setAttribute(Qt::WA_Hover);
        setFont(pixelFont(this, 15, true));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Pressed wins over hover, so a button held under the mouse shows the pressed colour.
        const QColor fill = isDown()       ? colour::accentPressed
                            : underMouse() ? colour::accentHover
                                           : colour::accent;
        const QRectF box = QRectF(rect());
        // A radius of half the height makes both ends fully round.
        const qreal radius = box.height() / 2;
        painter.setPen(Qt::NoPen);
        // Outlined: the full shape is drawn in the fill or focus colour, and a white inner shape,
        // inset 1.5 pixels or 3 with focus, leaves a border that thickens on focus. The inner
        // radius shrinks by the inset so that the curves stay parallel.
        if (m_outlined) {
            painter.setBrush(hasFocus() ? colour::focusRing : fill);
            painter.drawRoundedRect(box, radius, radius);
            painter.setBrush(isDown() ? colour::focusRing : Qt::white);
            const qreal inset = hasFocus() ? 3 : 1.5;
            painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius - inset,
                                    radius - inset);
            painter.setPen(fill);
            // Sixteen pixels are kept clear on each side, so the text stays off the round ends.
            painter.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignCenter, text());
            return;
        }
        // With focus, the whole shape is first drawn in the focus colour and the fill is drawn 2
        // pixels inside it, which leaves a 2-pixel ring.
        if (hasFocus()) {
            painter.setBrush(colour::focusRing);
            painter.drawRoundedRect(box, radius, radius);
            painter.setBrush(fill);
            painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), radius - 2, radius - 2);
        } else {
            painter.setBrush(fill);
            painter.drawRoundedRect(box, radius, radius);
        }
        painter.setPen(Qt::white);
        painter.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignCenter, text());
    }

private:
    bool m_outlined;
};

// The white bottom panel: a hairline and a faint fade along its top stand in for a shadow.
class BottomPanel : public ClickableFrame
{
public:
    using ClickableFrame::ClickableFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient fade(0, 0, 0, height());
        fade.setColorAt(0, colour::panelFade);
        fade.setColorAt(0.12, Qt::white);
        fade.setColorAt(1, Qt::white);
        // The gradient spans the whole height but reaches white at 12%: on the 68-pixel panel, the
        // fade covers about the top 8 pixels.
        painter.fillRect(rect().adjusted(0, 1, 0, 0), fade);
        // Drawn last, over row 0, which the fade leaves out, so the hairline stays crisp.
        painter.fillRect(0, 0, width(), 1, colour::panelLine);
    }
};

} // namespace

MainWindow::MainWindow(QWidget *parent) : PhoneForm(QStringLiteral("FormMain"), parent)
{
    paintsItself();
    QPalette page = palette();
    page.setColor(QPalette::Window, colour::page);
    // The page colour goes into the palette, and auto-fill paints it as the background.
    setPalette(page);
    setAutoFillBackground(true);
}

void MainWindow::buildContents()
{
    auto *decoration = new QLabel(this);
    decoration->setObjectName(QStringLiteral("Image1"));
    decoration->setPixmap(picture("decoration"));
    decoration->setAlignment(Qt::AlignCenter);
    // 265 pixels is the picture's height at most; placeForHeight may cut it, which is why the
    // minimum height is zero.
    decoration->setGeometry(8, 152, 320 - 16, 265);
    decoration->setMinimumHeight(0);

    LName = addLabel(this, QStringLiteral("LName"), screenText("LName"), pixelFont(this, 25, true),
                     colour::text);
    LName->setGeometry(0, 41, kWidth, 34);
    LSelectStandard =
        addLabel(this, QStringLiteral("LSelectStandard"), screenText("LSelectStandard"),
                 pixelFont(this, 15, false), colour::subtitle);
    LSelectStandard->setGeometry(0, 75, kWidth, 38);

    BStandard60534_4 = new RoundedButton(QStringLiteral("60534-4"), this);
    BStandard60534_4->setObjectName(QStringLiteral("BStandard60534_4"));
    BStandard60534_4->setGeometry(32, 113, 257, 28);
    BStandard12266 = new RoundedButton(QStringLiteral("12266"), this);
    BStandard12266->setObjectName(QStringLiteral("BStandard12266"));
    BStandard12266->setGeometry(32, 152, 257, 28);
    BOtherStandards = new RoundedButton(screenText("BOtherStandards"), this);
    BOtherStandards->setObjectName(QStringLiteral("BOtherStandards"));
    BOtherStandards->setGeometry(32, 191, 257, 28);

    // Below the picture, apart from the standards: the records are no calculation.
    BRecords = new RoundedButton(screenText("BRecords"), this, true);
    BRecords->setObjectName(QStringLiteral("BRecords"));
    // Placed above the 68-pixel bottom panel, with a 22-pixel gap under the 28-pixel button.
    BRecords->setGeometry(32, kHeight - 68 - 28 - 22, 257, 28);

    auto *panel = new BottomPanel(this);
    panel->setObjectName(QStringLiteral("PanelBottom"));
    panel->setGeometry(0, kHeight - 68, kWidth, 68);
    panel->setCursor(Qt::PointingHandCursor);
    panel->setAccessibleName(QStringLiteral("Kalvor GmbH"));

    auto *gear = new ClickableLabel(panel);
    gear->setObjectName(QStringLiteral("BSettings"));
    gear->setPixmap(picture("gear"));
    gear->setAlignment(Qt::AlignCenter);
    gear->setGeometry(3, 1, 72, 66);
    // The gear is a plain label that is not rebuilt, so its accessible name is set again on each
    // language change.
    const auto nameGear = [this, gear] { gear->setAccessibleName(ownText(TextId::SettingsGear)); };
    nameGear();
    connect(this, &PhoneForm::languageChanged, gear, nameGear);

    auto *logo = new ClickableLabel(panel);
    logo->setObjectName(QStringLiteral("ImageLogo"));
    logo->setPixmap(picture("logo"));
    logo->setGeometry(kWidth - 209 - 7, 10, 209, 50);
    logo->setCursor(Qt::PointingHandCursor);
    logo->setAccessibleName(QStringLiteral("Kalvor GmbH"));

    connect(BStandard60534_4, &QPushButton::clicked, this, &MainWindow::BStandard60534_4Click);
    connect(BStandard12266, &QPushButton::clicked, this, &MainWindow::BStandard12266Click);
    connect(BOtherStandards, &QPushButton::clicked, this, &MainWindow::otherStandardsRequested);
    connect(BRecords, &QPushButton::clicked, this, &MainWindow::BRecordsClick);
    connect(gear, &ClickableLabel::clicked, this, &MainWindow::BSettingsClick);
    connect(logo, &ClickableLabel::clicked, this, &MainWindow::ImageLogoClick);
    connect(panel, &ClickableFrame::clicked, this, &MainWindow::ImageLogoClick);
    // Places everything once for the height the form has when it is built.
    placeForHeight();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    PhoneForm::resizeEvent(event);
    placeForHeight();
}

void MainWindow::placeForHeight()
{
    // Cut to a short screen: the records button and the bottom panel keep to the bottom edge,
    // and the picture between gives way.
    auto *panel = findChild<QWidget *>(QStringLiteral("PanelBottom"));
    auto *decoration = findChild<QLabel *>(QStringLiteral("Image1"));
    // A resize can come before buildContents has made the children; then there is nothing to
    // place.
    if (!panel || !decoration || !BRecords)
        return;
    BRecords->move(BRecords->x(), height() - 68 - 28 - 22);
    panel->move(0, height() - 68);
    // The room runs from the picture's top to 8 pixels above the records button, capped at 265.
    // For example, with the button at y 400 the room is 400 − 8 − 152 = 240, and the picture is
    // scaled to 240 logical pixels.
    const int room = std::min(265, BRecords->y() - 8 - decoration->y());
    const QPixmap full = picture("decoration");
    decoration->setFixedHeight(std::max(0, room));
    decoration->setPixmap(
        room >= full.height() / full.devicePixelRatio() || room <= 0
            ? full
            : full.scaledToHeight(int(room * full.devicePixelRatio()), Qt::SmoothTransformation));
}

bool MainWindow::event(QEvent *event)
{
    // The check runs before the base handles the event; the event itself is still passed on
    // unchanged.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return PhoneForm::event(event);
}

// Showing counts as an activation too: without a window manager the window is never activated.
void MainWindow::showEvent(QShowEvent *event)
{
    PhoneForm::showEvent(event);
    FormActivate();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program.
    event->accept();
    emit closed();
}

void MainWindow::FormActivate()
{
    emit activated();
}

void MainWindow::BStandard60534_4Click()
{
    emit standard60534Requested();
}

void MainWindow::BStandard12266Click()
{
    emit standard12266Requested();
}

void MainWindow::BSettingsClick()
{
    emit settingsRequested();
}

void MainWindow::BRecordsClick()
{
    emit recordsRequested();
}

void MainWindow::ImageLogoClick()
{
    // The constant is converted as Latin-1, and the result of openUrl is ignored.
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMakerSite)));
}

} // namespace kalvor
