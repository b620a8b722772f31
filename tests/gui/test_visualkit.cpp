// The switch and the sliding pages as a user meets them: clicks and keys on the switch, what it
// draws, and which page shows after a slide.
#include "gui/widgets/slidingpages.h"
#include "gui/widgets/switch.h"

#include <memory>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(SlidingPages::Direction)

class TestVisualKit : public QObject
{
    Q_OBJECT

private slots:
    void switchFollowsUser_data();
    void switchFollowsUser();
    void switchDrawsItsState_data();
    void switchDrawsItsState();
    void slideShowsNewPageAtOnce_data();
    void slideShowsNewPageAtOnce();
    void newSlideFinishesRunningOne();
};

namespace {

enum class Input { Click, Space };

// Pages 0, 1 and 2 in a shown window of phone size.
struct ThreePages
{
    ThreePages()
    {
        window.resize(320, 548);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        pages = new SlidingPages(&window);
        layout->addWidget(pages);
        for (int i = 0; i < 3; ++i)
            pages->addWidget(new QWidget(pages));
        window.show();
    }

    // The direct children on screen: the page, plus a picture of the leaving page mid-slide.
    int visibleChildren() const
    {
        int visible = 0;
        for (const QWidget *child : pages->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            visible += child->isVisible() ? 1 : 0;
        return visible;
    }

    QWidget window;
    SlidingPages *pages;
};

} // namespace

Q_DECLARE_METATYPE(Input)

void TestVisualKit::switchFollowsUser_data()
{
    QTest::addColumn<QList<Input>>("inputs");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("toggles");

    QTest::newRow("click turns it on") << QList<Input>{Input::Click} << true << true << 1;
    QTest::newRow("space turns it on") << QList<Input>{Input::Space} << true << true << 1;
    QTest::newRow("second click turns it off")
        << QList<Input>{Input::Click, Input::Click} << true << false << 2;
    QTest::newRow("space after click turns it off")
        << QList<Input>{Input::Click, Input::Space} << true << false << 2;
    QTest::newRow("disabled ignores click") << QList<Input>{Input::Click} << false << false << 0;
    QTest::newRow("disabled ignores space") << QList<Input>{Input::Space} << false << false << 0;
}

void TestVisualKit::switchFollowsUser()
{
    QFETCH(QList<Input>, inputs);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QFETCH(int, toggles);

    Switch toggle;
    toggle.setEnabled(enabled);
    toggle.show();
    QSignalSpy spy(&toggle, &Switch::toggled);

    for (Input input : inputs) {
        if (input == Input::Click)
            QTest::mouseClick(&toggle, Qt::LeftButton);
        else
            QTest::keyClick(&toggle, Qt::Key_Space);
    }

    QCOMPARE(toggle.isChecked(), checked);
    QCOMPARE(spy.count(), toggles);
}

void TestVisualKit::switchDrawsItsState_data()
{
    QTest::addColumn<bool>("checked");
    QTest::newRow("off") << false;
    QTest::newRow("on") << true;
}

// The knob sits on the side that matches the state and the track takes the on or off colour:
// a switch that draws "off" while it is on would mislead the user about a unit setting.
void TestVisualKit::switchDrawsItsState()
{
    QFETCH(bool, checked);

    Switch toggle;
    toggle.resize(toggle.sizeHint());
    toggle.show();
    if (checked)
        QTest::mouseClick(&toggle, Qt::LeftButton);
    QCOMPARE(toggle.isChecked(), checked);

    const QImage image = toggle.grab().toImage();
    const int middle = image.height() / 2;
    const QColor left = image.pixelColor(image.width() / 5, middle);
    const QColor right = image.pixelColor(image.width() * 4 / 5, middle);
    const QColor knob(Qt::white);
    const QColor track = checked ? toggle.onColor() : toggle.offColor();

    QCOMPARE(checked ? right : left, knob);
    QCOMPARE(checked ? left : right, track);
}

void TestVisualKit::slideShowsNewPageAtOnce_data()
{
    QTest::addColumn<bool>("animated");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<SlidingPages::Direction>("direction");
    QTest::addColumn<int>("shown");

    using D = SlidingPages::Direction;
    for (bool animated : {false, true}) {
        const QByteArray mode = animated ? "animated: " : "still: ";
        QTest::newRow(mode + "forward to the next page") << animated << 0 << 1 << D::Forward << 1;
        QTest::newRow(mode + "back to the first page") << animated << 2 << 0 << D::Back << 0;
        QTest::newRow(mode + "same page stays") << animated << 1 << 1 << D::Forward << 1;
        QTest::newRow(mode + "missing page is ignored") << animated << 1 << 3 << D::Forward << 1;
        QTest::newRow(mode + "negative index is ignored") << animated << 1 << -1 << D::Back << 1;
    }
}

void TestVisualKit::slideShowsNewPageAtOnce()
{
    QFETCH(bool, animated);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(SlidingPages::Direction, direction);
    QFETCH(int, shown);

    ThreePages fixture;
    SlidingPages *pages = fixture.pages;
    pages->setCurrentIndexWithoutTransition(from);
    pages->setAnimated(animated);
    QSignalSpy spy(pages, &QStackedWidget::currentChanged);

    pages->slideTo(to, direction);

    QCOMPARE(pages->currentIndex(), shown);
    QCOMPARE(spy.count(), shown == from ? 0 : 1);
    for (int i = 0; i < pages->count(); ++i)
        QCOMPARE(pages->widget(i)->isVisible(), i == shown);

    // No event loop runs here, so a slide that started is still at its first frame: the new
    // page waits just outside, on the side it comes from.
    const int x = pages->currentWidget()->x();
    const bool sliding = animated && shown != from;
    if (!sliding)
        QCOMPARE(x, 0);
    else if (direction == SlidingPages::Direction::Forward)
        QCOMPARE(x, pages->width());
    else
        QCOMPARE(x, -pages->width());
    QCOMPARE(fixture.visibleChildren(), sliding ? 2 : 1);
}

// Paging quickly (a double tap on "Back" and a row) must not leave a page half-way or a picture
// of an old page on screen.
void TestVisualKit::newSlideFinishesRunningOne()
{
    ThreePages fixture;
    SlidingPages *pages = fixture.pages;
    pages->setAnimated(true);

    pages->slideTo(1, SlidingPages::Direction::Forward);
    pages->slideTo(2, SlidingPages::Direction::Forward);
    QCOMPARE(pages->currentIndex(), 2);
    QCOMPARE(pages->widget(1)->isVisible(), false);
    QCOMPARE(pages->widget(1)->pos(), QPoint(0, 0));
    QCOMPARE(fixture.visibleChildren(), 2);

    pages->setCurrentIndexWithoutTransition(0);
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(pages->widget(0)->geometry(), pages->contentsRect());
    QCOMPARE(pages->widget(2)->isVisible(), false);
    QCOMPARE(fixture.visibleChildren(), 1);
}

int main(int argc, char **argv)
{
    // Headless unless the caller asks for a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestVisualKit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_visualkit.moc"
