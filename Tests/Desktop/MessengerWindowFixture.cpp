// A messenger-like window for the recognition tests, titled "微信": a chat list on the
// left and the chat's name with its member count painted at the top of the chat pane, as
// a messenger that shows its chat name neither in the title nor to Accessibility does.
//   wayrune-messenger-window [--header <text>]        show the window; prints "ready"
//                                                     once it has been painted
//   wayrune-messenger-window --write-strip <png>      write the title strip the
//                                                     recognition captures, and exit
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int windowWidth = 900;
constexpr int windowHeight = 600;
constexpr int chatListWidth = 232;

class MessengerWindow final : public QWidget {
public:
    explicit MessengerWindow(QString header) : header(std::move(header)) {
        setWindowTitle(QString::fromUtf8("微信"));
        setFixedSize(windowWidth, windowHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(245, 245, 245));
        painter.fillRect(0, 0, chatListWidth, height(), QColor(230, 230, 230));
        painter.setPen(QColor(220, 220, 220));
        painter.drawLine(chatListWidth, 60, width(), 60);
        QFont font(QStringLiteral("WenQuanYi Micro Hei"));
        font.setPixelSize(20);
        painter.setFont(font);
        painter.setPen(QColor(25, 25, 25));
        painter.drawText(QRect(chatListWidth + 24, 0, 560, 60), Qt::AlignVCenter | Qt::AlignLeft,
                         header);
        if (!painted) {
            painted = true;
            // After this event the painted frame goes to the X server.
            QTimer::singleShot(0, this, [] { QTextStream(stdout) << "ready\n" << Qt::flush; });
        }
    }

private:
    QString header;
    bool painted = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString header = QString::fromUtf8("产品设计讨论组 (12)");
    QString strip;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--header" && i + 1 < args.size())
            header = args[++i];
        else if (args[i] == "--write-strip" && i + 1 < args.size())
            strip = args[++i];
    }
    MessengerWindow window(header);
    if (!strip.isEmpty()) {
        // The strip right of the chat list, 620 pixels wide and 84 high.
        const QImage image = window.grab().toImage().copy(chatListWidth, 0, 620, 84);
        return image.convertToFormat(QImage::Format_Grayscale8).save(strip) ? 0 : 1;
    }
    window.show();
    return app.exec();
}
