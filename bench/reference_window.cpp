// The reference for the game's processor time: a fixed window of the board's size that repaints a
// rectangle of three cells every 50 ms, the least any animated board can do.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

class ReferenceBoard : public QWidget {
 public:
  ReferenceBoard() {
    setFixedSize(420, 360);
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
      flip_ = !flip_;
      update(150, 90, 90, 30);
    });
    timer_.start(50);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), flip_ ? QColor(40, 60, 160) : QColor(40, 70, 170));
  }

 private:
  QTimer timer_;
  bool flip_ = false;
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ReferenceBoard board;
  board.setWindowTitle("reference");
  board.show();
  return app.exec();
}
